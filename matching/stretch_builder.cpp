#include "matching/stretch_builder.h"

#include <algorithm>

#include "sheet/section_stretch.h"

void PieceBuilder::onRoad(int stateIndex, uint32_t section, double along, size_t point) {
    if (open_ && (open_->stateIndex != stateIndex || open_->section != section))
        closeStretch(open_->endAlong(), point);
    if (!open_) {
        closeRecorded(point);
        open_ = OpenStretch{stateIndex, section, along, along, along, 0, point, along};
        return;
    }
    OpenStretch& s = *open_;
    s.lastAlong = along;
    if (s.direction == 0) {
        s.lowAlong = std::min(s.lowAlong, along);
        s.highAlong = std::max(s.highAlong, along);
        if (s.highAlong - s.startAlong > TURN_BACK_METRES)
            s.direction = 1;
        else if (s.startAlong - s.lowAlong > TURN_BACK_METRES)
            s.direction = -1;
    } else if (s.direction > 0) {
        if (along < s.highAlong - TURN_BACK_METRES) {
            const double turn = s.highAlong;
            closeStretch(turn, point);
            open_ = OpenStretch{stateIndex, section, turn, along, turn, -1, point, along};
        } else {
            s.highAlong = std::max(s.highAlong, along);
        }
    } else {
        if (along > s.lowAlong + TURN_BACK_METRES) {
            const double turn = s.lowAlong;
            closeStretch(turn, point);
            open_ = OpenStretch{stateIndex, section, turn, turn, along, 1, point, along};
        } else {
            s.lowAlong = std::min(s.lowAlong, along);
        }
    }
}

// The drive leaves the roads after `point` (or jumps a gap from it): a recorded part starts
// there.
void PieceBuilder::offRoad(size_t point) {
    if (open_)
        closeStretch(open_->endAlong(), point);
    if (!recordedFrom_)
        recordedFrom_ = point;
}

// Ends what is open at the last point.
std::vector<DrivePiece> PieceBuilder::finish() {
    const size_t last = points_.empty() ? 0 : points_.size() - 1;
    if (open_)
        closeStretch(open_->endAlong(), last);
    if (recordedFrom_ && *recordedFrom_ < last)
        addRecorded(*recordedFrom_, last);
    recordedFrom_.reset();
    return std::move(pieces_);
}

void PieceBuilder::closeStretch(double endAlong, size_t point) {
    const OpenStretch s = *open_;
    open_.reset();
    const NetworkSection& section = networks_.network(s.stateIndex).sections[s.section];
    const std::vector<double>& mileAt = section.measure.mileAt;
    auto nearestPoint = [&](double along) {
        const double mile = along / METRES_PER_MILE;
        auto it = std::lower_bound(mileAt.begin(), mileAt.end(), mile);
        if (it == mileAt.end())
            return static_cast<uint32_t>(mileAt.size() - 1);
        if (it != mileAt.begin() && mile - *(it - 1) < *it - mile)
            --it;
        return static_cast<uint32_t>(it - mileAt.begin());
    };
    const uint32_t a = nearestPoint(s.startAlong), b = nearestPoint(endAlong);
    const std::optional<SectionStretch> stretch = stretchBetween(section.measure, a, b);
    if (!stretch)
        return;
    DrivePiece piece;
    piece.matched = true;
    piece.stretch.stateIndex = s.stateIndex;
    piece.stretch.sectionIndex = s.section;
    piece.stretch.stretch = *stretch;
    piece.stretch.miles = stretchLengthMiles(section.measure, stretch->first, stretch->last);
    piece.stretch.forward = b > a;
    piece.firstPoint = s.firstPoint;
    piece.lastPoint = point;
    pieces_.push_back(std::move(piece));
}

void PieceBuilder::closeRecorded(size_t point) {
    if (recordedFrom_ && *recordedFrom_ < point)
        addRecorded(*recordedFrom_, point);
    recordedFrom_.reset();
}

void PieceBuilder::addRecorded(size_t first, size_t last) {
    DrivePiece piece;
    piece.firstPoint = first;
    piece.lastPoint = last;
    piece.recorded.points.assign(points_.begin() + first, points_.begin() + last + 1);
    pieces_.push_back(std::move(piece));
}
