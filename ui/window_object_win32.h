#pragma once
// How every window of the program owns its object, the one way: WM_NCCREATE makes it from what
// CreateWindowExW was handed and keeps it in GWLP_USERDATA, WM_NCDESTROY deletes it. A window
// whose object could not be made is not made (WM_NCCREATE answers FALSE).
#include <windows.h>

#include <memory>

// WM_NCCREATE: the object `make` answers, kept by `window` (and told its handle); false when
// it could not be made.
template <typename Object, typename Make>
bool keepWindowObject(HWND window, Make&& make) {
    std::unique_ptr<Object> object;
    try {
        object = make();
    } catch (...) {
        return false;  // no memory
    }
    if (!object)
        return false;
    object->window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object.release()));
    return true;
}

// The window's object; null before WM_NCCREATE and after WM_NCDESTROY.
template <typename Object>
Object* windowObject(HWND window) {
    return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// WM_NCDESTROY: the object goes with its window.
template <typename Object>
void dropWindowObject(HWND window) {
    const std::unique_ptr<Object> owned(windowObject<Object>(window));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}
