#pragma once
// A recorded drive matched to the catalog's sections: a hidden Markov model over positions on
// the sections near each point (emission by the distance to the section, transition by how far
// the distance along the roads differs from the step between the points), solved with Viterbi.
// The parts of the drive that follow no section stay recorded parts with their own points.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "catalog/state_table.h"
#include "drive/recorded_point.h"
#include "drive/state_lines.h"
#include "matching/road_networks.h"
#include "sheet/section_stretch.h"

// A stretch shorter than this between two of the same section is no row of its own.
constexpr double SHORTEST_ROW_MILES = 0.1;

struct MatchedStretch {
    int stateIndex = 0;
    uint32_t sectionIndex = 0;  // position in the state's catalog
    SectionStretch stretch;     // the section's points first..last and their miles
    bool forward = true;        // driven in the section's stored order
    // Other sections of the state that run over the same line for much of the stretch.
    std::vector<uint32_t> alsoSections;
    // Over points first..last only, as the sheet's row of the stretch measures it.
    double miles = 0.0;
};

// A part of the drive on no catalog road, in one state: the cleaned path of its points, cut at
// the state lines, and its miles as routeLengthMiles measures exactly these points.
struct RecordedPart {
    int stateIndex = OUTSIDE_THE_STATES;
    std::vector<RecordedPoint> points;
    double miles = 0.0;
};

// One row of the matched drive: a stretch of a section or a recorded part.
struct DrivePiece {
    bool matched = false;
    MatchedStretch stretch;
    RecordedPart recorded;
    // The recording's points this piece covers, first..last.
    size_t firstPoint = 0;
    size_t lastPoint = 0;
};

struct DriveMatch {
    std::vector<DrivePiece> pieces;  // in driving order
    std::array<double, STATE_COUNT> milesPerState{};
    double outsideMiles = 0.0;  // recorded parts outside the 51 states
    double matchedMiles = 0.0;
    double totalMiles = 0.0;
    bool stopped = false;  // `keepGoing` said no: the pieces are empty
};

// Matches `points` (in driving order, as recorded) against the networks of every state whose
// roads come near them. The parts on no road are cleaned (drive/drive_cleaning.h) and cut at
// `lines`; without lines a part counts in the state of the stretch before it (or after it), or
// else of the roads nearest it. `keepGoing(done)` is asked now and then with the points done so
// far; false stops the match.
DriveMatch matchDrive(const RoadNetworks& networks, const StateLines* lines,
                      std::span<const RecordedPoint> points,
                      const std::function<bool(size_t)>& keepGoing = nullptr);
