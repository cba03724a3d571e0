// The program's entry: set-up, one copy per logon session, the main window, the loop.
#include <windows.h>

#include "platform/win32/resource_container.h"
#include "shell/app_state_win32.h"
#include "shell/main_window_win32.h"
#include "shell/process_setup_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    prepareProcess(instance);
    platform::setResourceModule(instance);

    HANDLE mutex = CreateMutexW(nullptr, FALSE, SINGLE_INSTANCE_MUTEX);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        // Another copy runs: bring its window back, even from the notification area.
        if (HWND running = FindWindowW(MAIN_WINDOW_CLASS, nullptr)) {
            ShowWindow(running, SW_RESTORE);
            SetForegroundWindow(running);
        }
        CloseHandle(mutex);
        return 0;
    }

    HWND window = createMainWindow();
    if (!window) {
        if (mutex)
            CloseHandle(mutex);
        return 1;
    }
    ShowWindow(window, SW_SHOW);  // whatever show command the program was given
    runMessageLoop(window);
    if (mutex)
        CloseHandle(mutex);
    return 0;
}
