#pragma once
// A recorded drive as the state map shows it: its own line, its points as recorded once the
// noise is taken out, and the parts of sections it was matched to, each as the points of its
// section it covers. Drawn together, a wrong match shows at once: the matched part lies off
// the drive's line, or the line runs on where no part is lit. A record and how its line is
// thinned: its users need nothing of the map's plane.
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

// A point of a kept line may be left out when it lies this close to the straight step its
// neighbours make: two pixels at the map's closest (about a metre a pixel), inside the drive's
// band, and below what is left of the GPS noise once the line is cleaned. A ten-hour drive's
// 36,000 points keep some 4,700 (37 KB) where a tolerance of half a metre kept 18,000.
constexpr double DRIVE_LINE_TOLERANCE_METRES = 2.0;

// `points` with every point left out that lies within `toleranceMetres` of the line through
// the points kept around it (Douglas and Peucker's way), so that a drive kept for the map for
// the rest of the run holds its shape and not its second-by-second fixes. The first and the
// last point are always kept; no kept point moves.
std::vector<DrivePoint> thinnedDriveLine(const std::vector<DrivePoint>& points,
                                         double toleranceMetres = DRIVE_LINE_TOLERANCE_METRES);
