#pragma once
// The sheet's total and the buttons that depend on it, refreshed by every change of the sheet:
// an added or removed row, an open, a save's start and end.
#include "ui/window_state_win32.h"

// The total, and whether Save (not while `saving`) and Remove can be pressed.
void refreshSheetControls(const SheetPanel& panel, const MileageSheet& sheet, bool saving);
