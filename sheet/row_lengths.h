#pragma once
// The lengths of many sheet rows at once, each by routeLengthMiles (the same bits as one
// measured alone), spread over the processors the process may use.
#include "sheet/mileage_sheet.h"

// Sets every row's miles from its section's points; a stretch row's from its own points,
// with its miles along the section.
void measureRows(MileageSheet& rows);
