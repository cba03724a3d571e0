#include "ui/char_filter.h"

namespace {
constexpr uint32_t CTRL_A = 0x01;
constexpr uint32_t CTRL_C = 0x03;
constexpr uint32_t BACKSPACE = 0x08;
constexpr uint32_t ENTER = 0x0D;
constexpr uint32_t CTRL_V = 0x16;
constexpr uint32_t CTRL_X = 0x18;
constexpr uint32_t CTRL_Z = 0x1A;
constexpr uint32_t ESCAPE = 0x1B;
}  // namespace

bool passCharacter(uint32_t character, const EditFacts& facts) {
    if (facts.readOnly && character != CTRL_A)
        return character == CTRL_C;
    if (character == ENTER || character == ESCAPE)
        return false;
    if (character == BACKSPACE && facts.selectionStart == 0 && facts.selectionEnd == 0)
        return false;
    if (character >= 0x20) {
        // The length once the selection is replaced; signed and wide so nothing wraps.
        const int64_t remaining = static_cast<int64_t>(facts.selectionStart) -
                                  static_cast<int64_t>(facts.selectionEnd) +
                                  static_cast<int64_t>(facts.textLength);
        return remaining < static_cast<int64_t>(facts.textLimit);
    }
    switch (character) {
        case CTRL_A:
        case CTRL_C:
        case BACKSPACE:
        case CTRL_V:
        case CTRL_X:
            return true;
        case CTRL_Z:
            return facts.canUndo;
        default:
            return false;
    }
}
