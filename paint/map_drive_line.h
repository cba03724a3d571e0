#pragma once
// The recorded drives on the state map in the plane of the state shown, drawn as its roads are:
// decimated and cut to the view.
#include <cstdint>
#include <memory>
#include <span>

#include "catalog/state_plane.h"
#include "paint/map_drive.h"
#include "paint/map_lines.h"

// The drives in the plane of one state, ready to be decimated like the sections: one line per
// drive, and one line per matched part of any of them.
struct DriveLines {
    MapLines line;
    MapLines matched;
    bool empty() const { return line.lineCount() == 0; }
};

// The drives of `drives` in `plane` (null entries and drives of fewer than two points are left
// out, and parts of fewer than two points).
DriveLines driveLinesIn(std::span<const std::shared_ptr<const MapDrive>> drives, StatePlane plane);

// Whether a step of a drive's line may cross `box` (the state shown: the step's own box
// overlaps it): the map names the drive's layers in its legend only then.
bool driveLinesTouch(const DriveLines& lines, const PlaneBox& box);
