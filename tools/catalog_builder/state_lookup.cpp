#include "tools/catalog_builder/state_lookup.h"

#include <array>
#include <string>

namespace {

// Narrow copies of the postal codes, for comparing with the bytes of the sources.
const std::array<std::string, STATE_COUNT>& narrowPostalCodes() {
    static const std::array<std::string, STATE_COUNT> codes = [] {
        std::array<std::string, STATE_COUNT> out;
        for (int i = 0; i < STATE_COUNT; ++i)
            for (const char16_t* c = StateTable[i].postalCode; *c; ++c)
                out[i].push_back(static_cast<char>(*c));
        return out;
    }();
    return codes;
}

}  // namespace

const StateInfo* stateByPostalCode(std::string_view code) {
    for (int i = 0; i < STATE_COUNT; ++i)
        if (narrowPostalCodes()[i] == code)
            return &StateTable[i];
    return nullptr;
}

const StateInfo* stateByFips(int fipsCode) {
    for (const StateInfo& state : StateTable)
        if (state.fipsCode == fipsCode)
            return &state;
    return nullptr;
}

int stateIndexOf(const StateInfo& state) {
    return static_cast<int>(&state - StateTable.data());
}

std::string_view postalCodeText(const StateInfo& state) {
    return narrowPostalCodes()[stateIndexOf(state)];
}
