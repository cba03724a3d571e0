// Files handed to the window to open: dropped on it, named on the command line, or passed on
// by a second start in a WM_COPYDATA message.
#include "shell/file_handover_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "gpx/open_job_win32.h"
#include "shell/handover_text.h"
#include "shell/main_window_win32.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"

namespace {

WideString fullPath(const wchar_t* path) {
    const DWORD length = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (length == 0)
        return WideString(reinterpret_cast<const char16_t*>(path));
    WideString full(length, u'\0');
    const DWORD written = GetFullPathNameW(path, length, winText(full.data()), nullptr);
    full.resize(written < length ? written : 0);
    return full;
}

}  // namespace

void onFilesDropped(HDROP drop) {
    const DropScope scope(drop);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        WideString path(length + 1, u'\0');
        DragQueryFileW(drop, i, winText(path.data()), length + 1);
        path.resize(length);
        queueSheetOpen(path);
    }
}

LRESULT onCopyData(LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != COPYDATA_OPEN_SHEET || !data->lpData ||
        data->cbData % sizeof(char16_t) != 0 || data->cbData == 0 ||
        data->cbData > HANDED_PATH_MAX * sizeof(char16_t))
        return FALSE;
    // The sender's text, up to its first NUL if it has one.
    const WideView text(static_cast<const char16_t*>(data->lpData),
                        data->cbData / sizeof(char16_t));
    queueSheetOpen(WideString(text.substr(0, text.find(u'\0'))));
    return TRUE;
}

bool handOverPath(HWND running, const WideString& path) {
    if (path.empty() || path.size() > HANDED_PATH_MAX)
        return false;
    COPYDATASTRUCT data{};
    data.dwData = COPYDATA_OPEN_SHEET;
    data.cbData = static_cast<DWORD>(path.size() * sizeof(char16_t));
    data.lpData = const_cast<char16_t*>(path.data());
    DWORD_PTR answer = 0;
    // A window that hangs is not waited for long.
    return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, 10000, &answer) != 0 &&
           answer == TRUE;
}

OwnedHandle windowReadyEvent() {
    return OwnedHandle(CreateEventW(nullptr, TRUE, FALSE, WINDOW_READY_EVENT));
}

bool handOverToRunningCopy(UiLanguage language, HANDLE windowReady,
                           const std::vector<WideString>& paths) {
    if (windowReady)
        WaitForSingleObject(windowReady, WINDOW_READY_WAIT_MS);
    HWND running = FindWindowW(MAIN_WINDOW_CLASS, nullptr);
    std::vector<WideString> notTaken;
    for (const WideString& path : paths)
        if (!running || !handOverPath(running, path))
            notTaken.push_back(path);
    if (running) {
        // Posted, not sent: a copy busy with a long open must not hold this one up.
        ShowWindowAsync(running, SW_RESTORE);
        SetForegroundWindow(running);
    }
    if (notTaken.empty())
        return true;
    MessageBoxW(nullptr, winText(handOverFailedText(language, notTaken)), MAIN_WINDOW_TITLE,
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    return false;
}

std::vector<WideString> commandLinePaths() {
    int count = 0;
    const LocalMemory<wchar_t**> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<WideString> paths;
    for (int i = 1; arguments.pointer && i < count; ++i)
        paths.push_back(fullPath(arguments.pointer[i]));
    return paths;
}
