#pragma once
// The mileage report onto the clipboard, as Unicode text in the user's number format.

// Puts the mileage report on the clipboard as Unicode text and says so in the status line;
// does nothing with an empty sheet.
void copyMileageReport();
