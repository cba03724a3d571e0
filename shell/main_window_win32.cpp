// The main window procedure: messages and control notifications to the operations they start.
#include "shell/main_window_win32.h"

#include <windows.h>

#include "catalog/reload_catalog_win32.h"
#include "catalog/state_table.h"
#include "gpx/open_job_win32.h"
#include "gpx/save_job_win32.h"
#include "paint/colours_win32.h"
#include "paint/window_painting_win32.h"
#include "sheet/candidate_win32.h"
#include "sheet/road_search_win32.h"
#include "sheet/sheet_list_win32.h"
#include "shell/app_state_win32.h"
#include "shell/control_ids.h"
#include "shell/control_messages_win32.h"
#include "shell/create_controls_win32.h"
#include "shell/file_handover_win32.h"
#include "shell/tray_icon_win32.h"
#include "shell/window_messages_win32.h"

namespace {

void onStateChosen() {
    const int32_t row = selectedComboRow(appState.stateCombo, STATE_COUNT);
    if (row < 0)
        return;  // nothing selected
    appState.stateIndex = row;
    reloadCatalog();
}

void onCommand(WPARAM wParam) {
    const uint16_t id = LOWORD(wParam);
    const uint16_t code = HIWORD(wParam);
    switch (id) {
        case ID_STATE_COMBO:
            if (code == CBN_SELCHANGE)
                onStateChosen();
            break;
        case ID_SEARCH_EDIT:
            if (code == EN_CHANGE && appState.resultList)
                refreshResults();
            break;
        case ID_RESULT_LIST:
            if (code == LBN_SELCHANGE)
                updateCandidate();
            if (code == LBN_DBLCLK)
                addCandidateToSheet();
            break;
        case ID_ADD_BUTTON:
            if (code == BN_CLICKED)
                addCandidateToSheet();
            break;
        case ID_SHEET_LIST:
            if (code == LBN_SELCHANGE)
                refreshSheetControls();
            break;
        case ID_REMOVE_BUTTON:
            if (code == BN_CLICKED)
                removeSelectedRow();
            break;
        case ID_SAVE_BUTTON:
            if (code == BN_CLICKED)
                startSaveJob();
            break;
        case IDCANCEL:
            stopHangingOpen();  // Escape
            break;
        default:
            break;  // among them IDOK from Enter
    }
}

LRESULT colourStatic(HDC dc) {
    SetBkColor(dc, BACKGROUND_COLOUR);
    SetTextColor(dc, STATIC_TEXT_COLOUR);
    return reinterpret_cast<LRESULT>(appState.backgroundBrush.get());
}

// The multi-line status box keeps Tab for itself and, like in a dialog, asks its parent to
// move the focus on; without this the focus would stay in the box for good.
void moveFocus(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
    if (target)
        SetFocus(target);
}

void onDestroy(HWND window) {
    trayIcon(window, NIM_DELETE);
    KillTimer(window, CLOCK_TIMER_ID);
    KillTimer(window, OPEN_STOP_HINT_TIMER_ID);
    PostQuitMessage(0);
}

}  // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (appState.taskbarCreatedMessage != 0 && message == appState.taskbarCreatedMessage) {
        onTaskbarCreated(window);
        return 0;
    }
    switch (message) {
        case WM_CREATE:
            createControls(window);
            return 0;
        case WM_DESTROY:
            onDestroy(window);
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED && onMinimise(window))
                return 0;
            break;
        case WM_PAINT:
            paintMainWindow(window);
            return 0;
        case WM_CLOSE:
            onCloseRequest(window);
            return 0;
        case WM_SHOWWINDOW:
            if (wParam)
                onWindowShown();
            break;
        case WM_TIMER:
            if (wParam == OPEN_STOP_HINT_TIMER_ID)
                onOpenStopHintTimer(window);
            else
                refreshClockLine();
            return 0;
        case WM_SETTINGCHANGE:
        case WM_TIMECHANGE:
            refreshClockLine();
            return 0;
        case WM_COMMAND:
            onCommand(wParam);
            return 0;
        case WM_CTLCOLORSTATIC:
            return colourStatic(reinterpret_cast<HDC>(wParam));
        case WM_NEXTDLGCTL:
            moveFocus(window, wParam, lParam);
            return 0;
        case WM_APP_TRAY:
            onTrayEvent(window, wParam, lParam);
            return 0;
        case WM_APP_SAVE_DONE:
            return onSaveDone(lParam);
        case WM_APP_OPEN_DONE:
            return onOpenDone(lParam);
        case WM_DROPFILES:
            onFilesDropped(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_COPYDATA:
            return onCopyData(lParam);
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
