// The mileage report onto the clipboard, as Unicode text in the user's number format.
#include <windows.h>

#include <cstring>

#include "catalog/state_table.h"
#include "sheet/mileage_report.h"
#include "sheet/mileage_sheet.h"
#include "sheet/sheet_menu.h"

namespace {

// Memory for the clipboard, freed unless the clipboard took it.
struct GlobalScope {
    HGLOBAL memory;
    ~GlobalScope() {
        if (memory)
            GlobalFree(memory);
    }
};

struct ClipboardScope {
    bool open;
    ~ClipboardScope() {
        if (open)
            CloseClipboard();
    }
};

WideString sheetMiles(double miles) {
    return formatFixed(miles, 3);
}

void showStatus(const WideString& text) {
    SetWindowTextW(appState.statusText, winText(text));
}

bool putOnClipboard(const WideString& text) {
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    GlobalScope memory{GlobalAlloc(GMEM_MOVEABLE, bytes)};
    if (!memory.memory)
        return false;
    void* target = GlobalLock(memory.memory);
    if (!target)
        return false;
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory.memory);
    const ClipboardScope clipboard{OpenClipboard(appState.mainWindow) != FALSE};
    if (!clipboard.open || !EmptyClipboard())
        return false;
    if (!SetClipboardData(CF_UNICODETEXT, memory.memory))
        return false;
    memory.memory = nullptr;  // the clipboard owns it now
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
        showStatus(pick(CLIPBOARD_BUSY_TEXT, appState.uiLanguage));
        return;
    }
    double total = 0.0;
    for (const SheetEntry& row : appState.sheet) total += row.miles;
    showStatus(reportCopiedText(appState.uiLanguage, appState.sheet.size(), sheetMiles(total)));
}
