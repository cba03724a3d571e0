#pragma once
// Which typed characters an edit control of the main window receives. A pure decision; the
// subclass procedure reads the facts from the real control.
#include <cstdint>

struct EditFacts {
    bool readOnly;
    uint32_t selectionStart;
    uint32_t selectionEnd;
    uint32_t textLength;
    uint32_t textLimit;
    bool canUndo;
};

// True when the character is passed on to the control, false when it is swallowed.
bool passCharacter(uint32_t character, const EditFacts& facts);
