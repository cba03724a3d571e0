#pragma once
// A recorded drive as the state map shows it: its own line, its points as recorded once the
// noise is taken out, and the parts of sections it was matched to, each as the points of its
// section it covers. Drawn together, a wrong match shows at once: the matched part lies off
// the drive's line, or the line runs on where no part is lit. Only a record: its users need
// nothing of the map's plane.
#include <cstdint>
#include <vector>

// A point in whole microdegrees, longitude -180..180, as the recording and the catalog give it.
struct DrivePoint {
    int32_t longitude = 0;
    int32_t latitude = 0;
};

// One drive opened in this run. Made once when its rows are taken and never changed after, so
// that the main window and the map share it.
struct MapDrive {
    std::vector<DrivePoint> line;                  // in driving order
    std::vector<std::vector<DrivePoint>> matched;  // in driving order, each in driving order
};
