#pragma once
// The standard Open dialog for a saved sheet.

// The Open dialog in Documents, filtered to GPX files; queues the chosen file.
void openSavedSheetDialog();
