// The mileage report onto the clipboard, as Unicode text in the user's number format.
#include "sheet/report_clipboard_win32.h"

#include <windows.h>

#include <cstring>

#include "catalog/state_table.h"
#include "platform/win32/scope_objects.h"
#include "sheet/mileage_report.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "shell/app_state_win32.h"
#include "shell/status_line_win32.h"

namespace {

WideString sheetMiles(double miles) {
    return formatFixed(miles, 3);
}

bool putOnClipboard(const WideString& text) {
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    // Freed here unless the clipboard takes it.
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory.memory)
        return false;
    void* target = GlobalLock(memory.memory);
    if (!target)
        return false;
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory.memory);
    const OpenClipboardScope clipboard(appState.mainWindow);
    if (!clipboard.open || !EmptyClipboard())
        return false;
    if (!SetClipboardData(CF_UNICODETEXT, memory.memory))
        return false;
    memory.release();
    return true;
}

}  // namespace

void copyMileageReport() {
    if (appState.sheet.empty())
        return;
    const WideString report =
        mileageReportText(appState.sheet, StateTable, reportWords(appState.uiLanguage), sheetMiles);
    if (!putOnClipboard(report)) {
        // Another program holds the clipboard; nothing else changes.
        showStatus(CLIPBOARD_BUSY_TEXT);
        return;
    }
    double total = 0.0;
    for (const SheetEntry& row : appState.sheet) total += row.miles;
    showStatus(reportCopiedText(appState.uiLanguage, appState.sheet.size(), sheetMiles(total)));
}
