// The mileage report from the real sheet list: its menu, Ctrl+C, the grey item of an empty
// sheet, the text pasted back from the real clipboard, and a clipboard another thread holds.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "ui/sheet_list_win32.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/test_env.h"
#include "tests/support/wide_print.h"
#include "tests/win32/main_window_fixture.h"
#include "tests/win32/popup_menu_probe.h"

namespace {

using test_window::state;

using test_window::clipboardText;
using test_window::freshMainWindow;
using test_window::language;
using test_window::pump;
using test_window::windowText;

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;

void putTextOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(probe::putTextOnClipboard(state().window, text));
}

void addRow(int stateIndex, const std::vector<SectionSource>& sections, int position,
            double miles) {
    state().catalog.stateIndex = stateIndex;
    state().catalog.roads = fixtureCatalog(stateIndex, sections);
    state().results.candidate.index = position;
    state().results.candidate.miles = miles;
    addCandidateToSheet(state());
}

// Three rows over two states: Colorado, Alabama, Colorado again.
void fillSheet() {
    const std::vector<SectionSource> colorado = {
        {"Peña Blvd", courseNorth(-104700000, 39800000, 100)},
        {"Smith & Peña Rd", courseNorth(-104600000, 39700000, 100)}};
    addRow(COLORADO, colorado, 1, 0.0004);
    addRow(ALABAMA, {{"Main St", courseNorth(-86300000, 32400000, 100)}}, 0, 12.3456);
    addRow(COLORADO, colorado, 0, 0.0004);
}

// Classic numbers in the user's separator.
std::wstring user(const char16_t* classic) {
    return winText(replaceDecimalPoint(classic, platform::decimalSeparator()));
}

std::wstring expectedReport() {
    struct Words {
        const wchar_t *state, *section, *miles, *name, *total;
    };
    const Words words =
        language() == "es"   ? Words{L"Estado", L"Tramo", L"Millas", L"Nombre", L"Total"}
        : language() == "fr" ? Words{L"État", L"Tronçon", L"Milles", L"Nom", L"Total"}
                             : Words{L"State", L"Road section", L"Miles", L"Name", L"Total"};
    const std::wstring tab = L"\t", end = L"\r\n";
    return words.state + tab + words.section + tab + words.miles + end +  //
           L"CO\tSmith & Peña Rd  #2\t" + user(u"0.000") + end +          //
           L"AL\tMain St  #1\t" + user(u"12.346") + end +                 //
           L"CO\tPeña Blvd  #1\t" + user(u"0.000") + end +                //
           end +                                                          //
           words.state + tab + words.name + tab + words.miles + end +     //
           L"AL\tAlabama\t" + user(u"12.346") + end +                     //
           L"CO\tColorado\t" + user(u"0.001") + end +                     //
           words.total + L"\t\t" + user(u"12.346") + end;
}

std::wstring expectedStatus() {
    const std::wstring total = user(u"12.346");
    if (language() == "es")
        return L"Informe de distancias copiado: 3 tramos, " + total + L" mi.";
    if (language() == "fr")
        return L"Relevé des distances copié\u00a0: 3 tronçons, " + total + L" mi.";
    return L"Mileage report copied: 3 sections, " + total + L" mi.";
}

std::wstring expectedItem(int item) {
    const wchar_t* texts[3][3] = {
        {L"Copy mileage report", L"Open saved sheet or recording\u2026", L"Show on &map"},
        {L"Copiar informe de distancias", L"Abrir hoja guardada o grabaci\u00f3n\u2026",
         L"Mostrar en el &mapa"},
        {L"Copier le relevé des distances", L"Ouvrir un relevé enregistré ou un trajet\u2026",
         L"Afficher sur la &carte"}};
    const int column = language() == "es" ? 1 : language() == "fr" ? 2 : 0;
    return texts[column][item];
}

test_menu::MenuProbe openSheetMenu(LPARAM where, int choose) {
    test_menu::MenuProbe probe;
    probe.choose = choose;
    test_menu::arm(probe);
    SendMessageW(state().sheetPanel.list, WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(state().sheetPanel.list), where);
    pump();
    test_menu::activeProbe() = nullptr;
    return probe;
}

// Each test starts a fresh window and ends it, so that the texts it leaves behind meet no
// later test.
class SheetReport : public ::testing::Test {
  protected:
    void TearDown() override { test_window::destroyMainWindow(); }
};

TEST_F(SheetReport, MenuOffersCopyAndOpenInTheInterfaceLanguage) {
    ASSERT_TRUE(freshMainWindow());
    fillSheet();
    const test_menu::MenuProbe probe = openSheetMenu(MAKELPARAM(420, 360), 0);
    ASSERT_TRUE(probe.seen);
    ASSERT_EQ(probe.items.size(), 3u);
    EXPECT_EQ(probe.items[0].id, SHEET_MENU_COPY_REPORT);
    EXPECT_EQ(probe.items[0].text, expectedItem(0));
    EXPECT_EQ(probe.items[1].id, SHEET_MENU_OPEN_SHEET);
    EXPECT_EQ(probe.items[1].text, expectedItem(1));
    EXPECT_EQ(probe.items[2].id, SHEET_MENU_SHOW_ON_MAP);
    EXPECT_EQ(probe.items[2].text, expectedItem(2));
    for (const test_menu::MenuItem& item : probe.items)
        EXPECT_EQ(item.state & (MFS_GRAYED | MFS_DISABLED), 0u);
    EXPECT_EQ(probe.where.left, 420);
    EXPECT_EQ(probe.where.top, 360);
}

TEST_F(SheetReport, CopyFromTheMenuPutsTheReportOnTheClipboard) {
    ASSERT_TRUE(freshMainWindow());
    fillSheet();
    putTextOnClipboard(L"before");
    openSheetMenu(MAKELPARAM(420, 360), 1);
    EXPECT_EQ(clipboardText(), expectedReport());
    EXPECT_EQ(windowText(state().status.edit), expectedStatus());
    // The sheet is as it was.
    EXPECT_EQ(state().sheet.size(), 3u);
    EXPECT_EQ(SendMessageW(state().sheetPanel.list, LB_GETCOUNT, 0, 0), 3);
}

TEST_F(SheetReport, ControlCOnTheSheetListCopiesTheSame) {
    ASSERT_TRUE(freshMainWindow());
    fillSheet();
    const int selected =
        static_cast<int>(SendMessageW(state().sheetPanel.list, LB_GETCURSEL, 0, 0));
    putTextOnClipboard(L"before");
    test_window::pressControlCOnSheet();
    EXPECT_EQ(clipboardText(), expectedReport());
    EXPECT_EQ(windowText(state().status.edit), expectedStatus());
    // The character of Ctrl+C did not move the selection by type-ahead.
    EXPECT_EQ(SendMessageW(state().sheetPanel.list, LB_GETCURSEL, 0, 0), selected);
}

TEST_F(SheetReport, AnEmptySheetGreysCopyAndControlCDoesNothing) {
    ASSERT_TRUE(freshMainWindow());
    const std::wstring status = windowText(state().status.edit);
    putTextOnClipboard(L"unchanged");
    const test_menu::MenuProbe probe = openSheetMenu(MAKELPARAM(420, 360), 0);
    ASSERT_EQ(probe.items.size(), 3u);
    EXPECT_NE(probe.items[0].state & MFS_GRAYED, 0u);
    EXPECT_EQ(probe.items[1].state & MFS_GRAYED, 0u);
    EXPECT_NE(probe.items[2].state & MFS_GRAYED, 0u);  // no row to show
    test_window::pressControlCOnSheet();
    EXPECT_EQ(clipboardText(), L"unchanged");
    EXPECT_EQ(windowText(state().status.edit), status);
}

TEST_F(SheetReport, KeyboardMenuOpensAtTheSelectedRow) {
    ASSERT_TRUE(freshMainWindow());
    fillSheet();
    RECT row{};
    SendMessageW(state().sheetPanel.list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    POINT at{row.left + 3, row.bottom};
    ClientToScreen(state().sheetPanel.list, &at);
    const test_menu::MenuProbe probe = openSheetMenu(-1, 0);
    ASSERT_TRUE(probe.seen);
    EXPECT_EQ(probe.where.left, at.x);
    EXPECT_EQ(probe.where.top, at.y);
}

// Presses `key` on the focused sheet list, Shift held when asked, through the program's loop.
test_menu::MenuProbe pressOnTheList(UINT down, UINT up, WPARAM key, bool shift) {
    SetFocus(state().sheetPanel.list);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    test_menu::MenuProbe probe;
    test_menu::arm(probe);
    PostMessageW(state().sheetPanel.list, down, key, 1);
    PostMessageW(state().sheetPanel.list, up, key, static_cast<LPARAM>(0xC0000001));
    test_window::pumpUntil([&] { return probe.seen; });
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    // A second menu after the first would be seen by a second probe.
    test_menu::MenuProbe again;
    test_menu::arm(again);
    test_window::pumpUntil([&] { return again.attempts > 20 || again.seen; });
    test_menu::activeProbe() = nullptr;
    EXPECT_FALSE(again.seen) << "the menu opened twice";
    return probe;
}

TEST_F(SheetReport, TheMenuKeyAndShiftF10OpenTheMenuOnce) {
    ASSERT_TRUE(freshMainWindow());
    fillSheet();
    struct Case {
        const char* what;
        UINT down, up;
        WPARAM key;
        bool shift;
        bool opens;
    };
    const Case cases[] = {
        {"menu key", WM_KEYDOWN, WM_KEYUP, VK_APPS, false, true},
        {"Shift+F10", WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10, true, true},
        {"F10 alone", WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10, false, false},
    };
    for (const Case& c : cases) {
        const test_menu::MenuProbe probe = pressOnTheList(c.down, c.up, c.key, c.shift);
        EXPECT_EQ(probe.seen, c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(probe.items.size(), 3u) << c.what;
        }
    }
}

TEST_F(SheetReport, AHeldClipboardIsReportedAndNothingElseChanges) {
    ASSERT_TRUE(freshMainWindow());
    fillSheet();
    putTextOnClipboard(L"held");
    std::atomic<int> stage{0};
    // Another thread holds the clipboard open, as another program would. Wine's own clipboard
    // thread may hold it a moment after a change (another test program on the same display
    // changes it too), so the holder tries for a while.
    std::thread holder([&] {
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (OpenClipboard(nullptr)) {
                stage = 1;
                while (stage == 1) Sleep(1);
                CloseClipboard();
                return;
            }
            Sleep(10);
        }
        stage = 3;
    });
    while (stage == 0) Sleep(1);
    if (stage.load() != 1)
        holder.join();
    ASSERT_EQ(stage.load(), 1);
    openSheetMenu(MAKELPARAM(420, 360), 1);
    const std::wstring status = windowText(state().status.edit);
    stage = 2;
    holder.join();
    const std::wstring busy =
        language() == "es"   ? L"Otro programa está usando el portapapeles. Inténtalo de nuevo."
        : language() == "fr" ? L"Le presse-papiers est utilisé par un autre programme. Réessayez."
                             : L"The clipboard is in use by another program. Please try again.";
    EXPECT_EQ(status, busy);
    EXPECT_EQ(clipboardText(), L"held");
    EXPECT_EQ(state().sheet.size(), 3u);
    // Once it is free again, the copy works.
    openSheetMenu(MAKELPARAM(420, 360), 1);
    EXPECT_EQ(clipboardText(), expectedReport());
}

}  // namespace
