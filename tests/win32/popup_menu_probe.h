#pragma once
// Looks into a pop-up menu while it is being tracked, then chooses an item or dismisses it
// with keys, so that menu code runs for real without a person at the keyboard.
#include <windows.h>

#include <string>
#include <vector>

namespace test_menu {

struct MenuItem {
    UINT id;
    std::wstring text;
    UINT type;
    UINT state;
};

struct MenuProbe {
    int choose = 0;  // 1-based item to pick with Down and Enter; 0 dismisses with Escape
    bool seen = false;
    HWND owner = nullptr;  // the menu window's owner is not kept; this is the tracking window
    RECT where{};
    std::vector<MenuItem> items;
    int attempts = 0;
};

inline MenuProbe*& activeProbe() {
    static MenuProbe* probe = nullptr;
    return probe;
}

inline void CALLBACK lookAtMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    MenuProbe* probe = activeProbe();
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (!probe || (!menuWindow || !IsWindowVisible(menuWindow))) {
        if (!probe || ++probe->attempts > 100)
            KillTimer(nullptr, timer);
        return;
    }
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    probe->seen = menu != nullptr;
    GetWindowRect(menuWindow, &probe->where);
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        probe->items.push_back({info.wID, text, info.fType, info.fState});
    }
    auto press = [&](WPARAM key) {
        PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
        PostMessageW(menuWindow, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    };
    if (probe->choose == 0) {
        press(VK_ESCAPE);
        return;
    }
    // Home selects the first item even where the pointer has selected one already.
    press(VK_HOME);
    for (int i = 1; i < probe->choose; ++i) press(VK_DOWN);
    press(VK_RETURN);
}

// Arms the probe; the menu opened next is looked at and answered.
inline void arm(MenuProbe& probe) {
    activeProbe() = &probe;
    SetTimer(nullptr, 0, 30, lookAtMenu);
}

}  // namespace test_menu
