// The program's entry: set-up, one copy per logon session, the main window, the loop.
#include <windows.h>

#include "ui/open_job_win32.h"
#include "platform/win32/resource_container.h"
#include "platform/win32/scope_objects.h"
#include "ui/main_window_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // What the window shows and refers to lives here, until the loop has ended.
    InterfaceLook look;
    LoadedCatalog catalog;
    MileageSheet sheet;
    prepareProcess(look, instance);
    platform::setResourceModule(instance);

    const std::vector<WideString> paths = commandLinePaths();
    // Held until the process ends, on every path out of here.
    const OwnedHandle mutex(CreateMutexW(nullptr, FALSE, SINGLE_INSTANCE_MUTEX));
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        // Another copy runs: it opens the files, and its window comes back, even from the
        // notification area.
        if (HWND running = FindWindowW(MAIN_WINDOW_CLASS, nullptr)) {
            for (const WideString& path : paths) handOverPath(running, path);
            ShowWindow(running, SW_RESTORE);
            SetForegroundWindow(running);
        }
        return 0;
    }

    HWND window = createMainWindow(look, catalog, sheet);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOW);  // whatever show command the program was given
    if (MainWindow* state = mainWindowOf(window))
        for (const WideString& path : paths) queueSheetOpen(*state, path);
    runMessageLoop(window);
    return 0;
}
