#include "gpx/saved_sheet_text.h"

#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"

namespace {

TextId reasonOf(SavedSheetProblem problem) {
    switch (problem) {
        case SavedSheetProblem::NotWayledger:
            return TextId::NotWayledger;
        case SavedSheetProblem::NotInCatalog:
            return TextId::NotInCatalog;
        case SavedSheetProblem::Changed:
            return TextId::Changed;
        case SavedSheetProblem::Unreadable:
            return TextId::Unreadable;
        case SavedSheetProblem::NotAFile:
            return TextId::NotAFile;
        case SavedSheetProblem::StretchMismatch:
            return TextId::StretchMismatch;
        case SavedSheetProblem::RecordedMismatch:
            return TextId::RecordedMismatch;
        case SavedSheetProblem::PartOfSection:
            return TextId::PartOfSection;
        default:
            return TextId::Damaged;
    }
}

}  // namespace

WideString shortenedText(WideView text, size_t longest) {
    if (text.size() <= longest)
        return WideString(text);
    return WideString(text.substr(0, longest)) + u"\u2026";
}

WideView fileNameOf(WideView path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == WideView::npos ? path : path.substr(slash + 1);
}

WideString openingText(UiLanguage language, WideView fileName) {
    return pick(TextId::Opening, language) + shortenedText(fileName, STATUS_FILE_NAME_MAX) +
           u"\u2026";
}

WideString openingStopHintText(UiLanguage language, WideView fileName) {
    return openingText(language, fileName) + pick(TextId::OpenStopHint, language);
}

WideString notOpenedText(UiLanguage language, WideView fileName, WideView reason) {
    return pick(TextId::NotOpened, language) + shortenedText(fileName, STATUS_FILE_NAME_MAX) +
           pick(TextId::ReasonSeparator, language) + WideString(reason) + u".";
}

WideString openingStoppedText(UiLanguage language, WideView fileName) {
    return notOpenedText(language, fileName, pick(TextId::OpenStopped, language));
}

WideString openedText(UiLanguage language, WideView fileName, const SavedSheetResult& result,
                      size_t alreadyOnSheet) {
    if (result.problem == SavedSheetProblem::None) {
        const size_t count = result.rows.size();
        WideString text = decimalText(static_cast<uint32_t>(count)) +
                          pick(count == 1 ? TextId::OpenedOne : TextId::OpenedMany, language) +
                          shortenedText(fileName, STATUS_FILE_NAME_MAX);
        if (alreadyOnSheet > 0)
            text += filledText(
                pick(alreadyOnSheet == 1 ? TextId::AlreadyOnSheetOne : TextId::AlreadyOnSheetMany,
                     language),
                decimalText(static_cast<uint32_t>(alreadyOnSheet)));
        return text + u".";
    }
    WideString text =
        pick(TextId::NotOpened, language) + shortenedText(fileName, STATUS_FILE_NAME_MAX);
    if (result.track > 0) {
        text += pick(TextId::Track, language);
        text += decimalText(result.track);
        if (!result.trackName.empty()) {
            text += pick(TextId::QuoteOpen, language);
            text += shortenedText(result.trackName, STATUS_TRACK_NAME_MAX);
            text += pick(TextId::QuoteClose, language);
        }
    }
    text += pick(TextId::ReasonSeparator, language);
    text += pick(reasonOf(result.problem), language);
    if (result.problem == SavedSheetProblem::Unreadable) {
        if (!result.systemReason.empty())
            text += u" (" + result.systemReason + u")";
        else if (result.systemError != 0)
            text += u" (" +
                    filledText(pick(TextId::SystemErrorNumber, language),
                               decimalText(result.systemError)) +
                    u")";
    }
    return text + u".";
}
