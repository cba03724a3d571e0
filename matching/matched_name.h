#pragma once
// The name a matched stretch's row reads with: its section's name, and the sections that run
// over the same line with it ("I- 70, also US Hwy 40 and US Hwy 6").
#include "catalog/road_catalog.h"
#include "matching/drive_match.h"
#include "platform/wide_text.h"
#include "text/text_catalogue.h"

// `catalog` is the stretch's state's catalog, as loaded in `language`'s unnamed-road text.
WideString matchedStretchName(const RoadCatalog& catalog, const MatchedStretch& stretch,
                              UiLanguage language);
