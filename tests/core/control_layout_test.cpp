// The main window's table of controls: edges, scaled sizes and the order of Tab stops.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scaling.h"
#include "ui/control_ids.h"
#include "ui/control_layout.h"

namespace {

constexpr uint32_t WS_TABSTOP_BIT = 0x00010000;

const ControlRow& rowWithId(int id) {
    for (const ControlRow& row : MAIN_CONTROLS)
        if (row.id == id)
            return row;
    ADD_FAILURE() << "no control " << id;
    return MAIN_CONTROLS[0];
}

TEST(ControlLayout, EdgesAtNinetySixDpi) {
    struct Case {
        const char* what;
        int value;
        int expected;
    };
    const ControlRow& hint = MAIN_CONTROLS[16];
    const ControlRow& clock = rowWithId(ID_CLOCK_LABEL);
    const ControlRow& save = rowWithId(ID_SAVE_BUTTON);
    const ControlRow& title = rowWithId(ID_SECTION_TITLE);
    const Case cases[] = {
        {"Save button right edge", save.x + save.width, 753},
        {"clock line right edge", clock.x + clock.width, 754},
        {"section title right edge", title.x + title.width, 754},
        {"hint line right edge", hint.x + hint.width, 524},
        {"clock line left edge", clock.x, 528},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
    for (const ControlRow& row : MAIN_CONTROLS) {
        EXPECT_LE(row.x + row.width, MAIN_CLIENT_WIDTH) << row.id;
        if (row.id != ID_STATE_COMBO) {
            EXPECT_LE(row.y + row.height, MAIN_CLIENT_HEIGHT) << row.id;
        }
    }
}

TEST(ControlLayout, ScaledAtOneAndAHalf) {
    const ControlRow& combo = rowWithId(ID_STATE_COMBO);
    EXPECT_EQ(scaledBy(1.5, combo.x), 36);
    EXPECT_EQ(scaledBy(1.5, combo.y), 179);
    EXPECT_EQ(scaledBy(1.5, combo.width), 482);
    int labels = 0;
    for (const ControlRow& row : MAIN_CONTROLS) {
        if (!row.sectionLabel)
            continue;
        ++labels;
        EXPECT_EQ(row.height, LABEL_HEIGHT);
        EXPECT_EQ(scaledBy(1.5, row.height), 35);
        EXPECT_EQ(row.font, ControlFont::Label);
    }
    EXPECT_EQ(labels, 4);
}

TEST(ControlLayout, TabStopsInCreationOrder) {
    std::vector<int> stops;
    for (const ControlRow& row : MAIN_CONTROLS)
        if (row.style & WS_TABSTOP_BIT)
            stops.push_back(row.id);
    const std::vector<int> expected = {ID_STATE_COMBO, ID_SEARCH_EDIT, ID_RESULT_LIST,
                                       ID_ADD_BUTTON,  ID_SHEET_LIST,  ID_REMOVE_BUTTON,
                                       ID_SAVE_BUTTON, ID_STATUS_TEXT};
    EXPECT_EQ(stops, expected);
}

TEST(ControlLayout, TextsInThreeLanguages) {
    const ControlRow& add = rowWithId(ID_ADD_BUTTON);
    EXPECT_EQ(WideString(pick(add.text, UiLanguage::Spanish)), u"A\u00F1adir tramo");
    EXPECT_EQ(WideString(pick(add.text, UiLanguage::French)), u"Ajouter le tron\u00E7on");
    const WideString hint = pick(MAIN_CONTROLS[16].text, UiLanguage::English);
    EXPECT_EQ(hint, u"Close to tray \u00B7 Right-click the icon to exit");
    EXPECT_EQ(stateComboText(0), u"AL   Alabama");
    EXPECT_EQ(stateComboText(50), u"WY   Wyoming");
}

}  // namespace
