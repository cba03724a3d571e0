#pragma once
// The main window: process set-up, its class and creation, its procedure, its controls.
#ifdef _WIN32
#include <windows.h>

constexpr wchar_t MAIN_WINDOW_CLASS[] = L"Wayledger.Main";
constexpr wchar_t MAIN_WINDOW_TITLE[] = L"Wayledger";
constexpr wchar_t SINGLE_INSTANCE_MUTEX[] = L"Local\\Wayledger.Desktop.1";
constexpr DWORD MAIN_WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr COLORREF BACKGROUND_COLOUR = RGB(247, 246, 240);
constexpr COLORREF STATIC_TEXT_COLOUR = RGB(21, 55, 58);

// Everything start-up needs before the single-instance check: search path, DPI awareness,
// scale, interface language, icon, brush, fonts, common controls.
void prepareProcess(HINSTANCE instance);

// Registers "TaskbarCreated" and the window class, then creates the hidden main window with
// its controls; null when it can't be created.
HWND createMainWindow();

// Pumps messages, with dialog-style keyboard navigation, until WM_QUIT or an error.
void runMessageLoop(HWND mainWindow);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The WM_CREATE handler: the seventeen controls, the clock timer, the first catalog load,
// the sheet's controls and the notification-area icon.
void createControls(HWND window);

// A child control at a 96-dpi rectangle, with the body font; edit controls get the edit
// menu and character filter.
HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 int x, int y, int width, int height);

// A section label of the main window, 23 units high, in the label font.
void createLabel(const wchar_t* text, int x, int y, int width);

// Puts a fresh clock text into the clock line.
void refreshClockLine();
#endif
