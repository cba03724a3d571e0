// The main window: start-up of the process and the window, the procedure that turns messages
// and control notifications into the operations they start, the child controls made once in
// WM_CREATE, the status line and the clock line.
#include "ui/main_window_win32.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>

#include "catalog/state_table.h"
#include "platform/win32/win_text.h"
#include "resources/resource_ids.h"
#include "ui/app_state_win32.h"
#include "ui/results_win32.h"
#include "ui/clock_text.h"
#include "ui/painting_win32.h"
#include "ui/control_ids.h"
#include "ui/control_layout.h"
#include "ui/control_messages_win32.h"
#include "ui/edit_menu_win32.h"
#include "ui/open_job_win32.h"
#include "ui/language_choice.h"
#include "ui/save_job_win32.h"
#include "ui/sheet_list_win32.h"
#include "ui/tray_icon_win32.h"

static_assert(PRIMARYLANGID(0xFFFF) == PRIMARY_LANGUAGE_MASK &&
              PRIMARY_LANGUAGE_SPANISH == LANG_SPANISH && PRIMARY_LANGUAGE_FRENCH == LANG_FRENCH);
static_assert(LANGUAGE_ID_SPANISH_SPAIN == MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH) &&
              LANGUAGE_ID_FRENCH_FRANCE == MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH) &&
              LANGUAGE_ID_ENGLISH_US == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));

namespace {

OwnedFont createUiFont(int height, int weight) {
    return OwnedFont(CreateFontW(-scaled(height), 0, 0, 0, weight, FALSE, FALSE, FALSE,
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

}  // namespace

void prepareProcess(HINSTANCE instance) {
    appState.instance = instance;
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    appState.dpiScale = GetDpiForSystem() / 96.0;

    const LanguageChoice choice = chooseLanguage(GetUserDefaultUILanguage());
    appState.uiLanguage = choice.language;
    setThreadLanguage(choice);

    appState.appIcon = LoadIconW(instance, MAKEINTRESOURCEW(ICON_RESOURCE_ID));
    appState.backgroundBrush = OwnedBrush(CreateSolidBrush(BACKGROUND_COLOUR));
    appState.bodyFont = createUiFont(16, FW_NORMAL);
    appState.labelFont = createUiFont(16, FW_SEMIBOLD);
    appState.titleFont = createUiFont(36, FW_SEMIBOLD);
    appState.totalFont = createUiFont(32, FW_SEMIBOLD);

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
}

HWND createMainWindow() {
    appState.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

    WNDCLASSW windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = appState.instance;
    windowClass.hIcon = appState.appIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = appState.backgroundBrush.get();
    windowClass.lpszClassName = MAIN_WINDOW_CLASS;
    RegisterClassW(&windowClass);

    RECT outer = {0, 0, scaled(MAIN_CLIENT_WIDTH), scaled(MAIN_CLIENT_HEIGHT)};
    AdjustWindowRectExForDpi(&outer, MAIN_WINDOW_STYLE, FALSE, 0, GetDpiForSystem());
    return CreateWindowExW(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE, MAIN_WINDOW_STYLE,
                           CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                           outer.bottom - outer.top, nullptr, nullptr, appState.instance, nullptr);
}

void runMessageLoop(HWND mainWindow) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(mainWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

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
        default:
            break;  // among them IDOK and IDCANCEL from Enter and Escape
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
        case WM_SETTINGCHANGE:
        case WM_TIMECHANGE:
        case WM_TIMER:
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

HFONT fontOf(ControlFont font) {
    switch (font) {
        case ControlFont::Label:
            return appState.labelFont.get();
        case ControlFont::Total:
            return appState.totalFont.get();
        default:
            return appState.bodyFont.get();
    }
}

void fillStateCombo() {
    // Redraw off while the rows go in, or the box updates itself for each of them (about a
    // millisecond of the start under Wine). The window is not shown yet: its first paint
    // draws the box filled.
    setRedraw(appState.stateCombo, false);
    for (int i = 0; i < STATE_COUNT; ++i) addComboRow(appState.stateCombo, stateComboText(i));
    selectComboRow(appState.stateCombo, 0);
    setRedraw(appState.stateCombo, true);
}

}  // namespace

HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 int x, int y, int width, int height) {
    // Each number is scaled on its own, so the right edge is scaled(x) + scaled(width).
    HWND child = CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, scaled(x),
                                 scaled(y), scaled(width), scaled(height), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 appState.instance, nullptr);
    setControlFont(child, appState.bodyFont.get());
    if (child && std::wcscmp(className, L"EDIT") == 0)
        SetWindowSubclass(child, editSubclassProc, EDIT_SUBCLASS_ID, 0);
    return child;
}

void createLabel(const wchar_t* text, int x, int y, int width) {
    HWND label = createChild(appState.mainWindow, L"STATIC", text, 0, 0, x, y, width, LABEL_HEIGHT);
    setControlFont(label, appState.labelFont.get());
}

void createControls(HWND window) {
    appState.mainWindow = window;
    for (const ControlRow& row : MAIN_CONTROLS) {
        const WideString text = row.textKind == ControlText::Clock
                                    ? clockText()
                                    : WideString(pick(row.text, appState.uiLanguage));
        if (row.sectionLabel) {
            createLabel(winText(text), row.x, row.y, row.width);
            continue;
        }
        HWND control = createChild(window, winText(row.className), winText(text), row.style, row.id,
                                   row.x, row.y, row.width, row.height);
        if (row.font != ControlFont::Body)
            setControlFont(control, fontOf(row.font));
        if (HWND* field = controlHandle(appState, row.id))
            *field = control;
        if (row.id == ID_STATE_COMBO)
            fillStateCombo();
        // Typing and pasting stop there; every edit compares the whole text with every name.
        if (row.id == ID_SEARCH_EDIT)
            setEditTextLimit(control, SEARCH_TEXT_LIMIT);
    }
    installSheetListCommands(appState.sheetList);
    DragAcceptFiles(window, TRUE);
    SetTimer(window, CLOCK_TIMER_ID, CLOCK_INTERVAL_MS, nullptr);
    reloadCatalog();
    refreshSheetControls();
    appState.trayIconPresent = trayIcon(window, NIM_ADD);
}

void refreshClockLine() {
    SetWindowTextW(appState.clockLabel, winText(clockText()));
}

void showStatus(const LocalizedText& text) {
    SetWindowTextW(appState.statusText, winText(pick(text, appState.uiLanguage)));
}

void showStatus(const WideString& text) {
    SetWindowTextW(appState.statusText, winText(text));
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
