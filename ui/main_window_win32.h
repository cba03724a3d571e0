#pragma once
// The main window: its class, title, style and private messages, the single-instance name,
// the process and window start-up, its procedure, its child controls and clock.
#include <windows.h>

#include <cstdint>

#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"
#include "ui/window_state_win32.h"

constexpr wchar_t MAIN_WINDOW_CLASS[] = L"Wayledger.Main";
constexpr wchar_t MAIN_WINDOW_TITLE[] = L"Wayledger";
constexpr wchar_t SINGLE_INSTANCE_MUTEX[] = L"Local\\Wayledger.Desktop.1";
constexpr DWORD MAIN_WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Messages and control notifications to the operations they start, on the window's object.
LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The notification-area icon's callbacks (from the shell).
constexpr UINT WM_APP_TRAY = WM_APP + 3;
// Posted by the save thread; lParam owns a heap SaveOutcome (the saved path, or the step and
// the system's code of a failure), null when not even that could be made.
constexpr UINT WM_APP_SAVE_DONE = WM_APP + 4;
// Posted by the open thread; lParam owns the job with the file's result.
constexpr UINT WM_APP_OPEN_DONE = WM_APP + 5;

// Refreshes the clock line every CLOCK_INTERVAL_MS.
constexpr uintptr_t CLOCK_TIMER_ID = 1;
// Fires when an open has run OPEN_STOP_HINT_DELAY_MS, to tell how to stop it (and for a
// recording, again every OPEN_PROGRESS_PERIOD_MS, how far its read is).
constexpr uintptr_t OPEN_STOP_HINT_TIMER_ID = 2;
constexpr UINT OPEN_STOP_HINT_DELAY_MS = 1500;
// After it, a recording's read is told how far it is this often.
constexpr UINT OPEN_PROGRESS_PERIOD_MS = 250;

// Everything start-up needs before the single-instance check, into `look`: search path, DPI
// awareness, scale, interface language, icon, brush, fonts, the "TaskbarCreated" message,
// common controls.
void prepareProcess(InterfaceLook& look, HINSTANCE instance);

// Registers the window class, then creates the hidden main window with its controls and its
// own MainWindow object, which refers to `look`, `catalog` and `sheet`: they must outlive the
// window. Null when it can't be created.
HWND createMainWindow(const InterfaceLook& look, LoadedCatalog& catalog, MileageSheet& sheet);

// Pumps messages, with dialog-style keyboard navigation, until WM_QUIT or an error.
void runMessageLoop(HWND mainWindow);

// A child control at a 96-dpi rectangle, with the body font; edit controls get the edit
// menu and character filter.
HWND createChild(const InterfaceLook& look, HWND parent, const wchar_t* className,
                 const wchar_t* text, DWORD style, int id, int x, int y, int width, int height);

// A section label, 23 units high, in the label font.
void createLabel(const InterfaceLook& look, HWND parent, const wchar_t* text, int x, int y,
                 int width);

// Puts a fresh clock text into the clock line.
void refreshClockLine(HWND clockLabel);

// Reads the clocks and the user's locale anew.
WideString clockText();
