#pragma once
#include "platform/localized_text.h"

// The name given to a section stored without one, fixed when its block is read.
constexpr LocalizedText UNNAMED_ROAD_TEXT = {u"Unnamed road", u"Carretera sin nombre",
                                             u"Route sans nom"};
