#pragma once
// County equivalents named as what they are, alone ("Adams County", "City of Richmond") and in
// the map's "Through ..." line, in each interface language.
#include <cstdint>
#include <span>

#include "catalog/outline_resource.h"
#include "text/text_catalogue.h"
#include "platform/wide_text.h"

// The county's name with its kind: "North Slope Borough", "parroquia de Orleans".
WideString countyLabel(UiLanguage language, const CountyOutline& county);

// "Through Eagle, Summit and Clear Creek counties", "Through Baltimore County and the City of
// Baltimore": the counties `along` (indices into `counties`, in the order the road enters
// them) with one plural where all are of one kind; empty for none.
WideString throughCountiesText(UiLanguage language, std::span<const CountyOutline> counties,
                               std::span<const uint32_t> along);

// The map legend's name for a state's county lines (by its FIPS code): Alaska's boroughs and
// census areas, and Louisiana's parishes, are not called counties there either.
TextId countyLinesLegendText(int32_t stateFips);
