#pragma once
// One state's sections from the program's catalog container.
#include <cstdint>
#include <functional>
#include <span>

#include "catalog/road_catalog.h"
#include "platform/wide_text.h"

// Empties `catalog` and fills it with the sections of state row `stateIndex` (0..50), naming
// the unnamed ones `unnamedName`; false, with `catalog` left empty, when the container is
// missing or the block breaks a rule.
bool loadStateCatalog(int stateIndex, WideView unnamedName, RoadCatalog& catalog);

// The same from `container` (empty when the program has none), calling `read(section,
// position)` for each section as it is read; `catalog` is emptied again when the block is
// refused.
bool loadStateCatalog(std::span<const uint8_t> container, int stateIndex, WideView unnamedName,
                      RoadCatalog& catalog,
                      const std::function<void(const RoadSection&, size_t)>& read);
