#include "tools/catalog_builder/section_chaining.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <unordered_map>
#include <utility>

#include "tools/catalog_builder/road_points.h"

namespace {

using Key = std::vector<std::pair<int64_t, int64_t>>;

Key pointKey(const PointList& points) {
    Key key;
    key.reserve(points.size());
    for (const MicroPoint& p : points) key.emplace_back(p.longitude, p.latitude);
    return key;
}

// The same key for a piece and its reverse.
Key undirectedKey(const PointList& points) {
    Key forward = pointKey(points);
    Key backward(forward.rbegin(), forward.rend());
    return std::min(forward, backward);
}

struct CellHash {
    size_t operator()(const std::pair<int64_t, int64_t>& cell) const {
        const uint64_t x = static_cast<uint64_t>(cell.first) * 0x9E3779B97F4A7C15u;
        return std::hash<uint64_t>()(x ^ static_cast<uint64_t>(cell.second));
    }
};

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
const MicroPoint& endPoint(const std::vector<PointList>& pieces, size_t end) {
    const PointList& piece = pieces[end / 2];
    return end % 2 == 0 ? piece.front() : piece.back();
}

// The point next to an end, inside its piece: the direction the piece leaves the end in.
const MicroPoint& pointAfterEnd(const std::vector<PointList>& pieces, size_t end) {
    const PointList& piece = pieces[end / 2];
    return end % 2 == 0 ? piece[1] : piece[piece.size() - 2];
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
    std::vector<PointList> pieces;
    std::set<Key> seen;
    for (const PointList& piece : input) {
        if (seen.insert(undirectedKey(piece)).second)
            pieces.push_back(piece);
        else
            ++result.duplicatePieces;
    }

    // Group the ends that meet; a grid of tolerance-sized cells finds the neighbours. The
    // grid is only looked up, never walked, so a hash map serves.
    const size_t endCount = 2 * pieces.size();
    UnionFind groups(endCount);
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<size_t>, CellHash> grid;
    for (size_t end = 0; end < endCount; ++end) {
        const MicroPoint& p = endPoint(pieces, end);
        const int64_t cx = floorDiv(p.longitude, END_TOLERANCE_MICRODEGREES);
        const int64_t cy = floorDiv(p.latitude, END_TOLERANCE_MICRODEGREES);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto cell = grid.find({cx + dx, cy + dy});
                if (cell == grid.end())
                    continue;
                for (size_t other : cell->second)
                    if (endsMeet(p, endPoint(pieces, other)))
                        groups.join(end, other);
            }
        grid[{cx, cy}].push_back(end);
    }
    std::vector<std::vector<size_t>> endsAt(endCount);  // group root -> its ends, ascending
    for (size_t end = 0; end < endCount; ++end) endsAt[groups.find(end)].push_back(end);

    // Directions leaving a meeting point: straight on is 180 degrees between them, a turn of
    // MAX_JOIN_TURN_DEGREES leaves 180 - MAX_JOIN_TURN_DEGREES.
    const double maxCosine = std::cos((180.0 - MAX_JOIN_TURN_DEGREES) * M_PI / 180.0);
    std::vector<bool> used(pieces.size(), false);

    // The unused end at the group of `end` that continues the course arriving there from
    // `before` most nearly straight ahead; endCount when there is none.
    const auto nextEnd = [&](size_t end, const MicroPoint& before) {
        const MicroPoint& at = endPoint(pieces, end);
        size_t best = endCount;
        double bestCosine = 2.0;
        for (size_t other : endsAt[groups.find(end)]) {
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
        return best;
    };

    // The piece whose end `join` is, marked used and turned round so that it leaves from there.
    const auto takePiece = [&](size_t join) {
        used[join / 2] = true;
        PointList piece = pieces[join / 2];
        if (join % 2 == 1)
            std::reverse(piece.begin(), piece.end());
        return piece;
    };

    for (size_t first = 0; first < pieces.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        PointList forward = pieces[first];
        size_t tail = 2 * first + 1;
        for (;;) {
            const size_t join = nextEnd(tail, forward[forward.size() - 2]);
            if (join == endCount)
                break;
            const PointList piece = takePiece(join);
            forward.insert(forward.end(), piece.begin() + 1, piece.end());
            tail = join ^ 1;
        }
        // Backwards from the head, collected reversed and then turned round once.
        PointList backward;
        size_t head = 2 * first;
        MicroPoint before = forward[1];
        for (;;) {
            const size_t join = nextEnd(head, before);
            if (join == endCount)
                break;
            const PointList piece = takePiece(join);
            // `piece` leaves the head; its points after the first come before the section.
            backward.insert(backward.end(), piece.begin() + 1, piece.end());
            before = piece[piece.size() - 2];
            head = join ^ 1;
        }
        PointList section(backward.rbegin(), backward.rend());
        section.insert(section.end(), forward.begin(), forward.end());
        dropRepeatedPoints(section);
        result.sections.push_back(std::move(section));
    }
    return result;
}
