// Cutting drives at state lines, over outlines made here (where every crossing is known) and
// over the resource the build made from the Census Bureau's outlines; and the resource reader's
// answer to damaged bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalog/state_table.h"
#include "drive/state_line_writer.h"
#include "drive/state_lines.h"
#include "platform/platform.h"
#include "sheet/route_length.h"
#include "tests/support/test_catalog.h"

namespace {

constexpr int32_t DEG = 1'000'000;

std::vector<RingPoint> box(double west, double south, double east, double north) {
    auto m = [](double d) { return static_cast<int32_t>(std::llround(d * DEG)); };
    return {{m(west), m(south)},
            {m(east), m(south)},
            {m(east), m(north)},
            {m(west), m(north)},
            {m(west), m(south)}};
}

// Rows of the state table the made outlines use.
constexpr int NW = 0, NE = 1, SW = 2, SE = 3, ISLAND = 4, HOLED = 5, NOTCHED = 6, FILLER = 7;

// Four squares of a degree meeting at (-99, 41); an island far from them; a square with a hole
// of 0.2 degrees; a U open to the north with another state filling it, so that one straight
// step crosses the same state's line twice each way.
std::vector<StateRings> madeOutlines() {
    std::vector<StateRings> states(STATE_COUNT);
    states[NW].rings = {box(-100, 41, -99, 42)};
    states[NE].rings = {box(-99, 41, -98, 42)};
    states[SW].rings = {box(-100, 40, -99, 41)};
    states[SE].rings = {box(-99, 40, -98, 41)};
    states[ISLAND].rings = {box(-97.5, 40.5, -97.4, 40.6)};
    states[HOLED].rings = {box(-96, 40, -95, 41), box(-95.6, 40.4, -95.4, 40.6)};
    auto m = [](double d) { return static_cast<int32_t>(std::llround(d * DEG)); };
    states[NOTCHED].rings = {{{m(-94), m(40)},
                              {m(-93), m(40)},
                              {m(-93), m(41)},
                              {m(-93.45), m(41)},
                              {m(-93.45), m(40.2)},
                              {m(-93.55), m(40.2)},
                              {m(-93.55), m(41)},
                              {m(-94), m(41)},
                              {m(-94), m(40)}}};
    states[FILLER].rings = {box(-93.55, 40.2, -93.45, 41)};
    return states;
}

// The made outlines read back, once with the program's cell size (whose edges the squares'
// sides lie on) and once with an odd one.
const StateLines& madeLines(int32_t cellSize) {
    static std::vector<std::pair<int32_t, StateLines>> made;
    for (const auto& [size, lines] : made)
        if (size == cellSize)
            return lines;
    StateLines lines;
    const std::vector<uint8_t> bytes = writeStateLines(madeOutlines(), cellSize);
    EXPECT_TRUE(readStateLines(bytes, lines).ok());
    made.emplace_back(cellSize, std::move(lines));
    return made.back().second;
}

RecordedPoint at(double longitude, double latitude, int64_t time = NO_FIX_TIME) {
    return {static_cast<int32_t>(std::llround(longitude * DEG)),
            static_cast<int32_t>(std::llround(latitude * DEG)), time};
}

std::vector<GeoPoint> geoOf(const std::vector<RecordedPoint>& points) {
    std::vector<GeoPoint> geo;
    for (const RecordedPoint& p : points)
        geo.push_back({p.longitudeMicro * 1e-6, p.latitudeMicro * 1e-6});
    return geo;
}

double metresBetween(const RecordedPoint& a, const RecordedPoint& b) {
    return routeLengthMiles(geoOf({a, b})) * 1609.344;
}

bool samePlace(const RecordedPoint& a, const RecordedPoint& b) {
    return a.longitudeMicro == b.longitudeMicro && a.latitudeMicro == b.latitudeMicro;
}

// A point `metres` from p toward q (or away from it, for a negative distance).
RecordedPoint toward(const RecordedPoint& p, const RecordedPoint& q, double metres) {
    const double d = metresBetween(p, q);
    const double f = d > 0 ? metres / d : 0.0;
    return {static_cast<int32_t>(
                std::llround(p.longitudeMicro + f * (double(q.longitudeMicro) - p.longitudeMicro))),
            static_cast<int32_t>(
                std::llround(p.latitudeMicro + f * (double(q.latitudeMicro) - p.latitudeMicro))),
            NO_FIX_TIME};
}

// What every split promises, whatever the outlines: the parts join end to start, hold the
// path's points in order with only cut points added, each cut lying on its step; each part's
// miles are those of its points; together they are the drive's; and a point a few metres
// either side of a cut is in the states of the parts it joins.
void expectSoundSplit(const StateLines& lines, const std::vector<RecordedPoint>& path,
                      const std::vector<StatePart>& parts, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(parts.empty(), path.empty());
    double total = 0.0;
    size_t next = 0;  // the next path point to be found
    for (size_t i = 0; i < parts.size(); ++i) {
        const StatePart& part = parts[i];
        ASSERT_FALSE(part.points.empty());
        EXPECT_EQ(part.miles, routeLengthMiles(geoOf(part.points)));
        total += part.miles;
        if (i > 0) {
            EXPECT_NE(part.state, parts[i - 1].state) << "part " << i;
            EXPECT_TRUE(samePlace(part.points.front(), parts[i - 1].points.back())) << i;
        }
        for (size_t k = 0; k < part.points.size(); ++k) {
            const RecordedPoint& p = part.points[k];
            if (next < path.size() && samePlace(p, path[next])) {
                ++next;
                continue;
            }
            // A cut point: on the step from path[next - 1] to path[next], within rounding.
            ASSERT_GT(next, 0u);
            ASSERT_LT(next, path.size());
            const RecordedPoint& a = path[next - 1];
            const RecordedPoint& b = path[next];
            const double detour = metresBetween(a, p) + metresBetween(p, b) - metresBetween(a, b);
            EXPECT_LT(detour, 0.05) << "cut " << p.longitudeMicro << "," << p.latitudeMicro;
            if (k + 1 == part.points.size() && i + 1 < parts.size() && metresBetween(a, p) > 6.0 &&
                metresBetween(p, b) > 6.0) {
                EXPECT_EQ(stateAt(lines, toward(p, a, 5.0).longitudeMicro,
                                  toward(p, a, 5.0).latitudeMicro),
                          part.state);
                EXPECT_EQ(stateAt(lines, toward(p, b, 5.0).longitudeMicro,
                                  toward(p, b, 5.0).latitudeMicro),
                          parts[i + 1].state);
            }
        }
    }
    EXPECT_EQ(next, path.size()) << "not every point of the path is in a part";
    // A cut point rounded to whole microdegrees lies up to 7 cm off its step.
    const double whole = routeLengthMiles(geoOf(path));
    EXPECT_NEAR(total, whole, 1e-6 * double(parts.size()));
}

// Where parts meet, in order, within CUT_METRES; a straight step on the plane of up to 17 km
// strays up to 5 m from the great circle the drive is measured on, where it is cut.
struct SplitCase {
    const char* what;
    std::vector<RecordedPoint> path;
    std::vector<int> states;
    std::vector<RecordedPoint> cuts;  // empty: not checked
};
constexpr double CUT_METRES = 10.0;

std::vector<SplitCase> madeCases() {
    const int OUT = OUTSIDE_THE_STATES;
    // Five kilometres east or west of a meridian, in degrees of longitude at a latitude.
    const auto fiveKm = [](double latitude) {
        return 5000.0 / (EARTH_DIAMETER_MILES * 0.5 * 1609.344 * DEGREES_TO_RADIANS *
                         std::cos(latitude * DEGREES_TO_RADIANS));
    };
    return {
        {"no point", {}, {}, {}},
        {"one point", {at(-99.5, 41.5)}, {NW}, {}},
        {"inside one state", {at(-99.5, 41.5), at(-99.4, 41.6), at(-99.3, 41.5)}, {NW}, {}},
        {"one line", {at(-99.1, 41.5), at(-98.9, 41.5)}, {NW, NE}, {at(-99, 41.5)}},
        {"one line, a point on each side of a cell edge",
         {at(-99.05, 41.45), at(-98.95, 41.55)},
         {NW, NE},
         {at(-99, 41.5)}},
        {"two lines in one step",
         {at(-99.05, 41.06), at(-98.95, 40.96)},
         {NW, NE, SE},
         {at(-99, 41.01), at(-98.99, 41)}},
        {"through the corner of four",
         {at(-99.003, 41.003), at(-98.997, 40.997)},
         {NW, SE},
         {at(-99, 41)}},
        {"through the corner, the other way",
         {at(-98.997, 41.003), at(-99.003, 40.997)},
         {NE, SW},
         {at(-99, 41)}},
        {"round the corner of four",
         {at(-99.01, 41.01), at(-98.99, 41.01), at(-98.99, 40.99), at(-99.01, 40.99),
          at(-99.01, 41.01)},
         {NW, NE, SE, SW, NW},
         {at(-99, 41.01), at(-98.99, 41), at(-99, 40.99), at(-99.01, 41)}},
        {"back and forth across a line",
         {at(-99.1, 41.5), at(-98.9, 41.5), at(-99.1, 41.6), at(-98.9, 41.6)},
         {NW, NE, NW, NE},
         {at(-99, 41.5), at(-99, 41.55), at(-99, 41.6)}},
        {"one step across both arms of a U and what fills it",
         {at(-93.6, 40.5), at(-93.4, 40.5)},
         {NOTCHED, FILLER, NOTCHED},
         {at(-93.55, 40.5), at(-93.45, 40.5)}},
        {"out of a U beyond 5 km on both sides",
         {at(-94.1, 40.5), at(-92.9, 40.5)},
         {OUT, NOTCHED, FILLER, NOTCHED, OUT},
         {}},
        {"along a line, on it", {at(-99, 41.2), at(-99, 41.5), at(-99, 41.8)}, {NE}, {}},
        {"along a cell edge inside a state",
         {at(-99.5, 41.2), at(-99.5, 41.5), at(-99.5, 41.8)},
         {NW},
         {}},
        {"out of a state beyond 5 km",
         {at(-98.05, 41.5), at(-97.85, 41.5)},
         {NE, OUT},
         {at(-98 + fiveKm(41.5), 41.5)}},
        {"outside, near a state, far, near another",
         {at(-97.98, 40.55), at(-97.52, 40.55)},
         {SE, OUT, ISLAND},
         {}},
        {"across a hole wider than 10 km",
         {at(-95.7, 40.5), at(-95.3, 40.5)},
         {HOLED, OUT, HOLED},
         {}},
        {"far from every state", {at(-120, 30), at(-119, 30.5)}, {OUT}, {}},
        {"off the grid to inside", {at(-110, 41.5), at(-99.5, 41.5)}, {OUT, NW}, {}},
        {"a repeated point on a line",
         {at(-99.1, 41.5), at(-99, 41.5), at(-99, 41.5), at(-98.9, 41.5)},
         {NW, NE},
         {at(-99, 41.5)}},
    };
}

TEST(StateLinesSplit, MadeOutlinesAreCutWhereTheyAreCrossed) {
    for (const int32_t cellSize : {STATE_LINES_CELL_SIZE, 13'700, 2'000'000}) {
        const StateLines& lines = madeLines(cellSize);
        for (const SplitCase& c : madeCases()) {
            const std::string what = std::string(c.what) + ", cells of " + std::to_string(cellSize);
            const std::vector<StatePart> parts = splitByState(lines, c.path);
            std::vector<int> states;
            for (const StatePart& part : parts) states.push_back(part.state);
            EXPECT_EQ(states, c.states) << what;
            expectSoundSplit(lines, c.path, parts, what);
            if (c.cuts.empty() || parts.size() != c.cuts.size() + 1)
                continue;
            for (size_t i = 0; i < c.cuts.size(); ++i)
                EXPECT_LT(metresBetween(parts[i].points.back(), c.cuts[i]), CUT_METRES)
                    << what << ": cut " << i;
        }
    }
}

TEST(StateLinesSplit, ACutPointTakesTheTimeBetweenItsStepsEnds) {
    const std::vector<RecordedPoint> path = {at(-99.1, 41.5, 1'000'000), at(-98.9, 41.5, 1'020'000),
                                             at(-98.8, 41.5)};
    const std::vector<StatePart> parts = splitByState(madeLines(STATE_LINES_CELL_SIZE), path);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[0].points.size(), 2u);
    EXPECT_EQ(parts[0].points[1].timeMillis, 1'010'000);
    EXPECT_EQ(parts[1].points[0].timeMillis, 1'010'000);
    EXPECT_EQ(parts[1].points[2].timeMillis, NO_FIX_TIME);
}

struct PointCase {
    const char* what;
    double longitude, latitude;
    int state;
};

TEST(StateLinesAt, MadeOutlinesAndTheNearestWithin5Km) {
    const int OUT = OUTSIDE_THE_STATES;
    const PointCase cases[] = {
        {"inside", -99.5, 41.5, NW},
        {"inside, another", -98.5, 40.5, SE},
        {"2.5 km east of a state", -97.97, 41.5, NE},
        {"8 km east of a state", -97.9, 41.5, OUT},
        {"4.4 km north of two states, nearer the second", -98.995, 42.04, NE},
        {"in a hole, near its side", -95.59, 40.5, HOLED},
        {"in a hole, at its middle", -95.5, 40.5, OUT},
        {"an island", -97.45, 40.55, ISLAND},
        {"far away", 10.0, 50.0, OUT},
        {"the south pole", 0.0, -90.0, OUT},
    };
    for (const int32_t cellSize : {STATE_LINES_CELL_SIZE, 13'700}) {
        const StateLines& lines = madeLines(cellSize);
        for (const PointCase& c : cases) {
            const RecordedPoint p = at(c.longitude, c.latitude);
            EXPECT_EQ(stateAt(lines, p.longitudeMicro, p.latitudeMicro), c.state)
                << c.what << ", cells of " << cellSize;
        }
    }
}

TEST(StateLinesWriter, RefusesOutlinesItCannotIndexNamingWhy) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<StateRings>&);
        const char* named;
    };
    const Case cases[] = {
        {"a ring of three points",
         [](std::vector<StateRings>& s) {
             s[9].rings = {{{0, 0}, {1, 0}, {0, 0}}};
         },
         "fewer than four points"},
        {"a ring not closed",
         [](std::vector<StateRings>& s) {
             s[9].rings = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
         },
         "not closed"},
        {"a point off the globe",
         [](std::vector<StateRings>& s) { s[9].rings = {box(-99, 89.9, -98, 90.1)}; },
         "off the globe"},
        {"two states over the same ground",
         [](std::vector<StateRings>& s) { s[9].rings = {box(-99.8, 41.2, -99.5, 41.5)}; },
         "state rows 0 and 9 overlap"},
        {"not one entry per state", [](std::vector<StateRings>& s) { s.pop_back(); },
         "one entry per state"},
    };
    for (const Case& c : cases) {
        std::vector<StateRings> states = madeOutlines();
        c.damage(states);
        try {
            writeStateLines(states);
            ADD_FAILURE() << c.what << ": written";
        } catch (const StateLinesWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

// ---- the resource the build made ----

const StateLines* realLines() {
    static StateLines lines;
    static const bool read = readStateLines(builtStateLines(), lines).ok();
    return read ? &lines : nullptr;
}

int rowOf(const char16_t* postal) {
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (std::u16string_view(StateTable[i].postalCode) == postal)
            return static_cast<int>(i);
    return -2;
}

TEST(StateLinesAt, PlacesOfTheRealOutlines) {
    const StateLines* lines = realLines();
    if (lines == nullptr)
        GTEST_SKIP() << "no state-line resource in this build";
    struct Place {
        const char* what;
        double longitude, latitude;
        const char16_t* state;  // nullptr: outside the 51 states
    };
    const Place places[] = {
        {"Denver", -104.9903, 39.7392, u"CO"},
        {"Missoula", -113.994, 46.872, u"MT"},
        {"Powell, below Lolo Pass in Idaho", -114.72, 46.51, u"ID"},
        {"Lolo Hot Springs, below it in Montana", -114.533, 46.727, u"MT"},
        {"Four Corners, north-west", -109.055, 37.009, u"UT"},
        {"Four Corners, north-east", -109.035, 37.009, u"CO"},
        {"Four Corners, south-west", -109.055, 36.989, u"AZ"},
        {"Four Corners, south-east", -109.035, 36.989, u"NM"},
        {"the White House", -77.0365, 38.8977, u"DC"},
        {"Honolulu", -157.858, 21.307, u"HI"},
        {"Adak, west of Alaska's mainland", -176.65, 51.88, u"AK"},
        {"Attu, east of the 180th meridian", 173.2, 52.9, u"AK"},
        {"Golden Gate Bridge, over the water", -122.4783, 37.8199, u"CA"},
        {"the Pacific off San Francisco", -123.5, 37.5, nullptr},
        {"Toronto", -79.38, 43.65, nullptr},
        {"San Juan, Puerto Rico", -66.1057, 18.4655, nullptr},
    };
    for (const Place& p : places) {
        const RecordedPoint point = at(p.longitude, p.latitude);
        EXPECT_EQ(stateAt(*lines, point.longitudeMicro, point.latitudeMicro),
                  p.state ? rowOf(p.state) : OUTSIDE_THE_STATES)
            << p.what;
    }
}

// Points a second apart at 25 m/s along a straight line.
std::vector<RecordedPoint> drive(const RecordedPoint& from, const RecordedPoint& to) {
    const double metres = metresBetween(from, to);
    const int steps = static_cast<int>(metres / 25.0) + 1;
    std::vector<RecordedPoint> path;
    for (int i = 0; i <= steps; ++i) {
        const double f = double(i) / steps;
        path.push_back(
            {static_cast<int32_t>(std::llround(
                 from.longitudeMicro + f * (double(to.longitudeMicro) - from.longitudeMicro))),
             static_cast<int32_t>(std::llround(
                 from.latitudeMicro + f * (double(to.latitudeMicro) - from.latitudeMicro))),
             int64_t{1'436'000'000'000} + i * 1000});
    }
    return path;
}

TEST(StateLinesSplit, RealDrivesAcrossStateLines) {
    const StateLines* lines = realLines();
    if (lines == nullptr)
        GTEST_SKIP() << "no state-line resource in this build";
    // The drive's parts in order; where a line wanders (the Bitterroot divide) a straight drive
    // may cross it several times, so `wandering` allows any number of parts of the first and
    // last states between them.
    struct Drive {
        const char* what;
        RecordedPoint from, to;
        std::vector<const char16_t*> states;  // nullptr: outside
        bool wandering;
    };
    const Drive drives[] = {
        {"over Lolo Pass", at(-114.72, 46.51), at(-114.533, 46.727), {u"ID", u"MT"}, true},
        {"Four Corners, north-west to south-east, beside the corner",
         at(-109.06, 37.01),
         at(-109.03, 36.985),
         {u"UT", u"AZ", u"NM"},
         false},
        {"Four Corners, south-west to north-east, beside the corner",
         at(-109.06, 36.985),
         at(-109.03, 37.006),
         {u"AZ", u"NM", u"CO"},
         false},
        {"Lake Tahoe's south shore, California into Nevada",
         at(-119.99, 38.94),
         at(-119.93, 38.965),
         {u"CA", u"NV"},
         false},
        {"Detroit to Windsor: Michigan, then Ontario beyond 5 km",
         at(-83.05, 42.33),
         at(-82.90, 42.25),
         {u"MI", nullptr},
         false},
    };
    for (const Drive& d : drives) {
        const std::vector<RecordedPoint> path = drive(d.from, d.to);
        const std::vector<StatePart> parts = splitByState(*lines, path);
        std::vector<int> states, expected;
        for (const StatePart& part : parts) states.push_back(part.state);
        for (const char16_t* s : d.states) expected.push_back(s ? rowOf(s) : OUTSIDE_THE_STATES);
        if (d.wandering) {
            ASSERT_GE(states.size(), 2u) << d.what;
            EXPECT_EQ(states.front(), expected.front()) << d.what;
            EXPECT_EQ(states.back(), expected.back()) << d.what;
            for (int s : states)
                EXPECT_TRUE(s == expected.front() || s == expected.back()) << d.what;
        } else {
            EXPECT_EQ(states, expected) << d.what;
        }
        expectSoundSplit(*lines, path, parts, d.what);
    }
}

// ---- damaged resources ----

std::vector<uint8_t> smallResource() {
    std::vector<StateRings> states(STATE_COUNT);
    states[0].rings = {box(-99.5, 41.2, -99.2, 41.4)};
    return writeStateLines(states, 10'000'000);
}

void putU32At(std::vector<uint8_t>& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(StateLinesReader, RefusesDamageWithItsReason) {
    using F = StateLinesFault;
    const std::vector<uint8_t> good = smallResource();
    const size_t last = good.size() - 1;
    // Header fields at 4-byte steps from 0; the state directory from 44; the first ring's point
    // count at 452 and its first point at 456; the last bytes are the mixed cell's edges.
    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;  // written as a u32, or as a byte where `byte`
        bool byte;
        F fault;
    };
    const Damage cases[] = {
        {"wrong magic", 0, 0x314C5348, false, F::BadHeader},
        {"50 states", 4, 50, false, F::BadHeader},
        {"cells of no size", 8, 0, false, F::BadHeader},
        {"cells too large", 8, 20'000'000, false, F::BadHeader},
        {"a grid past the plane", 12, 0x7FFFFFFF, false, F::BadHeader},
        {"more cells than the bound", 20, 0xFFFFFFFF, false, F::BadHeader},
        {"columns and rows that overflow 32 bits", 24, 0xFFFFFFFF, false, F::BadHeader},
        {"more rings than bytes", 28, 0xFFFFFFFF, false, F::BadHeader},
        {"more points than bytes", 32, 0x7FFFFFFF, false, F::BadHeader},
        {"more mixed cells than cells", 36, 10, false, F::BadHeader},
        {"more edges than bytes", 40, 0xFFFFFFFF, false, F::BadHeader},
        {"a state out of order", 44, 2, false, F::BadState},
        {"rings that do not add up", 48, 2, false, F::BadState},
        {"a ring of three points", 452, 3, false, F::BadRing},
        {"a ring that is not closed", 464, good[464] ^ 2u, true, F::BadRing},
        {"a latitude past the pole", 460, 95'000'000, false, F::BadCoordinate},
        {"a mixed cell's edge repeated", last, 0, true, F::BadMixedCell},
        {"a mixed cell's edge past the ring", last, 60, true, F::BadMixedCell},
        {"a mixed cell without edges", last - 4, 0, true, F::BadMixedCell},
        {"a reference point of no state", last - 5, 60, true, F::BadMixedCell},
    };
    StateLines lines;
    ASSERT_TRUE(readStateLines(good, lines).ok());
    ASSERT_EQ(lines.mixed.size(), 1u);
    ASSERT_EQ(lines.mixed[0].edgeCount, 4u);
    for (const Damage& d : cases) {
        std::vector<uint8_t> bad = good;
        if (d.byte)
            bad[d.offset] = static_cast<uint8_t>(d.value);
        else
            putU32At(bad, d.offset, d.value);
        lines.points.assign(3, {});
        const StateLinesReadResult read = readStateLines(bad, lines);
        EXPECT_EQ(read.fault, d.fault) << d.what;
        EXPECT_LE(read.offset, bad.size()) << d.what;
        EXPECT_TRUE(lines.points.empty() && lines.cells.empty()) << d.what;
    }
    EXPECT_EQ(readStateLines({}, lines).fault, F::Missing);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_EQ(readStateLines(longer, lines).fault, F::TrailingBytes);
    // Cut off anywhere, it is refused; never read past its end (the sanitizers watch).
    for (size_t size = 1; size < good.size(); ++size) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
        EXPECT_FALSE(readStateLines(cut, lines).ok()) << size;
    }
}

TEST(StateLinesReader, EveryFaultHasItsOwnTextInEachLanguage) {
    std::vector<std::u16string> seen;
    for (int f = 0; f <= static_cast<int>(StateLinesFault::TrailingBytes); ++f) {
        const TextId t = stateLinesFaultText(static_cast<StateLinesFault>(f));
        for (const char16_t* text : textCatalogue()[static_cast<size_t>(t)].text) {
            ASSERT_NE(text, nullptr);
            EXPECT_GT(std::char_traits<char16_t>::length(text), 10u) << f;
        }
        const std::u16string english = pick(t, UiLanguage::English);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), english), 0) << f;
        seen.push_back(english);
    }
}

TEST(StateLinesReader, TheBuiltResourceHoldsTheStates) {
    const StateLines* lines = realLines();
    if (lines == nullptr)
        GTEST_SKIP() << "no state-line resource in this build";
    for (size_t s = 0; s < StateTable.size(); ++s)
        EXPECT_GT(lines->stateRingCounts[s], 0u) << wideToUtf8(StateTable[s].postalCode);
}

}  // namespace
