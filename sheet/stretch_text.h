#pragma once
// How a stretch is told: its place along its section to the user, its miles in a track name.
#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "sheet/section_stretch.h"

// "from mile 12.100 to mile 15.314 of 233.335", each figure made by `number` (the caller
// decides the separator).
WideString stretchPlaceText(UiLanguage language, const SectionStretch& stretch,
                            WideString (*number)(double miles));

// The same in the user's decimal separator, three decimals.
WideString stretchPlaceText(UiLanguage language, const SectionStretch& stretch);

// "3.214 mi (from mile 12.100 to mile 15.314 of 233.335)": the length line of a stretch.
WideString stretchLengthText(UiLanguage language, double miles, const SectionStretch& stretch);

// Appends "  miles 12.100–15.314": what a stretch's track name adds to its section's, with a
// full stop in every language, as the coordinates have.
void appendStretchTrackSuffix(WideString& name, const SectionStretch& stretch);

// The suffix's fixed parts, which the reader looks for.
constexpr WideView STRETCH_SUFFIX_START = u"  miles ";
constexpr WideView STRETCH_SUFFIX_DASH = u"\u2013";
