#pragma once
// Points loadStateCatalog at a container of the test's choosing, through the same platform
// access the program uses: a mapped file natively, a module's RCDATA 2 under Windows.
#include <cstdint>
#include <span>
#include <vector>

// The given bytes become the catalog container. Natively they are written to a file that is
// mapped; under Windows they become resource data 2 (language 1033) of a copy of the test
// program, loaded as a data file. False when that could not be arranged.
bool useTestContainer(const std::vector<uint8_t>& bytes);

// The catalog the build made: natively the file in WAYLEDGER_TEST_CATALOG, under Windows the
// resource embedded in WAYLEDGER_EXE. False when it is not there.
bool useBuiltCatalog();

// No container at all: a missing file natively, a module without resource data 2 under
// Windows.
void useNoContainer();

// The county and state outlines the build made: natively the program's own outline file,
// under Windows resource data 3 of WAYLEDGER_EXE, which the test program itself does not
// carry. Empty when they are not there.
std::span<const uint8_t> builtOutlines();

// The state lines the build made: natively the program's own file, under Windows resource data
// 4 of WAYLEDGER_EXE. Empty when they are not there.
std::span<const uint8_t> builtStateLines();
