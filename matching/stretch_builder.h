#pragma once
// The stretches of sections and the recorded parts that the match's chosen path walks through,
// in driving order: a stretch goes on while the path stays on one section in one direction,
// and turns back into a stretch of its own once the drive has gone back along the section
// (a U-turn is two stretches, not a loop).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drive/recorded_point.h"
#include "matching/drive_match.h"
#include "matching/road_networks.h"

// A stretch turns back (a U-turn) once the drive has gone this far back along the section.
constexpr double TURN_BACK_METRES = 40.0;

// The stretch being built while the chosen path is walked.
struct OpenStretch {
    int stateIndex = 0;
    uint32_t section = 0;
    double startAlong = 0, lowAlong = 0, highAlong = 0;
    int direction = 0;  // +1 forward, -1 back, 0 not yet known
    size_t firstPoint = 0;
    double lastAlong = 0;
    size_t lastPoint = 0;
    // Where the fix at firstPoint lies: a stretch entered from another section starts at the
    // junction, which the drive passed before that fix.
    double firstFixAlong = 0;
    // The fix that went farthest in the stretch's direction, the one before it and the first
    // one after it.
    size_t farthestPoint = 0;
    bool hasBefore = false;
    double beforeAlong = 0;
    size_t beforePoint = 0;
    bool hasAfter = false;
    double afterAlong = 0;
    size_t afterPoint = 0;
    double endAlong() const {
        return direction > 0 ? highAlong : direction < 0 ? lowAlong : lastAlong;
    }
};

class PieceBuilder {
  public:
    PieceBuilder(const RoadNetworks& networks, std::span<const RecordedPoint> points)
        : networks_(networks), points_(points) {}

    // The path is at `along` metres of `section` at recorded point `point`.
    void onRoad(int stateIndex, uint32_t section, double along, size_t point);

    // The drive leaves the roads after `point` (or jumps a gap from it): a recorded part starts
    // there.
    void offRoad(size_t point);

    // Ends what is open at the last point.
    std::vector<DrivePiece> finish();

  private:
    double turnAlong(const OpenStretch& s) const;
    void closeStretch(double endAlong, size_t point);
    void closeRecorded(size_t point);
    void addRecorded(size_t first, size_t last);

    const RoadNetworks& networks_;
    std::span<const RecordedPoint> points_;
    std::optional<OpenStretch> open_;
    std::optional<size_t> recordedFrom_;
    std::vector<DrivePiece> pieces_;
};
