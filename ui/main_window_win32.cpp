// The main window: start-up of the process and the window, the procedure that turns messages
// and control notifications into the operations they start, the child controls made once in
// WM_CREATE, the status line and the clock line.
#include "ui/main_window_win32.h"

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>

#include "catalog/state_table.h"
#include "platform/scaling.h"
#include "platform/win32/win_text.h"
#include "resources/resource_ids.h"
#include "ui/clock_text.h"
#include "ui/control_ids.h"
#include "ui/control_layout.h"
#include "ui/control_messages_win32.h"
#include "ui/edit_menu_win32.h"
#include "ui/language_choice.h"
#include "ui/open_job_win32.h"
#include "ui/painting_win32.h"
#include "ui/results_win32.h"
#include "ui/save_job_win32.h"
#include "ui/state_map_link_win32.h"
#include "ui/sheet_controls_win32.h"
#include "ui/sheet_list_win32.h"
#include "ui/tray_icon_win32.h"
#include "ui/window_object_win32.h"

static_assert(PRIMARYLANGID(0xFFFF) == PRIMARY_LANGUAGE_MASK &&
              PRIMARY_LANGUAGE_SPANISH == LANG_SPANISH && PRIMARY_LANGUAGE_FRENCH == LANG_FRENCH);
static_assert(LANGUAGE_ID_SPANISH_SPAIN == MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH) &&
              LANGUAGE_ID_FRENCH_FRANCE == MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH) &&
              LANGUAGE_ID_ENGLISH_US == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));

// The control table is portable and spells the styles as numbers: they must be the real ones.
static_assert(control_style::STATE_COMBO == (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
static_assert(control_style::SEARCH_EDIT == (ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
static_assert(control_style::LIST ==
              (LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
static_assert(control_style::END_ELLIPSIS == SS_ENDELLIPSIS);
static_assert(control_style::CENTER_IMAGE == SS_CENTERIMAGE);
static_assert(control_style::PUSH_BUTTON == (BS_PUSHBUTTON | WS_TABSTOP));
static_assert(control_style::STATUS_EDIT == (ES_MULTILINE | ES_READONLY | WS_TABSTOP));
static_assert(control_style::RIGHT == SS_RIGHT);

namespace {

// What CreateWindowExW hands to WM_NCCREATE: the records the new window refers to.
struct MainWindowParts {
    const InterfaceLook& look;
    LoadedCatalog& catalog;
    MileageSheet& sheet;
};

OwnedFont createUiFont(double scale, int height, int weight) {
    return OwnedFont(CreateFontW(-scaledBy(scale, height), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 CLEARTYPE_QUALITY, 0, L"Segoe UI"));
}

void setThreadLanguage(const LanguageChoice& choice) {
    // One name, ended by two NULs.
    wchar_t names[8] = {};
    for (int i = 0; i < 5 && choice.preferredName[i] != 0; ++i) names[i] = choice.preferredName[i];
    ULONG count = 0;
    SetThreadPreferredUILanguages(MUI_LANGUAGE_NAME, names, &count);
    SetThreadUILanguage(choice.threadLanguageId);
}

void onStateChosen(MainWindow& w) {
    const int32_t row = selectedComboRow(w.stateCombo, STATE_COUNT);
    if (row < 0)
        return;  // nothing selected
    w.catalog.stateIndex = row;
    reloadCatalog(w);
    followStateMap(w);
}

void onCommand(MainWindow& w, WPARAM wParam) {
    const uint16_t id = LOWORD(wParam);
    const uint16_t code = HIWORD(wParam);
    switch (id) {
        case ID_STATE_COMBO:
            if (code == CBN_SELCHANGE)
                onStateChosen(w);
            break;
        case ID_SEARCH_EDIT:
            if (code == EN_CHANGE && w.results.resultList) {
                refreshResults(w);
                followStateMap(w);
            }
            break;
        case ID_RESULT_LIST:
            if (code == LBN_SELCHANGE) {
                updateCandidate(w);
                followStateMap(w);
            }
            if (code == LBN_DBLCLK)
                addCandidateToSheet(w);
            break;
        case ID_ADD_BUTTON:
            if (code == BN_CLICKED)
                addCandidateToSheet(w);
            break;
        case ID_SHEET_LIST:
            if (code == LBN_SELCHANGE)
                refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
            break;
        case ID_REMOVE_BUTTON:
            if (code == BN_CLICKED) {
                removeSelectedRow(w.sheetPanel, w.sheet, w.saving);
                followStateMapSheet(w);
            }
            break;
        case ID_SAVE_BUTTON:
            if (code == BN_CLICKED)
                startSaveJob(w);
            break;
        case IDCANCEL:
            stopHangingOpen(w);  // Escape
            break;
        default:
            break;  // among them IDOK from Enter
    }
}

LRESULT colourStatic(const InterfaceLook& look, HDC dc) {
    SetBkColor(dc, BACKGROUND_COLOUR);
    SetTextColor(dc, STATIC_TEXT_COLOUR);
    return reinterpret_cast<LRESULT>(look.backgroundBrush.get());
}

// The multi-line status box keeps Tab for itself and, like in a dialog, asks its parent to
// move the focus on; without this the focus would stay in the box for good.
void moveFocus(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
    if (target)
        SetFocus(target);
}

void onDestroy(MainWindow& w) {
    trayIcon(w, NIM_DELETE);
    KillTimer(w.window, CLOCK_TIMER_ID);
    KillTimer(w.window, OPEN_STOP_HINT_TIMER_ID);
    PostQuitMessage(0);
}

HFONT fontOf(const InterfaceLook& look, ControlFont font) {
    switch (font) {
        case ControlFont::Label:
            return look.labelFont.get();
        case ControlFont::Total:
            return look.totalFont.get();
        default:
            return look.bodyFont.get();
    }
}

void fillStateCombo(HWND combo) {
    // Redraw off while the rows go in, or the box updates itself for each of them (about a
    // millisecond of the start under Wine). The window is not shown yet: its first paint
    // draws the box filled.
    setRedraw(combo, false);
    for (int i = 0; i < STATE_COUNT; ++i) addComboRow(combo, stateComboText(i));
    selectComboRow(combo, 0);
    setRedraw(combo, true);
}

// The WM_CREATE handler: the seventeen controls, the clock timer, the first catalog load,
// the sheet's controls and the notification-area icon.
void createControls(MainWindow& w) {
    const InterfaceLook& look = w.look;
    for (const ControlRow& row : MAIN_CONTROLS) {
        const WideString text = row.textKind == ControlText::Clock
                                    ? clockText()
                                    : WideString(pick(row.text, look.language));
        if (row.sectionLabel) {
            createLabel(look, w.window, winText(text), row.x, row.y, row.width);
            continue;
        }
        HWND control = createChild(look, w.window, winText(row.className), winText(text), row.style,
                                   row.id, row.x, row.y, row.width, row.height);
        if (row.font != ControlFont::Body)
            setControlFont(control, fontOf(look, row.font));
        if (HWND* field = controlHandle(w, row.id))
            *field = control;
        if (row.id == ID_STATE_COMBO)
            fillStateCombo(control);
        // Typing and pasting stop there; every edit compares the whole text with every name.
        if (row.id == ID_SEARCH_EDIT)
            setEditTextLimit(control, SEARCH_TEXT_LIMIT);
    }
    installSheetListCommands(w);
    DragAcceptFiles(w.window, TRUE);
    SetTimer(w.window, CLOCK_TIMER_ID, CLOCK_INTERVAL_MS, nullptr);
    reloadCatalog(w);
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    w.trayIconPresent = trayIcon(w, NIM_ADD);
}

// The window's object is made from the parts its creator handed over and deleted with it.
LRESULT onNonClientCreate(HWND window, WPARAM wParam, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const auto* parts = static_cast<const MainWindowParts*>(create->lpCreateParams);
    if (!keepWindowObject<MainWindow>(window, [&] {
            return std::make_unique<MainWindow>(parts->look, parts->catalog, parts->sheet);
        }))
        return FALSE;
    return DefWindowProcW(window, WM_NCCREATE, wParam, lParam);
}

LRESULT handleMessage(MainWindow& w, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = w.window;
    if (w.look.taskbarCreatedMessage != 0 && message == w.look.taskbarCreatedMessage) {
        onTaskbarCreated(w);
        return 0;
    }
    switch (message) {
        case WM_CREATE:
            createControls(w);
            installPreviewTip(w);
            return 0;
        case WM_DESTROY:
            onDestroy(w);
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED && onMinimise(w))
                return 0;
            break;
        case WM_PAINT:
            paintMainWindow(w);
            return 0;
        case WM_CLOSE:
            onCloseRequest(w);
            return 0;
        case WM_SHOWWINDOW:
            onShownOrHidden(w, wParam != 0);
            break;
        case WM_WINDOWPOSCHANGED: {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
            onShownOrHidden(w, (position->flags & SWP_SHOWWINDOW) != 0 ||
                                   ((position->flags & SWP_HIDEWINDOW) == 0 &&
                                    IsWindowVisible(window) != FALSE));
            break;  // on to the default: it sends WM_SIZE and WM_MOVE
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            if (w.previewTip)
                relayToolTipMouse(w.previewTip, window, message, wParam, lParam);
            break;
        case WM_LBUTTONDOWN:
            if (w.previewTip)
                relayToolTipMouse(w.previewTip, window, message, wParam, lParam);
            if (onPreviewPanel(w.look, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
                openStateMap(w);
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT &&
                cursorOnPreviewPanel(w)) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_TIMER:
            if (wParam == OPEN_STOP_HINT_TIMER_ID)
                onOpenStopHintTimer(w);
            else
                refreshClockLine(w.clockLabel);
            return 0;
        case WM_SETTINGCHANGE:
        case WM_TIMECHANGE:
            refreshClockLine(w.clockLabel);
            return 0;
        case WM_COMMAND:
            onCommand(w, wParam);
            return 0;
        case WM_CTLCOLORSTATIC:
            return colourStatic(w.look, reinterpret_cast<HDC>(wParam));
        case WM_NEXTDLGCTL:
            moveFocus(window, wParam, lParam);
            return 0;
        case WM_APP_TRAY:
            onTrayEvent(w, wParam, lParam);
            return 0;
        case WM_APP_SAVE_DONE:
            return onSaveDone(w, lParam);
        case WM_APP_OPEN_DONE:
            return onOpenDone(w, lParam);
        case WM_DROPFILES:
            onFilesDropped(w, reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_COPYDATA:
            return onCopyData(w, lParam);
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void prepareProcess(InterfaceLook& look, HINSTANCE instance) {
    look.instance = instance;
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    look.dpiScale = GetDpiForSystem() / 96.0;

    const LanguageChoice choice = chooseLanguage(GetUserDefaultUILanguage());
    look.language = choice.language;
    setThreadLanguage(choice);

    look.appIcon = LoadIconW(instance, MAKEINTRESOURCEW(ICON_RESOURCE_ID));
    look.backgroundBrush = OwnedBrush(CreateSolidBrush(BACKGROUND_COLOUR));
    look.bodyFont = createUiFont(look.dpiScale, 16, FW_NORMAL);
    look.labelFont = createUiFont(look.dpiScale, 16, FW_SEMIBOLD);
    look.titleFont = createUiFont(look.dpiScale, 36, FW_SEMIBOLD);
    look.totalFont = createUiFont(look.dpiScale, 32, FW_SEMIBOLD);
    look.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

HWND createMainWindow(const InterfaceLook& look, LoadedCatalog& catalog, MileageSheet& sheet) {
    WNDCLASSW windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = look.instance;
    windowClass.hIcon = look.appIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = look.backgroundBrush.get();
    windowClass.lpszClassName = MAIN_WINDOW_CLASS;
    // Refused when the class is there already: a window made before registered it with the
    // same look.
    RegisterClassW(&windowClass);

    RECT outer = {0, 0, scaled(look, MAIN_CLIENT_WIDTH), scaled(look, MAIN_CLIENT_HEIGHT)};
    AdjustWindowRectExForDpi(&outer, MAIN_WINDOW_STYLE, FALSE, 0, GetDpiForSystem());
    MainWindowParts parts{look, catalog, sheet};
    return CreateWindowExW(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE, MAIN_WINDOW_STYLE,
                           CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                           outer.bottom - outer.top, nullptr, nullptr, look.instance, &parts);
}

void runMessageLoop(HWND mainWindow) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (takeMapShortcut(message, mainWindow))
            continue;
        if (IsDialogMessageW(mainWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        return onNonClientCreate(window, wParam, lParam);
    MainWindow* state = mainWindowOf(window);
    if (message == WM_NCDESTROY) {
        dropWindowObject<MainWindow>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Before WM_NCCREATE (WM_GETMINMAXINFO) there is no object yet.
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);
    return handleMessage(*state, message, wParam, lParam);
}

HWND createChild(const InterfaceLook& look, HWND parent, const wchar_t* className,
                 const wchar_t* text, DWORD style, int id, int x, int y, int width, int height) {
    // Each number is scaled on its own, so the right edge is scaled(x) + scaled(width).
    HWND child =
        CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, scaled(look, x),
                        scaled(look, y), scaled(look, width), scaled(look, height), parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), look.instance, nullptr);
    setControlFont(child, look.bodyFont.get());
    if (child && std::wcscmp(className, L"EDIT") == 0)
        installEditMenu(child, look.language);
    return child;
}

void createLabel(const InterfaceLook& look, HWND parent, const wchar_t* text, int x, int y,
                 int width) {
    HWND label = createChild(look, parent, L"STATIC", text, 0, 0, x, y, width, LABEL_HEIGHT);
    setControlFont(label, look.labelFont.get());
}

void refreshClockLine(HWND clockLabel) {
    SetWindowTextW(clockLabel, winText(clockText()));
}

namespace {
uint64_t ticksOf(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<uint64_t>(file.dwHighDateTime) << 32 | file.dwLowDateTime;
}
}  // namespace

WideString clockText() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    ClockReading reading = emptyClockReading();
    reading.hour = local.wHour;
    reading.minute = local.wMinute;
    reading.formatted = GetTimeFormatEx(nullptr, TIME_NOSECONDS, &local, nullptr,
                                        winText(reading.timeBuffer.data()),
                                        static_cast<int>(CLOCK_TIME_BUFFER_LENGTH)) != 0;
    wchar_t setting[4] = {};
    GetLocaleInfoEx(nullptr, LOCALE_ITIME, setting, 4);
    reading.twelveHourSetting = static_cast<char16_t>(setting[0]);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    reading.localTicks = ticksOf(local);
    reading.utcTicks = ticksOf(utc);
    return composeClockText(reading);
}
