#pragma once
// The "Selected sections" list, its total and the buttons that depend on it.

// Appends the candidate to the sheet and the list, and selects its row.
void addCandidateToSheet();

// Removes the selected row from the list and the sheet; the row that moves up (or the new last
// row) is selected.
void removeSelectedRow();

// The total, and whether Save and Remove can be pressed.
void refreshSheetControls();
