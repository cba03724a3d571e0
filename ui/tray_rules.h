#pragma once
// What the notification-area icon's events, closing, minimising and Exit do to the main
// window. Pure decisions; the Win32 code gathers the inputs and applies the answer.
#include <cstdint>

constexpr uint32_t TRAY_ICON_ID = 1;
constexpr uint32_t TRAY_MENU_OPEN = 1;
constexpr uint32_t TRAY_MENU_EXIT = 2;

enum class TrayEvent { Ignore, Open, ShowMenu };

// The event codes the icon's callback carries (the Win32 code holds them to the real names).
constexpr uint32_t TRAY_EVENT_CONTEXTMENU = 0x007B;  // WM_CONTEXTMENU
constexpr uint32_t TRAY_EVENT_LBUTTONUP = 0x0202;    // WM_LBUTTONUP
constexpr uint32_t TRAY_EVENT_RBUTTONUP = 0x0205;    // WM_RBUTTONUP
constexpr uint32_t TRAY_EVENT_SELECT = 0x0400;       // NIN_SELECT
constexpr uint32_t TRAY_EVENT_KEYSELECT = 0x0401;    // NIN_KEYSELECT

// The event code is the low word of the callback's lParam.
TrayEvent trayEventAction(uint32_t eventCode, bool trayVersion4);

struct MenuAnchor {
    bool useCursor;  // take the cursor position instead of x and y
    int32_t x;
    int32_t y;
};

// Version-4 callbacks carry the anchor point in wParam (signed x low word, y the next);
// older ones carry the icon id, so the cursor gives the position. An x of -1 asks for the
// cursor too.
MenuAnchor trayMenuAnchor(uint64_t wParam, bool trayVersion4);

enum class WindowEffect { Keep, Hide, Destroy, Restore };

struct WindowDecision {
    WindowEffect effect;
    bool setExitAfterSave;
};

// The item chosen in the icon's menu (0 when it was dismissed).
WindowDecision trayMenuDecision(uint32_t item, bool saving);

// WM_CLOSE, after the add that is tried when no icon is present.
WindowDecision closeDecision(bool trayIconPresent, bool saving);

// Minimising: hidden while the icon is present, otherwise an ordinary minimise (Keep).
WindowEffect minimiseDecision(bool trayIconPresent);

// After the taskbar was re-created and the icon added again.
WindowEffect taskbarCreatedDecision(bool iconAdded);
