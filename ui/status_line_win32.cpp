#include "shell/status_line_win32.h"

#include <windows.h>

#include "platform/win32/win_text.h"
#include "shell/app_state_win32.h"

void showStatus(const LocalizedText& text) {
    SetWindowTextW(appState.statusText, winText(pick(text, appState.uiLanguage)));
}

void showStatus(const WideString& text) {
    SetWindowTextW(appState.statusText, winText(text));
}
