#include "ui/tray_rules.h"

TrayEvent trayEventAction(uint32_t eventCode, bool trayVersion4) {
    if (trayVersion4) {
        if (eventCode == TRAY_EVENT_SELECT || eventCode == TRAY_EVENT_KEYSELECT)
            return TrayEvent::Open;
    } else if (eventCode == TRAY_EVENT_LBUTTONUP) {
        return TrayEvent::Open;
    }
    if (eventCode == TRAY_EVENT_CONTEXTMENU)
        return TrayEvent::ShowMenu;
    if (eventCode == TRAY_EVENT_RBUTTONUP && !trayVersion4)
        return TrayEvent::ShowMenu;
    return TrayEvent::Ignore;
}

MenuAnchor trayMenuAnchor(uint64_t wParam, bool trayVersion4) {
    const int32_t x = static_cast<int16_t>(wParam & 0xFFFF);
    const int32_t y = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
    return {!trayVersion4 || x == -1, x, y};
}

WindowDecision trayMenuDecision(uint32_t item, bool saving) {
    if (item == TRAY_MENU_OPEN)
        return {WindowEffect::Restore, false};
    if (item == TRAY_MENU_EXIT) {
        if (saving)
            return {WindowEffect::Hide, true};
        return {WindowEffect::Destroy, false};
    }
    return {WindowEffect::Keep, false};
}

WindowDecision closeDecision(bool trayIconPresent, bool saving) {
    if (trayIconPresent)
        return {WindowEffect::Hide, false};
    if (saving)
        return {WindowEffect::Keep, true};
    return {WindowEffect::Destroy, false};
}

WindowEffect minimiseDecision(bool trayIconPresent) {
    return trayIconPresent ? WindowEffect::Hide : WindowEffect::Keep;
}

WindowEffect taskbarCreatedDecision(bool iconAdded) {
    return iconAdded ? WindowEffect::Keep : WindowEffect::Restore;
}
