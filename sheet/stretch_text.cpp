#include "sheet/stretch_text.h"

#include "sheet/number_text.h"

namespace {

WideString userMiles(double miles) {
    return formatFixed(miles, 3);
}

}  // namespace

WideString stretchPlaceText(UiLanguage language, const SectionStretch& stretch,
                            WideString (*number)(double miles)) {
    WideString text = pick(TextId::StretchFromMile, language);
    text += number(stretch.startMile);
    text += pick(TextId::StretchToMile, language);
    text += number(stretch.endMile);
    text += pick(TextId::StretchOf, language);
    text += number(stretch.sectionMiles);
    return text;
}

WideString stretchPlaceText(UiLanguage language, const SectionStretch& stretch) {
    return stretchPlaceText(language, stretch, userMiles);
}

WideString stretchLengthText(UiLanguage language, double miles, const SectionStretch& stretch) {
    return milesText(miles) + u" (" + stretchPlaceText(language, stretch) + u")";
}

void appendStretchTrackSuffix(WideString& name, const SectionStretch& stretch) {
    name += STRETCH_SUFFIX_START;
    appendClassicFixed(name, stretch.startMile, 3);
    name += STRETCH_SUFFIX_DASH;
    appendClassicFixed(name, stretch.endMile, 3);
}
