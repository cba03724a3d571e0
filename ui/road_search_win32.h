#pragma once
// The result list, rebuilt from the search text and the current state's catalog.

// Lists every section of the catalog whose name contains the search text, selects the first
// row and makes it the candidate.
void refreshResults();
