#include "ui/handover_text.h"

#include "gpx/saved_sheet_text.h"
#include "sheet/number_text.h"

WideString handOverFailedText(UiLanguage language, const std::vector<WideString>& paths) {
    WideString text = pick(TextId::HandOverNotTaken, language);
    text += u"\r\n";
    for (size_t i = 0; i < paths.size() && i < HANDOVER_NAMES_SHOWN; ++i) {
        const WideView name = fileNameOf(paths[i]);
        text += u"\r\n";
        text += shortenedText(name, STATUS_FILE_NAME_MAX);
    }
    if (paths.size() > HANDOVER_NAMES_SHOWN) {
        text += u"\r\n";
        text += pick(TextId::HandOverMoreStart, language);
        text += decimalText(static_cast<uint32_t>(paths.size() - HANDOVER_NAMES_SHOWN));
        text += pick(TextId::HandOverMoreEnd, language);
    }
    text += u"\r\n\r\n";
    text += pick(TextId::HandOverTryAgain, language);
    return text;
}
