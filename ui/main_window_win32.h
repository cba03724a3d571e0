#pragma once
// The main window: its class, title and style, the single-instance name, and its procedure.
#include <windows.h>

constexpr wchar_t MAIN_WINDOW_CLASS[] = L"Wayledger.Main";
constexpr wchar_t MAIN_WINDOW_TITLE[] = L"Wayledger";
constexpr wchar_t SINGLE_INSTANCE_MUTEX[] = L"Local\\Wayledger.Desktop.1";
constexpr DWORD MAIN_WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Messages and control notifications to the operations they start.
LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
