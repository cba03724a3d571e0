#include "ui/status_line_win32.h"

#include <windows.h>

#include "platform/win32/win_text.h"

void showStatus(const StatusLine& status, TextId text) {
    SetWindowTextW(status.edit, winText(pick(text, status.look.language)));
}

void showStatus(const StatusLine& status, const WideString& text) {
    SetWindowTextW(status.edit, winText(text));
}

bool statusShows(const StatusLine& status, TextId text) {
    const int length = GetWindowTextLengthW(status.edit);
    if (length <= 0)
        return false;
    WideString shown(static_cast<size_t>(length) + 1, u'\0');
    shown.resize(
        static_cast<size_t>(GetWindowTextW(status.edit, winText(shown.data()), length + 1)));
    return shown == pick(text, status.look.language);
}
