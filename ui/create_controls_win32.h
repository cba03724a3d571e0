#pragma once
// The main window's child controls, made once while the window handles WM_CREATE.
#include <windows.h>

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
