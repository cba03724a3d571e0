#include "sheet/county_text.h"

#include <algorithm>

#include "catalog/county_kind.h"

namespace {

struct KindTexts {
    TextId label;       // "%1 County"
    TextId inSentence;  // "%1 County", "el condado de %1"
    TextId plural;      // "Through %1 counties"; Through for a kind that comes once at most
};

KindTexts textsOf(CountyKind kind) {
    switch (kind) {
        case CountyKind::Borough:
            return {TextId::MapBorough, TextId::MapBoroughInSentence, TextId::MapThroughBoroughs};
        case CountyKind::CensusArea:
            return {TextId::MapCensusArea, TextId::MapCensusAreaInSentence,
                    TextId::MapThroughCensusAreas};
        case CountyKind::Parish:
            return {TextId::MapParish, TextId::MapParishInSentence, TextId::MapThroughParishes};
        case CountyKind::City:
            return {TextId::MapCity, TextId::MapCityInSentence, TextId::MapThroughCities};
        case CountyKind::District:
            return {TextId::MapDistrict, TextId::MapDistrictInSentence, TextId::MapThrough};
        default:
            return {TextId::MapOneCounty, TextId::MapCountyInSentence, TextId::MapThroughMany};
    }
}

WideString withName(WideView pattern, WideView name) {
    WideString text(pattern);
    const size_t at = text.find(u"%1");
    if (at != WideString::npos)
        text.replace(at, 2, name);
    return text;
}

// A city that says it is one ("Carson City") is named as it is.
bool namesItself(const CountyOutline& county) {
    return countyKindOf(county.fipsCode) == CountyKind::City &&
           WideView(county.name).ends_with(u" City");
}

WideString named(UiLanguage language, const CountyOutline& county, bool inSentence) {
    if (namesItself(county))
        return county.name;
    const KindTexts texts = textsOf(countyKindOf(county.fipsCode));
    return withName(pick(inSentence ? texts.inSentence : texts.label, language), county.name);
}

// "A", "A and B", "A, B and C".
template <typename Item>
WideString listed(UiLanguage language, std::span<const uint32_t> along, Item item) {
    WideString list;
    for (size_t i = 0; i < along.size(); ++i) {
        if (i > 0)
            list += i + 1 == along.size() ? WideString(pick(TextId::MapListAnd, language))
                                          : WideString(u", ");
        list += item(along[i]);
    }
    return list;
}

}  // namespace

WideString countyLabel(UiLanguage language, const CountyOutline& county) {
    return named(language, county, false);
}

WideString throughCountiesText(UiLanguage language, std::span<const CountyOutline> counties,
                               std::span<const uint32_t> along) {
    std::vector<uint32_t> known;
    for (uint32_t c : along)
        if (c < counties.size())
            known.push_back(c);
    if (known.empty())
        return WideString();
    const CountyKind first = countyKindOf(counties[known[0]].fipsCode);
    const bool oneKind = std::all_of(known.begin(), known.end(), [&](uint32_t c) {
        return countyKindOf(counties[c].fipsCode) == first && !namesItself(counties[c]);
    });
    if (known.size() > 1 && oneKind && first != CountyKind::District)
        return withName(pick(textsOf(first).plural, language),
                        listed(language, known, [&](uint32_t c) { return counties[c].name; }));
    return withName(pick(TextId::MapThrough, language), listed(language, known, [&](uint32_t c) {
                        return named(language, counties[c], true);
                    }));
}

TextId countyLinesLegendText(int32_t stateFips) {
    // A state's first county code tells its kind of county equivalent.
    switch (countyKindOf(stateFips * 1000 + 1)) {
        case CountyKind::Borough:
        case CountyKind::CensusArea:
            return TextId::MapLegendBoroughLines;
        case CountyKind::Parish:
            return TextId::MapLegendParishLines;
        default:
            return TextId::MapLegendCountyLines;
    }
}
