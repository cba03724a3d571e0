#pragma once
// The result list and its candidate: the current state's catalog loaded, the list rebuilt
// from the search text, and the selected result decoded, measured, labelled and previewed.
#include <optional>

#include "sheet/section_stretch.h"
#include "ui/window_state_win32.h"

// Loads the catalog of the chosen state (`w.catalog.stateIndex`) in the interface language,
// shows the failure text when that fails, and refreshes the results.
void reloadCatalog(MainWindow& w);

// Lists every section of the catalog whose name contains the search text, selects the first
// row and makes it the candidate.
void refreshResults(MainWindow& w);

// Takes the result list's selection as the candidate (none when nothing valid is selected),
// shows its label and length, enables "Add section" for a length above zero and invalidates
// the preview panel.
void updateCandidate(MainWindow& w);

// The candidate's title and length line: its label and length, a dash for the length without
// a measured candidate; with a stretch the label followed by the stretch's miles along it
// ("   (mi 12.100–15.314)") and the stretch's length, whose whole text ("3.214 mi (from mile
// 12.100 to mile 15.314 of 233.335)") the length line's tooltip shows.
void showCandidateTexts(MainWindow& w);

// The part of the candidate "Add section" adds from now on (none: the whole section), and no
// part being clicked out; the length line follows. The open map is told by the caller.
void chooseCandidateStretch(MainWindow& w, std::optional<SectionStretch> stretch);

// A new part of the candidate being clicked out on the map: its first point (by its place in
// the stored order) waits for the second, and the whole section is what "Add section" adds
// meanwhile.
void startCandidateStretch(MainWindow& w, uint32_t point);
