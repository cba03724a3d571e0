#include "tests/support/window_probe_win32.h"

#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"

namespace probe {

WideString windowText(HWND window) {
    WideString text(32768, u'\0');
    const LRESULT length = SendMessageW(window, WM_GETTEXT, text.size(),
                                        reinterpret_cast<LPARAM>(winText(text.data())));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

int listCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
}

std::vector<WideString> listRows(HWND list) {
    std::vector<WideString> rows;
    const int count = listCount(list);
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        WideString row(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
        const LRESULT copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i),
                                            reinterpret_cast<LPARAM>(winText(row.data())));
        row.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
        rows.push_back(row);
    }
    return rows;
}

LRESULT listItemData(HWND list, int row) {
    return SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
}

int listSelection(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

WideString clipboardText(HWND owner) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const OpenClipboardScope clipboard(owner);
        if (!clipboard.open) {
            Sleep(20);
            continue;
        }
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (!data)
            return {};
        WideString text;
        if (const auto* locked = static_cast<const char16_t*>(GlobalLock(data))) {
            text = locked;
            GlobalUnlock(data);
        }
        return text;
    }
    return {};
}

bool putTextOnClipboard(HWND owner, const std::wstring& text) {
    const OpenClipboardScope clipboard(owner);
    if (!clipboard.open || !EmptyClipboard())
        return false;
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    void* locked = memory.memory ? GlobalLock(memory.memory) : nullptr;
    if (!locked)
        return false;
    memcpy(locked, text.c_str(), bytes);
    GlobalUnlock(memory.memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory.memory))
        return false;
    memory.release();
    return true;
}

bool putPictureOnClipboard(HWND owner) {
    const OpenClipboardScope clipboard(owner);
    if (!clipboard.open || !EmptyClipboard())
        return false;
    OwnedBitmap picture;
    {
        const WindowDc screen(nullptr);
        picture = OwnedBitmap(CreateCompatibleBitmap(screen.dc, 8, 8));
    }
    if (!picture || !SetClipboardData(CF_BITMAP, picture.get()))
        return false;
    picture.object = nullptr;  // the clipboard owns it now
    return true;
}

ClientPicture clientPicture(HWND window) {
    ClientPicture picture;
    RECT client{};
    GetClientRect(window, &client);
    const WindowDc screen(window);
    const MemoryDc memory(screen.dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const OwnedBitmap bitmap(CreateDIBSection(memory.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || client.right <= 0 || client.bottom <= 0)
        return picture;
    const SelectedObject selected(memory.dc, bitmap.get());
    BitBlt(memory.dc, 0, 0, client.right, client.bottom, screen.dc, 0, 0, SRCCOPY);
    GdiFlush();
    picture.width = client.right;
    picture.height = client.bottom;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i)
        picture.pixels.push_back(pixels[i] & 0xFFFFFF);
    return picture;
}

namespace {

uint32_t pixelOf(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

}  // namespace

size_t ClientPicture::count(COLORREF colour) const {
    const uint32_t wanted = pixelOf(colour);
    size_t found = 0;
    for (const uint32_t pixel : pixels) found += pixel == wanted;
    return found;
}

bool ClientPicture::colourNear(POINT at, COLORREF colour, int radius) const {
    const uint32_t wanted = pixelOf(colour);
    for (LONG y = at.y - radius; y <= at.y + radius; ++y)
        for (LONG x = at.x - radius; x <= at.x + radius; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height &&
                pixels[static_cast<size_t>(y) * width + x] == wanted)
                return true;
    return false;
}

}  // namespace probe
