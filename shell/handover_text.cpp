#include "shell/handover_text.h"

#include "gpx/saved_sheet_text.h"
#include "sheet/number_text.h"

namespace {

constexpr LocalizedText NOT_TAKEN = {
    u"Wayledger is running but did not answer in time, so these files were not opened:",
    u"Wayledger est\u00e1 abierto pero no respondi\u00f3 a tiempo, as\u00ed que estos "
    u"archivos no se abrieron:",
    u"Wayledger est ouvert mais n\u2019a pas r\u00e9pondu \u00e0 temps\u00a0; ces fichiers "
    u"n\u2019ont pas \u00e9t\u00e9 ouverts\u00a0:"};
constexpr LocalizedText MORE_START = {u"\u2026 and ", u"\u2026 y ", u"\u2026 et "};
constexpr LocalizedText MORE_END = {u" more", u" m\u00e1s", u" autres"};
constexpr LocalizedText TRY_AGAIN = {u"Open them again in a moment.",
                                     u"Vuelva a abrirlos dentro de un momento.",
                                     u"Ouvrez-les de nouveau dans un instant."};

}  // namespace

WideString handOverFailedText(UiLanguage language, const std::vector<WideString>& paths) {
    WideString text = pick(NOT_TAKEN, language);
    text += u"\r\n";
    for (size_t i = 0; i < paths.size() && i < HANDOVER_NAMES_SHOWN; ++i) {
        const WideView name = fileNameOf(paths[i]);
        text += u"\r\n";
        text += name.size() <= STATUS_FILE_NAME_MAX
                    ? WideString(name)
                    : WideString(name.substr(0, STATUS_FILE_NAME_MAX)) + u"\u2026";
    }
    if (paths.size() > HANDOVER_NAMES_SHOWN) {
        text += u"\r\n";
        text += pick(MORE_START, language);
        text += decimalText(static_cast<uint32_t>(paths.size() - HANDOVER_NAMES_SHOWN));
        text += pick(MORE_END, language);
    }
    text += u"\r\n\r\n";
    text += pick(TRY_AGAIN, language);
    return text;
}
