#include "ui/control_layout.h"

#include "catalog/state_table.h"

WideString stateComboText(int stateIndex) {
    const StateInfo& state = StateTable[static_cast<size_t>(stateIndex)];
    return WideString(state.postalCode) + u"   " + state.englishName;
}
