#pragma once
#include "text/text_catalogue.h"

// The name given to a section stored without one, fixed when its block is read.
constexpr TextId UNNAMED_ROAD_TEXT = TextId::UnnamedRoad;
