// The standard Open dialog for a saved sheet: Documents first, GPX files only.
#include "gpx/open_dialog_win32.h"

#include <windows.h>

#include <commdlg.h>

#include "gpx/open_job_win32.h"
#include "platform/localized_text.h"
#include "platform/platform.h"
#include "platform/win32/win_text.h"
#include "shell/app_state_win32.h"
#include "shell/file_handover_win32.h"

namespace {

// Pairs of a description and a pattern, each ended by NUL, the list by a second NUL.
constexpr LocalizedText GPX_FILTER = {
    u"GPX files (*.gpx)\0*.gpx\0",
    u"Archivos GPX (*.gpx)\0*.gpx\0",
    u"Fichiers GPX (*.gpx)\0*.gpx\0",
};

}  // namespace

void openSavedSheetDialog() {
    WideString documents;
    platform::documentsFolder(documents);
    WideString path(HANDED_PATH_MAX + 1, u'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = appState.mainWindow;
    dialog.lpstrFilter = winText(pick(GPX_FILTER, appState.uiLanguage));
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = winText(path.data());
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = documents.empty() ? nullptr : winText(documents);
    dialog.lpstrDefExt = L"gpx";
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog))
        return;  // cancelled
    path.resize(path.find(u'\0'));
    queueSheetOpen(path);
}
