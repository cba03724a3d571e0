#include "gpx/saved_sheet_text.h"

#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"

namespace {

constexpr LocalizedText OPENING = {u"Opening ", u"Abriendo ", u"Ouverture de "};
constexpr LocalizedText OPENED_ONE = {u" section opened from ", u" tramo abierto de ",
                                      u" tron\u00e7on ouvert depuis "};
constexpr LocalizedText OPENED_MANY = {u" sections opened from ", u" tramos abiertos de ",
                                       u" tron\u00e7ons ouverts depuis "};
constexpr LocalizedText NOT_OPENED = {u"Not opened: ", u"No se abri\u00f3: ",
                                      u"Non ouvert\u00a0: "};
constexpr LocalizedText TRACK = {u", track ", u", trazado ", u", trac\u00e9 "};
constexpr LocalizedText QUOTE_OPEN = {u" \u201c", u" \u201c", u" \u00ab\u00a0"};
constexpr LocalizedText QUOTE_CLOSE = {u"\u201d", u"\u201d", u"\u00a0\u00bb"};
constexpr LocalizedText REASON_SEPARATOR = {u": ", u": ", u"\u00a0: "};
constexpr LocalizedText NOT_WAYLEDGER = {u"not a sheet saved by Wayledger",
                                         u"no es una hoja guardada por Wayledger",
                                         u"ce n\u2019est pas un relev\u00e9 enregistr\u00e9 par "
                                         u"Wayledger"};
constexpr LocalizedText NOT_IN_CATALOG = {
    u"its section is not in this road catalog (a different road data version)",
    u"su tramo no est\u00e1 en este cat\u00e1logo de carreteras (otra versi\u00f3n de los "
    u"datos)",
    u"son tron\u00e7on n\u2019est pas dans ce catalogue routier (autre version des "
    u"donn\u00e9es)"};
constexpr LocalizedText DAMAGED = {u"the file is damaged or cut off",
                                   u"el archivo est\u00e1 da\u00f1ado o incompleto",
                                   u"le fichier est endommag\u00e9 ou tronqu\u00e9"};
constexpr LocalizedText CHANGED = {
    u"the file was changed by another program after it was saved",
    u"otro programa modific\u00f3 el archivo despu\u00e9s de guardarlo",
    u"le fichier a \u00e9t\u00e9 modifi\u00e9 par un autre programme apr\u00e8s son "
    u"enregistrement"};
constexpr LocalizedText NOT_A_FILE = {u"not a file", u"no es un archivo",
                                      u"ce n\u2019est pas un fichier"};
constexpr LocalizedText STOP_HINT = {
    u" Press Esc to stop opening it.", u" Pulse Esc para dejar de abrirlo.",
    u" Appuyez sur \u00c9chap pour arr\u00eater l\u2019ouverture."};
constexpr LocalizedText STOPPED = {u"opening stopped", u"se dej\u00f3 de abrir",
                                   u"ouverture arr\u00eat\u00e9e"};
constexpr LocalizedText UNREADABLE = {u"the file cannot be read", u"no se puede leer el archivo",
                                      u"lecture du fichier impossible"};

const LocalizedText& reasonOf(SavedSheetProblem problem) {
    switch (problem) {
        case SavedSheetProblem::NotWayledger:
            return NOT_WAYLEDGER;
        case SavedSheetProblem::NotInCatalog:
            return NOT_IN_CATALOG;
        case SavedSheetProblem::Changed:
            return CHANGED;
        case SavedSheetProblem::Unreadable:
            return UNREADABLE;
        case SavedSheetProblem::NotAFile:
            return NOT_A_FILE;
        default:
            return DAMAGED;
    }
}

WideString shortened(WideView text, size_t longest) {
    if (text.size() <= longest)
        return WideString(text);
    return WideString(text.substr(0, longest)) + u"\u2026";
}

}  // namespace

WideView fileNameOf(WideView path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == WideView::npos ? path : path.substr(slash + 1);
}

WideString openingText(UiLanguage language, WideView fileName) {
    return pick(OPENING, language) + shortened(fileName, STATUS_FILE_NAME_MAX) + u"\u2026";
}

WideString openingStopHintText(UiLanguage language, WideView fileName) {
    return openingText(language, fileName) + pick(STOP_HINT, language);
}

WideString openingStoppedText(UiLanguage language, WideView fileName) {
    return pick(NOT_OPENED, language) + shortened(fileName, STATUS_FILE_NAME_MAX) +
           pick(REASON_SEPARATOR, language) + pick(STOPPED, language) + u".";
}

WideString openedText(UiLanguage language, WideView fileName, const SavedSheetResult& result) {
    if (result.problem == SavedSheetProblem::None) {
        const size_t count = result.rows.size();
        return decimalText(static_cast<uint32_t>(count)) +
               pick(count == 1 ? OPENED_ONE : OPENED_MANY, language) +
               shortened(fileName, STATUS_FILE_NAME_MAX) + u".";
    }
    WideString text = pick(NOT_OPENED, language) + shortened(fileName, STATUS_FILE_NAME_MAX);
    if (result.track > 0) {
        text += pick(TRACK, language);
        text += decimalText(result.track);
        if (!result.trackName.empty()) {
            text += pick(QUOTE_OPEN, language);
            text += shortened(result.trackName, STATUS_TRACK_NAME_MAX);
            text += pick(QUOTE_CLOSE, language);
        }
    }
    text += pick(REASON_SEPARATOR, language);
    text += pick(reasonOf(result.problem), language);
    if (result.problem == SavedSheetProblem::Unreadable && !result.systemReason.empty())
        text += u" (" + result.systemReason + u")";
    return text + u".";
}
