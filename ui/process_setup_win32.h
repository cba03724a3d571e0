#pragma once
// Start-up of the process and the main window: everything before and around the message loop.
#include <windows.h>

// Everything start-up needs before the single-instance check: search path, DPI awareness,
// scale, interface language, icon, brush, fonts, common controls.
void prepareProcess(HINSTANCE instance);

// Registers "TaskbarCreated" and the window class, then creates the hidden main window with
// its controls; null when it can't be created.
HWND createMainWindow();

// Pumps messages, with dialog-style keyboard navigation, until WM_QUIT or an error.
void runMessageLoop(HWND mainWindow);
