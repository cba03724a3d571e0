#pragma once
// Scope objects for what the program takes from Windows: each frees, closes or restores what
// it holds when it goes out of scope, on every path.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <utility>

// A kernel handle (a mutex, a file, a process), closed by its owner. Null and
// INVALID_HANDLE_VALUE both mean "none".
struct OwnedHandle {
    HANDLE handle = nullptr;

    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle_) : handle(handle_) {}
    ~OwnedHandle() { close(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            close();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return handle; }
    explicit operator bool() const { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

  private:
    void close() {
        if (*this)
            CloseHandle(handle);
        handle = nullptr;
    }
};

// A GDI object the program created (pen, brush, font), deleted by its owner. It must not be
// selected into a device context when it goes: a SelectedObject inside its scope sees to that.
template <typename Object>
struct OwnedGdiObject {
    Object object = nullptr;

    OwnedGdiObject() = default;
    explicit OwnedGdiObject(Object object_) : object(object_) {}
    ~OwnedGdiObject() { release(); }
    OwnedGdiObject(OwnedGdiObject&& other) noexcept
        : object(std::exchange(other.object, nullptr)) {}
    OwnedGdiObject& operator=(OwnedGdiObject&& other) noexcept {
        if (this != &other) {
            release();
            object = std::exchange(other.object, nullptr);
        }
        return *this;
    }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;

    Object get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

  private:
    void release() {
        if (object)
            DeleteObject(object);
        object = nullptr;
    }
};

using OwnedPen = OwnedGdiObject<HPEN>;
using OwnedBrush = OwnedGdiObject<HBRUSH>;
using OwnedFont = OwnedGdiObject<HFONT>;
using OwnedBitmap = OwnedGdiObject<HBITMAP>;

// The device context of a window (null: the screen), released when the scope ends.
struct WindowDc {
    HWND window;
    HDC dc;

    explicit WindowDc(HWND window_) : window(window_), dc(GetDC(window_)) {}
    ~WindowDc() {
        if (dc)
            ReleaseDC(window, dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
};

// A memory device context compatible with another, deleted when the scope ends.
struct MemoryDc {
    HDC dc;

    explicit MemoryDc(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc() {
        if (dc)
            DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
};

// A pop-up menu for one TrackPopupMenu call, destroyed when the call's scope ends.
struct PopupMenu {
    HMENU menu = CreatePopupMenu();

    PopupMenu() = default;
    ~PopupMenu() {
        if (menu)
            DestroyMenu(menu);
    }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
};

// One WM_PAINT: BeginPaint on construction, EndPaint when the scope ends.
struct PaintScope {
    HWND window;
    PAINTSTRUCT paint{};
    HDC dc;

    explicit PaintScope(HWND window_) : window(window_), dc(BeginPaint(window_, &paint)) {}
    ~PaintScope() { EndPaint(window, &paint); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
};

// An object selected into a device context, and the one it replaced selected back at the end.
struct SelectedObject {
    HDC dc;
    HGDIOBJ previous;

    SelectedObject(HDC dc_, HGDIOBJ object) : dc(dc_), previous(SelectObject(dc_, object)) {}
    ~SelectedObject() { SelectObject(dc, previous); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
};

// A string the shell hands out with CoTaskMemAlloc (SHGetKnownFolderPath), freed also when
// copying it throws.
struct CoTaskString {
    PWSTR text = nullptr;

    CoTaskString() = default;
    ~CoTaskString() { CoTaskMemFree(text); }
    CoTaskString(const CoTaskString&) = delete;
    CoTaskString& operator=(const CoTaskString&) = delete;
};

// Memory the system hands out with LocalAlloc (FormatMessageW's text, CommandLineToArgvW's
// array), freed with LocalFree.
template <typename Pointer>
struct LocalMemory {
    Pointer pointer = nullptr;

    LocalMemory() = default;
    explicit LocalMemory(Pointer pointer_) : pointer(pointer_) {}
    ~LocalMemory() { LocalFree(pointer); }
    LocalMemory(const LocalMemory&) = delete;
    LocalMemory& operator=(const LocalMemory&) = delete;
};

// Movable global memory for the clipboard, freed unless it was handed over (release()).
struct GlobalMemory {
    HGLOBAL memory = nullptr;

    explicit GlobalMemory(HGLOBAL memory_) : memory(memory_) {}
    ~GlobalMemory() {
        if (memory)
            GlobalFree(memory);
    }
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;

    // The clipboard owns it now.
    void release() { memory = nullptr; }
};

// The clipboard, closed again when the scope ends if it could be opened.
struct OpenClipboardScope {
    bool open;

    explicit OpenClipboardScope(HWND owner) : open(OpenClipboard(owner) != FALSE) {}
    ~OpenClipboardScope() {
        if (open)
            CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

// A search of FindFirstFileW, closed when the scope ends.
struct FileSearch {
    WIN32_FIND_DATAW found{};
    HANDLE search;

    explicit FileSearch(const wchar_t* pattern) : search(FindFirstFileW(pattern, &found)) {}
    ~FileSearch() {
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    explicit operator bool() const { return search != INVALID_HANDLE_VALUE; }
};

// A module loaded with LoadLibraryW or LoadLibraryExW, freed when the scope ends.
struct LoadedModule {
    HMODULE module = nullptr;

    LoadedModule() = default;
    explicit LoadedModule(HMODULE module_) : module(module_) {}
    ~LoadedModule() {
        if (module)
            FreeLibrary(module);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    explicit operator bool() const { return module != nullptr; }
};

// An icon the program made (LoadImageW without LR_SHARED), destroyed when the scope ends.
struct OwnedIcon {
    HICON icon = nullptr;

    explicit OwnedIcon(HICON icon_) : icon(icon_) {}
    ~OwnedIcon() {
        if (icon)
            DestroyIcon(icon);
    }
    OwnedIcon(const OwnedIcon&) = delete;
    OwnedIcon& operator=(const OwnedIcon&) = delete;

    explicit operator bool() const { return icon != nullptr; }
};

// An open registry key, closed when the scope ends.
struct RegistryKey {
    HKEY key = nullptr;

    RegistryKey() = default;
    ~RegistryKey() {
        if (key)
            RegCloseKey(key);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
};

// The files of one WM_DROPFILES, released when the scope ends.
struct DropScope {
    HDROP drop;

    explicit DropScope(HDROP drop_) : drop(drop_) {}
    ~DropScope() { DragFinish(drop); }
    DropScope(const DropScope&) = delete;
    DropScope& operator=(const DropScope&) = delete;
};
