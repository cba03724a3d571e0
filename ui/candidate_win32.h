#pragma once
// The selected result as the candidate: decoded, measured, labelled and previewed.

// Takes the result list's selection as the candidate (none when nothing valid is selected),
// shows its label and length, enables "Add section" for a length above zero and invalidates
// the preview panel.
void updateCandidate();
