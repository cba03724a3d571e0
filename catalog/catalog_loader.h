#pragma once
// One state's sections from the program's catalog container.
#include "catalog/road_catalog.h"
#include "platform/wide_text.h"

// Empties `catalog` and fills it with the sections of state row `stateIndex` (0..50), naming
// the unnamed ones `unnamedName`; false, with `catalog` left empty, when the container is
// missing or the block breaks a rule.
bool loadStateCatalog(int stateIndex, WideView unnamedName, RoadCatalog& catalog);
