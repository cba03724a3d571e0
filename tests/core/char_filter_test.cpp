#include <gtest/gtest.h>

#include "ui/char_filter.h"

namespace {

constexpr EditFacts EDITABLE = {false, 3, 3, 10, 100, false};
constexpr EditFacts READ_ONLY = {true, 3, 3, 10, 100, true};

EditFacts with(EditFacts f, uint32_t start, uint32_t end, uint32_t length, uint32_t limit,
               bool canUndo) {
    f.selectionStart = start;
    f.selectionEnd = end;
    f.textLength = length;
    f.textLimit = limit;
    f.canUndo = canUndo;
    return f;
}

TEST(CharFilter, DecidesEveryKindOfCharacter) {
    struct Case {
        const char* what;
        uint32_t character;
        EditFacts facts;
        bool passed;
    };
    const Case cases[] = {
        {"read-only: Ctrl+A", 0x01, READ_ONLY, true},
        {"read-only: Ctrl+C", 0x03, READ_ONLY, true},
        {"read-only: Backspace", 0x08, READ_ONLY, false},
        {"read-only: Enter", 0x0D, READ_ONLY, false},
        {"read-only: Escape", 0x1B, READ_ONLY, false},
        {"read-only: Ctrl+V", 0x16, READ_ONLY, false},
        {"read-only: Ctrl+X", 0x18, READ_ONLY, false},
        {"read-only: Ctrl+Z that could undo", 0x1A, READ_ONLY, false},
        {"read-only: Tab", 0x09, READ_ONLY, false},
        {"read-only: a letter", u'a', READ_ONLY, false},
        {"read-only: a space", 0x20, READ_ONLY, false},
        {"read-only: Ctrl+A at the limit", 0x01, with(READ_ONLY, 0, 0, 100, 100, false), true},
        {"Ctrl+A", 0x01, EDITABLE, true},
        {"Ctrl+C", 0x03, EDITABLE, true},
        {"Backspace inside the text", 0x08, EDITABLE, true},
        {"Backspace at the start, nothing selected", 0x08, with(EDITABLE, 0, 0, 10, 100, false),
         false},
        {"Backspace with a selection from 0", 0x08, with(EDITABLE, 0, 4, 10, 100, false), true},
        {"Backspace in an empty box", 0x08, with(EDITABLE, 0, 0, 0, 100, false), false},
        {"Enter", 0x0D, EDITABLE, false},
        {"Escape", 0x1B, EDITABLE, false},
        {"Ctrl+V", 0x16, EDITABLE, true},
        {"Ctrl+X", 0x18, EDITABLE, true},
        {"Ctrl+Z before any edit", 0x1A, EDITABLE, false},
        {"Ctrl+Z after an edit", 0x1A, with(EDITABLE, 3, 3, 10, 100, true), true},
        {"Tab", 0x09, EDITABLE, false},
        {"Line feed", 0x0A, EDITABLE, false},
        {"Ctrl+B", 0x02, EDITABLE, false},
        {"Unit separator", 0x1F, EDITABLE, false},
        {"a letter below the limit", u'a', EDITABLE, true},
        {"a space below the limit", 0x20, EDITABLE, true},
        {"an accented letter", 0x00E9, EDITABLE, true},
        {"one below the limit", u'a', with(EDITABLE, 99, 99, 99, 100, false), true},
        {"at the limit, nothing selected", u'a', with(EDITABLE, 100, 100, 100, 100, false), false},
        {"at the limit over a selection of one", u'a', with(EDITABLE, 4, 5, 100, 100, false), true},
        {"at the limit over a selection of all", u'a', with(EDITABLE, 0, 100, 100, 100, false),
         true},
        {"limit zero", u'a', with(EDITABLE, 0, 0, 0, 0, false), false},
        {"largest limit", u'a', with(EDITABLE, 0, 0, 0, 0xFFFFFFFF, false), true},
        {"a selection reported backwards still counts", u'a', with(EDITABLE, 5, 4, 100, 100, false),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(passCharacter(c.character, c.facts), c.passed) << c.what;
}

}  // namespace
