#pragma once
// The mileage report: the sheet as tab-separated text that a paste into a spreadsheet spreads
// over cells, with a summary per state and the total.
#include <cstddef>
#include <span>

#include "catalog/state_table.h"
#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

// The headings and words of the report in one interface language.
struct ReportWords {
    WideView state;
    WideView section;
    WideView miles;
    WideView name;
    WideView total;
    WideView outside;     // the summary's name of the recorded miles outside the 51 states
    UiLanguage language;  // of the place of a stretch along its section
};

ReportWords reportWords(UiLanguage language);

// A length as the sheet shows it, without the unit; the caller decides the separator.
using MilesNumber = WideString (*)(double miles);

// The whole report: the rows in sheet order (a stretch's label followed by its place along
// the section, "  (from mile 12.100 to mile 15.314 of 233.335)"), an empty line, one row per state
// that occurs (in `states` order), one of a recorded drive's miles outside them, and the total, CR
// LF after every line. A state's miles and the total are sums of the unrounded lengths, rounded
// once.
WideString mileageReportText(const MileageSheet& rows, std::span<const StateInfo> states,
                             const ReportWords& words, MilesNumber milesNumber);

// A tab, CR or LF inside a cell would break the row or the column; it becomes a space. A cell
// that a spreadsheet would take for a formula (starting with = + - @) gets a leading
// apostrophe, and one holding a double quote is quoted with its quotes doubled, so that a paste
// gives the text as it is.
WideString reportCell(WideView text);

// What the status line says after a copy, e.g. "Mileage report copied: 3 sections, 1.5 mi."
WideString reportCopiedText(UiLanguage language, size_t sections, WideView totalMiles);
