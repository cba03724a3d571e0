#pragma once
// Writes a GOL1 outline resource (see catalog/outline_resource.h) from the records, byte for
// byte the same for the same records: used by the build-time outline builder, the tests and the
// fuzzer's seeds.
#include <cstdint>
#include <vector>

#include "catalog/outline_resource.h"

// The resource of `states`, which holds one block per row of the state table in table order
// (a state without outlines is a block with no rings and no counties). The records are written
// as given; the caller keeps them within the format's rules.
std::vector<uint8_t> writeOutlineResource(const std::vector<StateOutlines>& states);
