#include "tools/catalog_builder/section_chaining.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "tools/catalog_builder/road_points.h"

namespace {

bool samePoint(const MicroPoint& a, const MicroPoint& b) {
    return a.longitude == b.longitude && a.latitude == b.latitude;
}

// Equal points in the same order, or in reverse order.
bool samePiece(const PointList& a, const PointList& b) {
    return a.size() == b.size() && (std::equal(a.begin(), a.end(), b.begin(), samePoint) ||
                                    std::equal(a.begin(), a.end(), b.rbegin(), samePoint));
}

uint64_t pointHash(const MicroPoint& p) {
    return static_cast<uint64_t>(p.longitude) * 0x9E3779B97F4A7C15u ^
           static_cast<uint64_t>(p.latitude) * 0xC2B2AE3D27D4EB4Fu;
}

// The same for a piece and its reverse: its length and its two ends in either order.
uint64_t undirectedHash(const PointList& piece) {
    const uint64_t a = pointHash(piece.front());
    const uint64_t b = pointHash(piece.back());
    return (std::min(a, b) * 31 + std::max(a, b)) * 31 + piece.size();
}

// The pieces that are equal to an earlier piece, either way round. Pieces are sorted by their
// undirected hash (then by index), so that equal pieces lie side by side, earliest first; only
// pieces of the same hash are compared point by point.
std::vector<bool> duplicatePieces(const std::vector<PointList>& pieces) {
    std::vector<std::pair<uint64_t, size_t>> byHash(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) byHash[i] = {undirectedHash(pieces[i]), i};
    std::sort(byHash.begin(), byHash.end());
    std::vector<bool> duplicate(pieces.size(), false);
    for (size_t run = 0; run < byHash.size();) {
        size_t end = run + 1;
        while (end < byHash.size() && byHash[end].first == byHash[run].first) ++end;
        for (size_t i = run; i < end; ++i) {
            if (duplicate[byHash[i].second])
                continue;
            for (size_t j = i + 1; j < end; ++j)
                if (!duplicate[byHash[j].second] &&
                    samePiece(pieces[byHash[i].second], pieces[byHash[j].second]))
                    duplicate[byHash[j].second] = true;
        }
        run = end;
    }
    return duplicate;
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool endsMeet(const MicroPoint& a, const MicroPoint& b) {
    return std::llabs(a.longitude - b.longitude) <= END_TOLERANCE_MICRODEGREES &&
           std::llabs(a.latitude - b.latitude) <= END_TOLERANCE_MICRODEGREES;
}

struct UnionFind {
    std::vector<size_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    size_t find(size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    void join(size_t a, size_t b) {
        a = find(a);
        b = find(b);
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
};

// End 2i is the first point of piece i, end 2i + 1 its last.
const MicroPoint& endPoint(const std::vector<const PointList*>& pieces, size_t end) {
    const PointList& piece = *pieces[end / 2];
    return end % 2 == 0 ? piece.front() : piece.back();
}

// The point next to an end, inside its piece: the direction the piece leaves the end in.
const MicroPoint& pointAfterEnd(const std::vector<const PointList*>& pieces, size_t end) {
    const PointList& piece = *pieces[end / 2];
    return end % 2 == 0 ? piece[1] : piece[piece.size() - 2];
}

// Appends the points of the piece whose end `end` is, after that end, leaving from it.
void appendLeaving(PointList& out, const std::vector<const PointList*>& pieces, size_t end) {
    const PointList& piece = *pieces[end / 2];
    if (end % 2 == 0)
        out.insert(out.end(), piece.begin() + 1, piece.end());
    else
        out.insert(out.end(), piece.rbegin() + 1, piece.rend());
}

// An end in its tolerance-sized cell of the grid that finds meeting ends.
struct CellEnd {
    int64_t x;
    int64_t y;
    size_t end;
};

bool cellBefore(const CellEnd& a, const CellEnd& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

// Cosine of the angle between two directions leaving the same point; longitudes are shrunk by
// the cosine of the latitude so that angles are the ones on the ground.
double directionCosine(const MicroPoint& at, const MicroPoint& a, const MicroPoint& b) {
    const double shrink = std::cos(static_cast<double>(at.latitude) / MICRODEGREES * M_PI / 180.0);
    const double ax = static_cast<double>(a.longitude - at.longitude) * shrink;
    const double ay = static_cast<double>(a.latitude - at.latitude);
    const double bx = static_cast<double>(b.longitude - at.longitude) * shrink;
    const double by = static_cast<double>(b.latitude - at.latitude);
    const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
    if (lengths == 0.0)
        return -1.0;
    return (ax * bx + ay * by) / lengths;
}

}  // namespace

ChainedSections chainPieces(const std::vector<PointList>& input) {
    ChainedSections result;
    // Most records have one piece: it is its section (it meets no other end but its own, and a
    // piece is never joined to itself).
    if (input.size() == 1) {
        result.sections.push_back(input.front());
        return result;
    }
    std::vector<const PointList*> pieces;
    const std::vector<bool> duplicate = duplicatePieces(input);
    for (size_t i = 0; i < input.size(); ++i) {
        if (duplicate[i])
            ++result.duplicatePieces;
        else
            pieces.push_back(&input[i]);
    }

    // Group the ends that meet; a grid of tolerance-sized cells, sorted by cell, finds the
    // neighbours: ends that meet lie in the same or a neighbouring cell.
    const size_t endCount = 2 * pieces.size();
    UnionFind groups(endCount);
    std::vector<CellEnd> grid(endCount);
    for (size_t end = 0; end < endCount; ++end) {
        const MicroPoint& p = endPoint(pieces, end);
        grid[end] = {floorDiv(p.longitude, END_TOLERANCE_MICRODEGREES),
                     floorDiv(p.latitude, END_TOLERANCE_MICRODEGREES), end};
    }
    std::sort(grid.begin(), grid.end(), cellBefore);
    // Each pair of ends is looked at once, from the one that sorts first: the ends after it in
    // its own column of cells (the same or the next cell up), then those in the next column
    // (the cells beside, below and above).
    for (auto at = grid.begin(); at != grid.end(); ++at) {
        const MicroPoint& p = endPoint(pieces, at->end);
        const auto joinMeeting = [&](auto other, int64_t x, int64_t lastY) {
            for (; other != grid.end() && other->x == x && other->y <= lastY; ++other)
                if (endsMeet(p, endPoint(pieces, other->end)))
                    groups.join(at->end, other->end);
        };
        joinMeeting(at + 1, at->x, at->y + 1);
        const CellEnd below = {at->x + 1, at->y - 1, 0};
        joinMeeting(std::lower_bound(at + 1, grid.end(), below, cellBefore), at->x + 1, at->y + 1);
    }
    // Each group's ends, ascending, side by side in one list: group g is
    // groupEnds[groupStart[g] .. groupStart[g + 1]), g being the group's root end.
    std::vector<size_t> rootOf(endCount);
    std::vector<size_t> groupStart(endCount + 1, 0);
    for (size_t end = 0; end < endCount; ++end) ++groupStart[(rootOf[end] = groups.find(end)) + 1];
    for (size_t g = 0; g < endCount; ++g) groupStart[g + 1] += groupStart[g];
    std::vector<size_t> groupEnds(endCount);
    std::vector<size_t> filled(groupStart.begin(), groupStart.end() - 1);
    for (size_t end = 0; end < endCount; ++end) groupEnds[filled[rootOf[end]]++] = end;

    // Directions leaving a meeting point: straight on is 180 degrees between them, a turn of
    // MAX_JOIN_TURN_DEGREES leaves 180 - MAX_JOIN_TURN_DEGREES.
    const double maxCosine = std::cos((180.0 - MAX_JOIN_TURN_DEGREES) * M_PI / 180.0);
    std::vector<bool> used(pieces.size(), false);

    // The unused end at the group of `end` that continues the course arriving there from
    // `before` most nearly straight ahead, marked used; endCount when there is none.
    const auto takeNextEnd = [&](size_t end, const MicroPoint& before) {
        const MicroPoint& at = endPoint(pieces, end);
        size_t best = endCount;
        double bestCosine = 2.0;
        const size_t group = rootOf[end];
        for (size_t k = groupStart[group]; k < groupStart[group + 1]; ++k) {
            const size_t other = groupEnds[k];
            if (used[other / 2])
                continue;
            const double cosine = directionCosine(at, before, pointAfterEnd(pieces, other));
            if (cosine > maxCosine)
                continue;
            if (cosine < bestCosine) {
                bestCosine = cosine;
                best = other;
            }
        }
        if (best != endCount)
            used[best / 2] = true;
        return best;
    };

    for (size_t first = 0; first < pieces.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        PointList forward = *pieces[first];
        size_t tail = 2 * first + 1;
        for (;;) {
            const size_t join = takeNextEnd(tail, forward[forward.size() - 2]);
            if (join == endCount)
                break;
            appendLeaving(forward, pieces, join);
            tail = join ^ 1;
        }
        // Backwards from the head, collected reversed and then turned round once.
        PointList backward;
        size_t head = 2 * first;
        MicroPoint before = forward[1];
        for (;;) {
            const size_t join = takeNextEnd(head, before);
            if (join == endCount)
                break;
            // The joined piece leaves the head; its points after the first come before the
            // section, and the one next to its far end is where the course arrives from.
            appendLeaving(backward, pieces, join);
            before = pointAfterEnd(pieces, join ^ 1);
            head = join ^ 1;
        }
        PointList section;
        if (backward.empty()) {
            section = std::move(forward);
        } else {
            section.reserve(backward.size() + forward.size());
            section.assign(backward.rbegin(), backward.rend());
            section.insert(section.end(), forward.begin(), forward.end());
        }
        dropRepeatedPoints(section);
        result.sections.push_back(std::move(section));
    }
    return result;
}
