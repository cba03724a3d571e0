#include "matching/stretch_builder.h"

#include <algorithm>

#include "sheet/section_stretch.h"

// Where the drive turned back: between the fix that went farthest along the section and the
// first fix after it, or between the one before it and the farthest, whichever leaves the
// other step nearer the stretch's speed. Fixes a minute apart leave most of a mile between
// them unseen: at the stretch's speed the drive covered about that much between the two,
// going on to the turn and coming back from it. A fix that seems to go on only a little
// after a whole minute came back from a turn beyond it. Without times the turn is the
// farthest place seen.
double PieceBuilder::turnAlong(const OpenStretch& s) const {
    const double farthest = s.direction > 0 ? s.highAlong : s.lowAlong;
    const auto seconds = [&](size_t from, size_t to) {
        const int64_t a = points_[from].timeMillis, b = points_[to].timeMillis;
        return a == NO_FIX_TIME || b == NO_FIX_TIME ? 0.0 : (b - a) / 1000.0;
    };
    if (!s.hasAfter || seconds(s.firstPoint, s.farthestPoint) <= 0 ||
        seconds(s.farthestPoint, s.afterPoint) <= 0)
        return farthest;
    // The speed up to the fix before the farthest where there is one, which the step that
    // may have held the turn does not slow.
    const bool before = s.hasBefore && seconds(s.firstPoint, s.beforePoint) > 0 &&
                        seconds(s.beforePoint, s.farthestPoint) > 0;
    const double speed =
        before ? std::abs(s.beforeAlong - s.firstFixAlong) / seconds(s.firstPoint, s.beforePoint)
               : std::abs(farthest - s.firstFixAlong) / seconds(s.firstPoint, s.farthestPoint);
    const double sectionEnd =
        networks_.network(s.stateIndex).sections[s.section].measure.mileAt.back() * METRES_PER_MILE;
    auto turnBetween = [&](double a, double b, double unseen) {
        if (s.direction > 0)
            return std::clamp((a + b + unseen) / 2, farthest, std::max(farthest, sectionEnd));
        return std::clamp((a + b - unseen) / 2, std::min(0.0, farthest), farthest);
    };
    const double afterSeconds = seconds(s.farthestPoint, s.afterPoint);
    const double turnAfter = turnBetween(farthest, s.afterAlong, speed * afterSeconds);
    if (!before || speed <= 0)
        return turnAfter;
    const double beforeSeconds = seconds(s.beforePoint, s.farthestPoint);
    const double turnBefore = turnBetween(s.beforeAlong, farthest, speed * beforeSeconds);
    // Each choice leaves one step as the fixes show it: its speed against the stretch's.
    const double missAfter = std::abs(std::abs(farthest - s.beforeAlong) / beforeSeconds - speed);
    const double missBefore = std::abs(std::abs(farthest - s.afterAlong) / afterSeconds - speed);
    return missBefore < missAfter ? turnBefore : turnAfter;
}

void PieceBuilder::onRoad(int stateIndex, uint32_t section, double along, size_t point) {
    if (open_ && (open_->stateIndex != stateIndex || open_->section != section))
        closeStretch(open_->endAlong(), point);
    auto startStretch = [&](double from, int direction) {
        OpenStretch open;
        open.stateIndex = stateIndex;
        open.section = section;
        open.startAlong = from;
        open.lowAlong = std::min(from, along);
        open.highAlong = std::max(from, along);
        open.direction = direction;
        open.firstPoint = open.lastPoint = open.farthestPoint = point;
        open.lastAlong = open.firstFixAlong = along;
        open_ = open;
    };
    if (!open_) {
        closeRecorded(point);
        startStretch(along, 0);
        return;
    }
    OpenStretch& s = *open_;
    const double previousAlong = s.lastAlong;
    const size_t previousPoint = s.lastPoint;
    s.lastAlong = along;
    s.lastPoint = point;
    if (point == s.firstPoint)
        s.firstFixAlong = along;
    if (s.direction == 0) {
        s.lowAlong = std::min(s.lowAlong, along);
        s.highAlong = std::max(s.highAlong, along);
        if (s.highAlong - s.startAlong > TURN_BACK_METRES)
            s.direction = 1;
        else if (s.startAlong - s.lowAlong > TURN_BACK_METRES)
            s.direction = -1;
        if (s.direction != 0)
            s.farthestPoint = point;
        return;
    }
    const bool farther = s.direction > 0 ? along > s.highAlong : along < s.lowAlong;
    if (farther) {
        (s.direction > 0 ? s.highAlong : s.lowAlong) = along;
        if (point != s.farthestPoint) {
            s.hasBefore = previousPoint != point;
            s.beforeAlong = previousAlong;
            s.beforePoint = previousPoint;
        }
        s.farthestPoint = point;
        s.hasAfter = false;
        return;
    }
    if (!s.hasAfter && point != s.farthestPoint) {
        s.hasAfter = true;
        s.afterAlong = along;
        s.afterPoint = point;
    }
    const bool turned = s.direction > 0 ? along < s.highAlong - TURN_BACK_METRES
                                        : along > s.lowAlong + TURN_BACK_METRES;
    if (turned) {
        const double turn = turnAlong(s);
        const int direction = -s.direction;
        closeStretch(turn, point);
        startStretch(turn, direction);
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
