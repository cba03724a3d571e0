#include "ui/sheet_controls_win32.h"

#include <windows.h>

#include "platform/win32/win_text.h"
#include "sheet/number_text.h"
#include "ui/control_messages_win32.h"

void refreshSheetControls(const SheetPanel& panel, const MileageSheet& sheet, bool saving) {
    // The sum of the unrounded lengths, rounded once.
    double total = 0.0;
    for (const SheetEntry& entry : sheet) total += entry.miles;
    SetWindowTextW(panel.totalLabel, winText(milesText(total)));
    EnableWindow(panel.saveButton, !sheet.empty() && !saving ? TRUE : FALSE);
    EnableWindow(panel.removeButton, selectedListRow(panel.list) >= 0 ? TRUE : FALSE);
}
