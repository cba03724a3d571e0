#pragma once
// Finding a row of the state table by the codes the road sources use.
#include <string_view>

#include "catalog/state_table.h"

// The row whose postal code is `code` (two upper-case letters), or null.
const StateInfo* stateByPostalCode(std::string_view code);

// The row whose FIPS code is `fipsCode`, or null.
const StateInfo* stateByFips(int fipsCode);

// The row number of `state` in the table.
int stateIndexOf(const StateInfo& state);

// "AL" as narrow text.
std::string_view postalCodeText(const StateInfo& state);
