#include "sheet/mileage_report.h"

#include <vector>

#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/section_label.h"
#include "sheet/stretch_text.h"

namespace {

constexpr WideView TAB = u"\t";
constexpr WideView LINE_END = u"\r\n";

void appendRow(WideString& text, std::initializer_list<WideView> cells) {
    bool first = true;
    for (WideView cell : cells) {
        if (!first)
            text += TAB;
        text += reportCell(cell);
        first = false;
    }
    text += LINE_END;
}

}  // namespace

ReportWords reportWords(UiLanguage language) {
    return {pick(TextId::ReportStateHeading, language),
            pick(TextId::ReportSectionHeading, language),
            pick(TextId::ReportMilesHeading, language),
            pick(TextId::ReportNameHeading, language),
            pick(TextId::ReportTotalWord, language),
            pick(TextId::OutsideTheStates, language),
            language};
}

WideString reportCell(WideView text) {
    WideString cell(text);
    for (char16_t& c : cell)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    // A spreadsheet takes a pasted cell that starts with one of these for a formula; a leading
    // apostrophe marks it as text, as when it is typed.
    if (!cell.empty() && WideView(u"=+-@").find(cell.front()) != WideView::npos)
        cell.insert(0, 1, u'\'');
    // A double quote would open or close a quoted cell: the cell is quoted, its own quotes
    // doubled.
    if (cell.find(u'"') != WideString::npos) {
        WideString quoted = u"\"";
        for (char16_t c : cell) {
            if (c == u'"')
                quoted += u'"';
            quoted += c;
        }
        cell = quoted + u"\"";
    }
    return cell;
}

WideString mileageReportText(const MileageSheet& rows, std::span<const StateInfo> states,
                             const ReportWords& words, MilesNumber milesNumber) {
    WideString text;
    appendRow(text, {words.state, words.section, words.miles});
    std::vector<double> stateMiles(states.size(), 0.0);
    std::vector<bool> occurs(states.size(), false);
    double outsideMiles = 0.0;
    bool outside = false;
    double total = 0.0;
    for (const SheetEntry& row : rows) {
        const auto state = static_cast<size_t>(row.stateIndex);
        // A part outside every state has no postal code; a spreadsheet would take the sheet's
        // "--" for a formula.
        const WideView postal = state < states.size() ? states[state].postalCode : u"";
        WideString label = rowLabel(row);
        // A stretch: where it lies along its section, in the figures of the miles column.
        if (row.stretch)
            label += u"  (" + stretchPlaceText(words.language, *row.stretch, milesNumber) + u")";
        appendRow(text, {postal, label, milesNumber(row.miles)});
        if (state < states.size()) {
            stateMiles[state] += row.miles;
            occurs[state] = true;
        } else if (row.stateIndex == OUTSIDE_THE_STATES_ROW) {
            outsideMiles += row.miles;
            outside = true;
        }
        total += row.miles;
    }
    text += LINE_END;
    appendRow(text, {words.state, words.name, words.miles});
    for (size_t i = 0; i < states.size(); ++i)
        if (occurs[i])
            appendRow(text,
                      {states[i].postalCode, states[i].englishName, milesNumber(stateMiles[i])});
    // A recorded drive's miles outside every state: a line of their own after the states'.
    if (outside)
        appendRow(text, {u"", words.outside, milesNumber(outsideMiles)});
    appendRow(text, {words.total, u"", milesNumber(total)});
    return text;
}

WideString reportCopiedText(UiLanguage language, size_t sections, WideView totalMiles) {
    const bool one = sections == 1;
    const TextId start = TextId::ReportCopied;
    const TextId unit = one ? TextId::ReportCopiedSection : TextId::ReportCopiedSections;
    WideString text = pick(start, language);
    text += decimalText(static_cast<uint32_t>(sections));
    text += pick(unit, language);
    text += totalMiles;
    text += u" mi.";
    return text;
}
