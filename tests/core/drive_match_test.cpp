// The match of made drives, where the true route is known, over the real catalog's roads and
// over small networks made here: the share of the route put on the right sections, how far a
// matched point may lie from the truth, the rows it gives and the miles per state.
#include "matching/drive_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include "catalog/container_writer.h"
#include "drive/drive_cleaning.h"
#include "drive/state_line_resource.h"
#include "platform/platform.h"
#include "sheet/route_length.h"
#include "tests/support/test_catalog.h"
#include "tests/support/catalog_file.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/made_track.h"
#include "tests/support/section_routes.h"
#include "tests/support/trace_points.h"

namespace {

constexpr int COLORADO = 5;
constexpr int WYOMING = 50;

const RoadNetworks& realNetworks() {
    static const RoadNetworks networks(realCatalog());
    return networks;
}

using SectionKey = std::pair<int, uint32_t>;

// The longest section of a state with this name.
uint32_t longestNamed(int state, std::u16string_view name) {
    const RoadCatalog catalog = realStateCatalog(state);
    const RoadNetwork& network = realNetworks().network(state);
    uint32_t best = 0;
    double bestMiles = -1;
    for (uint32_t s = 0; s < catalog.size(); ++s) {
        const double miles = network.sections[s].measure.mileAt.empty()
                                 ? 0
                                 : network.sections[s].measure.mileAt.back();
        if (catalog[s].name == name && miles > bestMiles) {
            best = s;
            bestMiles = miles;
        }
    }
    return best;
}

// The section and those that run over its line anywhere: a point on any of them is right.
std::set<SectionKey> sectionAndItsCompanions(const RoadNetwork& network, uint32_t s) {
    std::set<SectionKey> right{{network.stateIndex, s}};
    for (uint32_t g = network.segmentStart[s]; g < network.segmentStart[s + 1]; ++g)
        for (uint32_t i = network.sharedStart[g]; i < network.sharedStart[g + 1]; ++i)
            right.insert({network.stateIndex, network.sharedSections[i]});
    return right;
}

double metresToSegment(GeoPoint p, GeoPoint a, GeoPoint b) {
    const double perDegree = metresBetween({0, 0}, {0, 1});
    const double c = std::cos(p.latitude * DEGREES_TO_RADIANS);
    const double ax = (a.longitude - p.longitude) * c * perDegree,
                 ay = (a.latitude - p.latitude) * perDegree;
    const double bx = (b.longitude - p.longitude) * c * perDegree,
                 by = (b.latitude - p.latitude) * perDegree;
    const double dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
    const double t = l > 0 ? std::clamp(-(ax * dx + ay * dy) / l, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy);
}

struct Accuracy {
    double rightShare = 0;      // of the route's length, on the right sections
    double worstOffMetres = 0;  // of a point in a stretch, from its stretch's line
    size_t stretches = 0;
};

Accuracy accuracyOf(const RoadNetworks& networks, const DriveMatch& match, const MadeTrack& track,
                    const std::set<SectionKey>& right) {
    Accuracy accuracy;
    // Each point's piece: the first whose range holds it.
    std::vector<const DrivePiece*> pieceOf(track.points.size(), nullptr);
    for (const DrivePiece& piece : match.pieces) {
        accuracy.stretches += piece.matched;
        for (size_t i = piece.firstPoint; i <= piece.lastPoint && i < pieceOf.size(); ++i)
            if (!pieceOf[i])
                pieceOf[i] = &piece;
    }
    auto isRight = [&](const DrivePiece* piece) {
        return piece && piece->matched &&
               right.count({piece->stretch.stateIndex, piece->stretch.sectionIndex});
    };
    double rightMiles = 0;
    for (size_t i = 0; i + 1 < track.points.size(); ++i)
        if (isRight(pieceOf[i]) && isRight(pieceOf[i + 1]))
            rightMiles += track.alongMiles[i + 1] - track.alongMiles[i];
    accuracy.rightShare = rightMiles / track.trueMiles;
    for (size_t i = 0; i < track.points.size(); ++i) {
        const DrivePiece* piece = pieceOf[i];
        if (!piece || !piece->matched)
            continue;
        const NetworkSection& section =
            networks.network(piece->stretch.stateIndex).sections[piece->stretch.sectionIndex];
        double nearest = 1e9;
        for (uint32_t k = piece->stretch.stretch.first; k < piece->stretch.stretch.last; ++k)
            nearest = std::min(nearest, metresToSegment(track.onRoute[i], section.points[k],
                                                        section.points[k + 1]));
        accuracy.worstOffMetres = std::max(accuracy.worstOffMetres, nearest);
    }
    return accuracy;
}

const StateLines* realLines() {
    static StateLines lines;
    static const bool read = readStateLines(builtStateLines(), lines).ok();
    return read ? &lines : nullptr;
}

// The build's state lines where this test program has them (the Windows build's tests carry
// none); without them a part on no road counts in the state of the roads beside it.
DriveMatch matched(const RoadNetworks& networks, const MadeTrack& track) {
    return matchDrive(networks, realLines(), track.points);
}

TEST(DriveMatch, MadeDrivesOnColoradoInterstateLandOnItsSections) {
    const RoadNetwork& colorado = realNetworks().network(COLORADO);
    const uint32_t i25 = longestNamed(COLORADO, u"I- 25");
    const std::vector<GeoPoint> route = sectionPart(colorado, i25, 20.0, 45.0);
    struct Case {
        const char* what;
        DriveShape shape;  // seconds, noise, offset, park and gap minutes
        double minShare;
    };
    const Case cases[] = {
        {"1 s, 5 m noise", {1, 5, 0, 0, 0}, 0.99},
        {"10 s, 10 m noise", {10, 10, 0, 0, 0}, 0.99},
        {"60 s", {60, 5, 0, 0, 0}, 0.97},
        {"a 10-minute park", {1, 5, 0, 10, 0}, 0.99},
        {"a 5-minute gap in a tunnel", {1, 5, 0, 0, 5}, 0.99},
        {"25 m to the side of the road", {1, 5, 25, 0, 0}, 0.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MadeTrack track = makeTrack(shapedDrivePlan(route, c.shape));
        const DriveMatch match = matched(realNetworks(), track);
        const Accuracy accuracy =
            accuracyOf(realNetworks(), match, track, sectionAndItsCompanions(colorado, i25));
        EXPECT_GE(accuracy.rightShare, c.minShare);
        EXPECT_LE(accuracy.worstOffMetres, 50.0);
        EXPECT_NEAR(match.milesPerState[COLORADO], track.trueMiles, 0.005 * track.trueMiles);
        EXPECT_NEAR(match.totalMiles, track.trueMiles, 0.005 * track.trueMiles);
        EXPECT_LE(accuracy.stretches, 3u);
    }
}

TEST(DriveMatch, ReportsProgressAndStopsWhenAsked) {
    const RoadNetwork& colorado = realNetworks().network(COLORADO);
    MadeTrackPlan plan;
    plan.route = sectionPart(colorado, longestNamed(COLORADO, u"I- 25"), 20.0, 30.0);
    plan.noiseMetres = 5;
    const MadeTrack track = makeTrack(plan);
    struct Case {
        const char* what;
        size_t stopAfterCalls;  // SIZE_MAX: never
    };
    const Case cases[] = {{"to the end", SIZE_MAX}, {"stopped at once", 0}, {"stopped midway", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<size_t> done;
        const DriveMatch match =
            matchDrive(realNetworks(), realLines(), track.points, [&](size_t points) {
                done.push_back(points);
                return done.size() <= c.stopAfterCalls;
            });
        ASSERT_FALSE(done.empty());
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
        EXPECT_LT(done.back(), track.points.size());
        EXPECT_EQ(match.stopped, c.stopAfterCalls != SIZE_MAX);
        if (match.stopped) {
            EXPECT_TRUE(match.pieces.empty());
            EXPECT_EQ(match.totalMiles, 0.0);
        } else {
            EXPECT_GT(done.size(), 1u);
            EXPECT_NEAR(match.totalMiles, track.trueMiles, 0.005 * track.trueMiles);
        }
    }
}

TEST(DriveMatch, ThreadsSharingTheNetworksGetTheSameRows) {
    // Networks not built yet: the threads race to build them.
    const RoadNetworks networks(realCatalog());
    const RoadNetwork& colorado = realNetworks().network(COLORADO);
    MadeTrackPlan plan;
    plan.route = sectionPart(colorado, longestNamed(COLORADO, u"I- 25"), 20.0, 30.0);
    plan.noiseMetres = 5;
    const MadeTrack track = makeTrack(plan);
    std::vector<DriveMatch> matches(4);
    std::vector<std::thread> threads;
    for (DriveMatch& match : matches)
        threads.emplace_back([&] { match = matchDrive(networks, realLines(), track.points); });
    for (std::thread& thread : threads) thread.join();
    const DriveMatch alone = matchDrive(realNetworks(), realLines(), track.points);
    for (const DriveMatch& match : matches) {
        ASSERT_EQ(match.pieces.size(), alone.pieces.size());
        for (size_t i = 0; i < alone.pieces.size(); ++i) {
            EXPECT_EQ(match.pieces[i].stretch.sectionIndex, alone.pieces[i].stretch.sectionIndex);
            EXPECT_EQ(match.pieces[i].stretch.stretch.first, alone.pieces[i].stretch.stretch.first);
            EXPECT_EQ(match.pieces[i].stretch.stretch.last, alone.pieces[i].stretch.stretch.last);
        }
        EXPECT_EQ(match.totalMiles, alone.totalMiles);
    }
}

TEST(DriveMatch, UTurnIsTwoStretchesNotALoop) {
    const RoadNetwork& colorado = realNetworks().network(COLORADO);
    const uint32_t i25 = longestNamed(COLORADO, u"I- 25");
    // With a fix every 10 s or every minute the turn lies between two fixes, up to most of a
    // mile beyond the last one before it: the stretches still reach it.
    struct Case {
        double seconds;
        double noise;
        double minShare;
    };
    const Case cases[] = {{1, 5, 0.99}, {10, 10, 0.99}, {60, 5, 0.97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        MadeTrackPlan plan;
        plan.route = thereAndBack(sectionPart(colorado, i25, 20.0, 25.0));
        plan.secondsBetweenPoints = c.seconds;
        plan.noiseMetres = c.noise;
        const MadeTrack track = makeTrack(plan);
        const DriveMatch match = matched(realNetworks(), track);
        const Accuracy accuracy =
            accuracyOf(realNetworks(), match, track, sectionAndItsCompanions(colorado, i25));
        EXPECT_GE(accuracy.rightShare, c.minShare);
        ASSERT_EQ(match.pieces.size(), 2u);
        ASSERT_TRUE(match.pieces[0].matched && match.pieces[1].matched);
        EXPECT_NE(match.pieces[0].stretch.forward, match.pieces[1].stretch.forward);
        EXPECT_NEAR(match.totalMiles, track.trueMiles, 0.005 * track.trueMiles);
    }
}

TEST(DriveMatch, InterstateAcrossTheStateLineCountsInEachState) {
    // The Colorado and Wyoming sections of I-25 that meet at the state line.
    const RoadNetwork& colorado = realNetworks().network(COLORADO);
    const RoadNetwork& wyoming = realNetworks().network(WYOMING);
    const RoadCatalog coloradoCatalog = realStateCatalog(COLORADO);
    const RoadCatalog wyomingCatalog = realStateCatalog(WYOMING);
    const StateLineCrossing crossing =
        roadAcrossStateLine(colorado, coloradoCatalog, wyoming, wyomingCatalog, u"I- 25", 6);
    const std::vector<GeoPoint>& south = crossing.before;
    const std::vector<GeoPoint>& north = crossing.after;
    ASSERT_FALSE(south.empty());
    MadeTrackPlan plan;
    plan.route = south;
    plan.route.insert(plan.route.end(), north.begin(), north.end());
    plan.noiseMetres = 5;
    const MadeTrack track = makeTrack(plan);
    const DriveMatch match = matched(realNetworks(), track);
    EXPECT_NEAR(match.milesPerState[COLORADO], routeLengthMiles(south),
                0.005 * routeLengthMiles(south));
    EXPECT_NEAR(match.milesPerState[WYOMING], routeLengthMiles(north),
                0.005 * routeLengthMiles(north));
    ASSERT_EQ(match.pieces.size(), 2u);
    EXPECT_EQ(match.pieces[0].stretch.stateIndex, COLORADO);
    EXPECT_EQ(match.pieces[1].stretch.stateIndex, WYOMING);

    // The same drive 300 m beside the road, on no catalog road: recorded, cut at the line.
    if (!realLines())
        GTEST_SKIP() << "no state-line resource in this build";
    plan.sideOffsetMetres = 300;
    const MadeTrack besideTrack = makeTrack(plan);
    const DriveMatch beside = matched(realNetworks(), besideTrack);
    ASSERT_EQ(beside.pieces.size(), 2u);
    EXPECT_FALSE(beside.pieces[0].matched || beside.pieces[1].matched);
    EXPECT_EQ(beside.pieces[0].recorded.stateIndex, COLORADO);
    EXPECT_EQ(beside.pieces[1].recorded.stateIndex, WYOMING);
    // Six miles or so on each side of the line, and every mile of the drive in one of them.
    EXPECT_GT(beside.milesPerState[COLORADO], 5.0);
    EXPECT_GT(beside.milesPerState[WYOMING], 5.0);
    EXPECT_NEAR(beside.milesPerState[COLORADO] + beside.milesPerState[WYOMING],
                pathMiles(cleanDrive(besideTrack.points).path), 1e-6);
}

TEST(DriveMatch, ConcurrentRoutesCountEachMileOnceAndNameTheOthers) {
    const RoadNetwork& colorado = realNetworks().network(COLORADO);
    const RoadCatalog catalog = realStateCatalog(COLORADO);
    const uint32_t i70 = longestNamed(COLORADO, u"I- 70");
    MadeTrackPlan plan;
    plan.route = sectionPart(colorado, i70, 0, 1e9);
    plan.secondsBetweenPoints = 10;
    plan.noiseMetres = 10;
    const MadeTrack track = makeTrack(plan);
    const DriveMatch match = matched(realNetworks(), track);
    const Accuracy accuracy =
        accuracyOf(realNetworks(), match, track, sectionAndItsCompanions(colorado, i70));
    EXPECT_GE(accuracy.rightShare, 0.99);
    EXPECT_NEAR(match.totalMiles, track.trueMiles, 0.005 * track.trueMiles);
    bool namesAUsRoute = false;
    for (const DrivePiece& piece : match.pieces) {
        ASSERT_TRUE(piece.matched);
        EXPECT_EQ(catalog[piece.stretch.sectionIndex].name, u"I- 70");
        for (const uint32_t also : piece.stretch.alsoSections)
            namesAUsRoute |= catalog[also].name.starts_with(u"US Hwy");
    }
    EXPECT_TRUE(namesAUsRoute);
}

// How far the heading of c->d turns from that of a->b, in degrees (-180..180).
double turnDegrees(GeoPoint a, GeoPoint b, GeoPoint c, GeoPoint d) {
    const double cosine = std::cos(b.latitude * DEGREES_TO_RADIANS);
    const double first = std::atan2(b.latitude - a.latitude, (b.longitude - a.longitude) * cosine);
    const double second = std::atan2(d.latitude - c.latitude, (d.longitude - c.longitude) * cosine);
    double turn = (second - first) / DEGREES_TO_RADIANS;
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    return turn;
}

// A drive over the real network that turns onto another section at a junction every mile or
// two: each point of the route with the section it lies on.
struct WalkedRoute {
    std::vector<GeoPoint> points;
    std::vector<uint32_t> sectionAt;  // for each point of the route
    size_t legs = 0;
};

WalkedRoute walkRoute(const RoadNetwork& network, uint32_t section, uint32_t point, double miles,
                      uint64_t seed) {
    WalkedRoute route;
    uint64_t random = seed;
    auto next = [&] {
        random = random * 6364136223846793005ull + 1442695040888963407ull;
        return random >> 33;
    };
    int direction = 1;
    double walked = 0;
    while (walked < miles) {
        const NetworkSection& s = network.sections[section];
        ++route.legs;
        const double legMiles = 0.5 + (next() % 1000) / 1000.0;
        const double startMile = s.measure.mileAt[point];
        uint32_t k = point;
        while (true) {
            route.points.push_back(s.points[k]);
            route.sectionAt.push_back(section);
            const uint32_t following = k + direction;
            const bool atEnd = following >= s.points.size();
            if (!atEnd) {
                walked += s.measure.steps[std::min(k, following)];
                k = following;
            }
            if (!atEnd && std::abs(s.measure.mileAt[k] - startMile) < legMiles)
                continue;
            // A junction here onto a section that leaves this line, with a mile to go on it.
            bool turned = false;
            const auto slot = std::lower_bound(s.junctionPoints.begin(), s.junctionPoints.end(), k);
            if (slot != s.junctionPoints.end() && *slot == k) {
                const uint32_t junction = network.nodeStart[section] +
                                          static_cast<uint32_t>(slot - s.junctionPoints.begin());
                for (uint32_t l = network.linkStart[junction];
                     l < network.linkStart[junction + 1] && !turned; ++l) {
                    const uint32_t to = network.links[l].junction;
                    const uint32_t u = network.nodeSection[to];
                    const NetworkSection& other = network.sections[u];
                    const uint32_t at = other.junctionPoints[to - network.nodeStart[u]];
                    const double ahead = other.measure.mileAt.back() - other.measure.mileAt[at];
                    const double behind = other.measure.mileAt[at];
                    const int way = ahead >= behind ? 1 : -1;
                    const uint32_t onward = at + way;
                    if (std::max(ahead, behind) < 1.5 || onward >= other.points.size())
                        continue;
                    // A turn to the left or the right: not on along the same line, not back.
                    const double turn =
                        std::abs(turnDegrees(s.points[k - direction], s.points[k], other.points[at],
                                             other.points[onward]));
                    if ((turn < 30 && !atEnd) || turn > 150)
                        continue;
                    section = u;
                    point = at;
                    direction = way;
                    turned = true;
                }
            }
            if (atEnd && !turned) {
                // A dead end: the drive turns round and goes back.
                direction = -direction;
                point = k + direction;
                turned = true;
            }
            if (turned)
                break;
        }
    }
    return route;
}

// The share of a walked route's length that a stretch of its own section (or of one over the
// same line) covers, matched at about the time the drive was there. Measured along the route,
// not point by point: with a fix every minute, the step from the last fix on one section to
// the first on the next is most of a mile, and the route between them is matched right when
// the stretches meet at the junction.
double coveredShare(const RoadNetwork& network, const WalkedRoute& route, const MadeTrack& track,
                    const DriveMatch& match, double stepMiles) {
    const std::vector<double> steps = stepLengthsMiles(route.points);
    double covered = 0, total = 0;
    double along = 0;
    for (size_t v = 0; v + 1 < route.points.size(); ++v) {
        const double miles = steps[v];
        const double middleMile = along + miles / 2;
        along += miles;
        total += miles;
        const GeoPoint a = route.points[v], b = route.points[v + 1];
        const GeoPoint middle{(a.longitude + b.longitude) / 2, (a.latitude + b.latitude) / 2};
        const std::set<SectionKey> right = sectionAndItsCompanions(network, route.sectionAt[v]);
        const bool isCovered =
            std::any_of(match.pieces.begin(), match.pieces.end(), [&](const DrivePiece& piece) {
                if (!piece.matched ||
                    !right.count({network.stateIndex, piece.stretch.sectionIndex}))
                    return false;
                if (middleMile < track.alongMiles[piece.firstPoint] - stepMiles ||
                    middleMile > track.alongMiles[piece.lastPoint] + stepMiles)
                    return false;
                const NetworkSection& section = network.sections[piece.stretch.sectionIndex];
                for (uint32_t k = piece.stretch.stretch.first; k < piece.stretch.stretch.last; ++k)
                    if (metresToSegment(middle, section.points[k], section.points[k + 1]) <
                        SHARED_LINE_METRES + 2)
                        return true;
                return false;
            });
        covered += isCovered ? miles : 0;
    }
    return total > 0 ? covered / total : 0;
}

TEST(DriveMatch, CityAndHighwayDriveGivesAFewDozenRows) {
    const RoadNetwork& colorado = realNetworks().network(COLORADO);
    // Starting on I-25 in Denver.
    std::vector<SectionPosition> near;
    sectionsNear(colorado, {-104.9875, 39.7}, 1000, near);
    const RoadCatalog catalog = realStateCatalog(COLORADO);
    std::erase_if(near,
                  [&](const SectionPosition& p) { return catalog[p.section].name != u"I- 25"; });
    ASSERT_FALSE(near.empty());
    // Seed 23 drives both carriageways of Colfax Avenue (two lines 12 m apart) and the
    // express lanes beside I-25; 7 and 11 mostly single lines. At 10 s and 60 s the drive
    // also turns round at dead ends between two fixes: the match puts the turn where the
    // stretch's speed says it was, which a drive that slows for its turn does not keep to,
    // and those miles are the tolerance of the sparse rows.
    struct Case {
        uint64_t seed;
        double seconds;
        double noise;
        double minShare;
        double milesShare;  // the matched miles within this share of the true miles
        double rowsPerLeg;  // at most this many rows per section driven
    };
    const Case cases[] = {
        {7, 1, 5, 0.99, 0.005, 1.5},   {11, 1, 5, 0.99, 0.005, 1.5},
        {23, 1, 5, 0.99, 0.005, 1.5},  {29, 1, 10, 0.99, 0.005, 1.5},
        {7, 10, 10, 0.99, 0.005, 1.5}, {11, 10, 10, 0.99, 0.005, 1.5},
        {23, 10, 10, 0.98, 0.02, 2.0}, {7, 60, 5, 0.98, 0.02, 2.0},
        {11, 60, 5, 0.96, 0.03, 2.0},  {23, 60, 5, 0.78, 0.03, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", " << c.seconds << " s");
        const WalkedRoute route =
            walkRoute(colorado, near[0].section, near[0].segment, 50.0, c.seed);
        MadeTrackPlan plan;
        plan.route = route.points;
        plan.secondsBetweenPoints = c.seconds;
        plan.noiseMetres = c.noise;
        plan.seed = c.seed;
        const MadeTrack track = makeTrack(plan);
        const DriveMatch match = matched(realNetworks(), track);
        const double stepMiles = c.seconds * plan.speedMetresPerSecond / METRES_PER_MILE;
        EXPECT_GE(track.trueMiles, 49.0);
        EXPECT_GE(route.legs, 15u);
        EXPECT_GE(coveredShare(colorado, route, track, match, stepMiles), c.minShare);
        EXPECT_NEAR(match.milesPerState[COLORADO], track.trueMiles, c.milesShare * track.trueMiles);
        // About a row for each section driven (a turn round on one is a leg of its own), with
        // a few short ones where sections meet at a slant: a few dozen, not hundreds.
        EXPECT_LE(match.pieces.size(), c.rowsPerLeg * route.legs);
    }
}

// A small network made here, away from the real roads: an interstate east along a parallel of
// Colorado, and beside it whatever a case needs.
MicroPoint micro(GeoPoint p) {
    return {std::llround(p.longitude * 1e6), std::llround(p.latitude * 1e6)};
}

SectionSource madeSection(const char* name, const std::vector<GeoPoint>& course) {
    SectionSource section{name, {}};
    for (const GeoPoint p : course) section.points.push_back(micro(p));
    return section;
}

const GeoPoint WEST_END{-105.5, 39.0};
const std::vector<GeoPoint> INTERSTATE = straightRoute(WEST_END, 90, 6, 0.05);

GeoPoint northOf(GeoPoint p, double metres) {
    return {p.longitude, p.latitude + metres / metresBetween({0, 0}, {0, 1})};
}

TEST(DriveMatch, InterstateAndItsFrontageRoadToldApart) {
    // The frontage road runs 30 m north of the interstate from mile 1 to mile 5.
    std::vector<GeoPoint> frontage;
    for (size_t i = 20; i <= 100; ++i) frontage.push_back(northOf(INTERSTATE[i], 30));
    const RoadNetworks networks(keptContainer(containerWithSections(
        COLORADO, {madeSection("I- 99", INTERSTATE), madeSection("Frontage Rd", frontage)})));
    struct Case {
        const char* what;
        std::vector<GeoPoint> route;
        uint32_t section;
    };
    const std::vector<GeoPoint> interstatePart(INTERSTATE.begin() + 20, INTERSTATE.begin() + 101);
    const Case cases[] = {{"on the interstate", interstatePart, 0},
                          {"on the frontage road", frontage, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const double seconds : {1.0, 10.0}) {
            MadeTrackPlan plan;
            plan.route = c.route;
            plan.secondsBetweenPoints = seconds;
            plan.noiseMetres = seconds == 1 ? 5 : 10;
            const MadeTrack track = makeTrack(plan);
            const DriveMatch match = matched(networks, track);
            const Accuracy accuracy = accuracyOf(networks, match, track, {{COLORADO, c.section}});
            EXPECT_GE(accuracy.rightShare, 0.99) << seconds << " s";
            EXPECT_LE(accuracy.worstOffMetres, 50.0);
        }
    }
}

TEST(DriveMatch, DriveThatLeavesTheCatalogIsARecordedPartBetweenStretches) {
    const RoadNetworks networks(
        keptContainer(containerWithSections(COLORADO, {madeSection("I- 99", INTERSTATE)})));
    // Off at mile 2: a mile north, a mile east, a mile south, back on at mile 3.
    std::vector<GeoPoint> route(INTERSTATE.begin(), INTERSTATE.begin() + 41);
    for (const double bearing : {0.0, 90.0, 180.0}) {
        const std::vector<GeoPoint> leg = straightRoute(route.back(), bearing, 1, 0.05);
        route.insert(route.end(), leg.begin() + 1, leg.end());
    }
    route.insert(route.end(), INTERSTATE.begin() + 61, INTERSTATE.end());
    MadeTrackPlan plan;
    plan.route = route;
    plan.noiseMetres = 5;
    const MadeTrack track = makeTrack(plan);
    const DriveMatch match = matched(networks, track);
    ASSERT_EQ(match.pieces.size(), 3u);
    EXPECT_TRUE(match.pieces[0].matched);
    EXPECT_FALSE(match.pieces[1].matched);
    EXPECT_TRUE(match.pieces[2].matched);
    EXPECT_NEAR(match.pieces[0].stretch.miles, 2.0, 0.01);
    EXPECT_NEAR(match.pieces[2].stretch.miles, 3.0, 0.01);
    // Cleaned: its two square corners are rounded off a little.
    EXPECT_NEAR(match.pieces[1].recorded.miles, 3.0, 0.05);
    EXPECT_EQ(match.pieces[1].recorded.stateIndex, COLORADO);
    EXPECT_NEAR(match.milesPerState[COLORADO], track.trueMiles, 0.005 * track.trueMiles);
    const Accuracy accuracy = accuracyOf(networks, match, track, {{COLORADO, 0}});
    EXPECT_LE(accuracy.worstOffMetres, 50.0);
    EXPECT_GE(accuracy.rightShare, 0.99 * 5 / track.trueMiles);
}

TEST(DriveMatch, RoadOverTheAntimeridianIsOneStretch) {
    // The catalog's Alaska has no road within 50 km of the 180th meridian (the westernmost
    // lie near 152 W); an Aleutian road over it is made here. Its course and the drive are
    // made going on east past 180 and then brought into -180..180, as the catalog and a
    // logger keep them.
    constexpr int ALASKA = 1;
    auto wrapped = [](GeoPoint p) {
        return GeoPoint{p.longitude >= 180 ? p.longitude - 360 : p.longitude, p.latitude};
    };
    const std::vector<GeoPoint> route = straightRoute({179.9, 51.8}, 90, 8, 0.05);
    ASSERT_GT(route.back().longitude, 180.0);
    std::vector<GeoPoint> course;
    for (const GeoPoint p : route) course.push_back(wrapped(p));
    const RoadNetworks networks(
        keptContainer(containerWithSections(ALASKA, {madeSection("State Hwy 1", course)})));
    for (const double seconds : {1.0, 60.0}) {
        SCOPED_TRACE(testing::Message() << seconds << " s");
        MadeTrackPlan plan;
        plan.route = route;
        plan.secondsBetweenPoints = seconds;
        plan.noiseMetres = 5;
        MadeTrack track = makeTrack(plan);
        for (RecordedPoint& p : track.points)
            if (p.longitudeMicro >= 180'000'000)
                p.longitudeMicro -= 360'000'000;
        const DriveMatch match = matchDrive(networks, nullptr, track.points);
        ASSERT_EQ(match.pieces.size(), 1u);
        EXPECT_TRUE(match.pieces[0].matched);
        EXPECT_NEAR(match.totalMiles, track.trueMiles, 0.005 * track.trueMiles);
        EXPECT_NEAR(match.milesPerState[ALASKA], track.trueMiles, 0.005 * track.trueMiles);
    }
}

TEST(DriveMatch, RealDenverTracesFollowTheirInterstateAndLeaveLocalStreets) {
    const RoadCatalog catalog = realStateCatalog(COLORADO);
    struct Case {
        const char* file;
        bool onI25;      // a stretch of I-25
        bool namesUs85;  // a stretch of US-85 or one that runs with it
        double maxMatchedShare;
    };
    const Case cases[] = {
        {"denver-trace-1.gpx", true, false, 1.0},
        {"denver-trace-2.gpx", false, false, 0.1},
        {"denver-trace-3.gpx", true, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<RecordedPoint> points =
            tracePoints(std::string(WAYLEDGER_TEST_TRACKS) + "/" + c.file);
        ASSERT_GT(points.size(), 500u);
        const DriveMatch match = matchDrive(realNetworks(), realLines(), points);
        bool onI25 = false, namesUs85 = false;
        for (const DrivePiece& piece : match.pieces) {
            if (!piece.matched)
                continue;
            onI25 |= catalog[piece.stretch.sectionIndex].name == u"I- 25";
            namesUs85 |= catalog[piece.stretch.sectionIndex].name == u"US Hwy 85";
            for (const uint32_t also : piece.stretch.alsoSections)
                namesUs85 |= catalog[also].name == u"US Hwy 85";
        }
        EXPECT_EQ(onI25, c.onI25);
        EXPECT_EQ(namesUs85, c.namesUs85);
        EXPECT_LE(match.matchedMiles, c.maxMatchedShare * match.totalMiles);
        EXPECT_NEAR(match.totalMiles, pathMiles(cleanDrive(points).path), 0.02 * match.totalMiles);
        // Every mile in Colorado, matched or not.
        EXPECT_EQ(match.outsideMiles, 0.0);
        EXPECT_NEAR(match.milesPerState[COLORADO], match.totalMiles, 1e-9);
    }
}

}  // namespace
