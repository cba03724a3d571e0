#pragma once

// The current state's catalog into the application state, and the result list refreshed.

// Loads the catalog of the chosen state (`appState.stateIndex`) in the interface language,
// shows the failure text when that fails, and refreshes the results.
void reloadCatalog();
