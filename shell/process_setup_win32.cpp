// Start-up of the process and the main window: everything before the message loop.
#include "shell/process_setup_win32.h"

#include <windows.h>
#include <commctrl.h>

#include "paint/colours_win32.h"
#include "resources/resource_ids.h"
#include "shell/app_state_win32.h"
#include "shell/control_layout.h"
#include "shell/language_choice.h"
#include "shell/main_window_win32.h"
#include "shell/state_map_link_win32.h"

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
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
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
        if (takeMapShortcut(message))
            continue;
        if (IsDialogMessageW(mainWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
