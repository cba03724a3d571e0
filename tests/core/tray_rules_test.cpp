#include <gtest/gtest.h>

#include "ui/tray_rules.h"

namespace {

TEST(TrayRules, EventsOpenOrShowTheMenu) {
    struct Case {
        const char* what;
        uint32_t event;
        bool version4;
        TrayEvent action;
    };
    const Case cases[] = {
        {"select opens (v4)", 0x0400, true, TrayEvent::Open},
        {"key select opens (v4)", 0x0401, true, TrayEvent::Open},
        {"left button up does not open (v4)", 0x0202, true, TrayEvent::Ignore},
        {"context menu shows the menu (v4)", 0x007B, true, TrayEvent::ShowMenu},
        {"right button up does nothing (v4)", 0x0205, true, TrayEvent::Ignore},
        {"left button up opens (old)", 0x0202, false, TrayEvent::Open},
        {"select does nothing (old)", 0x0400, false, TrayEvent::Ignore},
        {"key select does nothing (old)", 0x0401, false, TrayEvent::Ignore},
        {"right button up shows the menu (old)", 0x0205, false, TrayEvent::ShowMenu},
        {"context menu shows the menu (old)", 0x007B, false, TrayEvent::ShowMenu},
        {"mouse move is ignored", 0x0200, true, TrayEvent::Ignore},
        {"left button down is ignored", 0x0201, false, TrayEvent::Ignore},
        {"double click is ignored", 0x0203, false, TrayEvent::Ignore},
        {"balloon events are ignored", 0x0402, true, TrayEvent::Ignore},
        {"popup open is ignored", 0x0406, true, TrayEvent::Ignore},
    };
    for (const Case& c : cases) EXPECT_EQ(trayEventAction(c.event, c.version4), c.action) << c.what;
}

TEST(TrayRules, MenuAnchorComesFromWParamOrTheCursor) {
    struct Case {
        const char* what;
        uint64_t wParam;
        bool version4;
        MenuAnchor anchor;
    };
    const Case cases[] = {
        {"v4 anchor point", 0x00C80064, true, {false, 100, 200}},
        {"v4 negative coordinates", 0xFF38FFF6, true, {false, -10, -200}},
        {"v4 anchor x of -1 takes the cursor", 0x0032FFFF, true, {true, -1, 50}},
        {"old callbacks carry the icon id", 1, false, {true, 1, 0}},
        {"bits above the two words are ignored", 0xABCD00000014000Aull, true, {false, 10, 20}},
    };
    for (const Case& c : cases) {
        const MenuAnchor a = trayMenuAnchor(c.wParam, c.version4);
        EXPECT_EQ(a.useCursor, c.anchor.useCursor) << c.what;
        if (!a.useCursor) {
            EXPECT_EQ(a.x, c.anchor.x) << c.what;
            EXPECT_EQ(a.y, c.anchor.y) << c.what;
        }
    }
}

TEST(TrayRules, CloseMinimiseExitAndTaskbarRestart) {
    struct Case {
        const char* what;
        WindowDecision got;
        WindowEffect effect;
        bool exitAfterSave;
    };
    const Case cases[] = {
        {"close with the icon hides", closeDecision(true, false), WindowEffect::Hide, false},
        {"close with the icon during a save hides", closeDecision(true, true), WindowEffect::Hide,
         false},
        {"close without icon destroys", closeDecision(false, false), WindowEffect::Destroy, false},
        {"close without icon during a save waits", closeDecision(false, true), WindowEffect::Keep,
         true},
        {"menu Open restores", trayMenuDecision(1, false), WindowEffect::Restore, false},
        {"menu Open during a save restores", trayMenuDecision(1, true), WindowEffect::Restore,
         false},
        {"menu Exit destroys", trayMenuDecision(2, false), WindowEffect::Destroy, false},
        {"menu Exit during a save hides and waits", trayMenuDecision(2, true), WindowEffect::Hide,
         true},
        {"dismissed menu does nothing", trayMenuDecision(0, false), WindowEffect::Keep, false},
        {"dismissed menu during a save does nothing", trayMenuDecision(0, true), WindowEffect::Keep,
         false},
        {"unknown item does nothing", trayMenuDecision(3, false), WindowEffect::Keep, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.effect, c.effect) << c.what;
        EXPECT_EQ(c.got.setExitAfterSave, c.exitAfterSave) << c.what;
    }
    EXPECT_EQ(minimiseDecision(true), WindowEffect::Hide);
    EXPECT_EQ(minimiseDecision(false), WindowEffect::Keep);
    EXPECT_EQ(taskbarCreatedDecision(true), WindowEffect::Keep);
    EXPECT_EQ(taskbarCreatedDecision(false), WindowEffect::Restore);
}

}  // namespace
