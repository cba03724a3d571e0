#pragma once
// A sheet saved as a GPX file in Documents under a free timestamped name, through a
// ".partial" file that is renamed only once it is complete.
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

// Writes the rows as a GPX file in Documents; the full path, or empty on any failure.
WideString saveSheetToDocuments(const MileageSheet& rows);
