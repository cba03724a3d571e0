// The state outline builder's reading: a shapefile of state polygons written here with GDAL,
// shaped like the Census Bureau's (STATEFP, NAME), read into the state table's order with the
// territories left out, and what it refuses.
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <string>
#include <vector>

#include "catalog/state_table.h"
#include "drive/state_lines.h"
#include "tests/tools/shapefile_fixture.h"
#include "tools/build_support/build_error.h"
#include "tools/state_outline_builder/state_outline_read.h"

namespace {

// One feature to be written to the test shapefile. The code is text, so that a leading zero as in
// 01 survives and a malformed code can be written too.
struct StatePolygon {
    std::string fips;
    std::string name;
    // Rings in degrees (longitude, latitude), the first the outer one.
    std::vector<std::vector<std::pair<double, double>>> rings;
};

// A closed ring of five points that starts and ends at the southwest corner, so the first point
// read back can be predicted.
std::vector<std::pair<double, double>> square(double west, double south, double size) {
    return {{west, south},
            {west + size, south},
            {west + size, south + size},
            {west, south + size},
            {west, south}};
}

// One square a degree across per state, in a row of rows by FIPS code, and Puerto Rico.
std::vector<StatePolygon> everyStateAndATerritory() {
    std::vector<StatePolygon> states;
    // Ten squares to a row, two degrees apart, which leaves a gap of one degree between
    // neighbours. Entry 50 has column 0 and row 5, so its southwest corner is at -120, 40.
    for (size_t i = 0; i < StateTable.size(); ++i) {
        const int fips = StateTable[i].fipsCode;
        states.push_back({(fips < 10 ? "0" : "") + std::to_string(fips),
                          "State",
                          {square(-120.0 + double(i % 10) * 2, 30.0 + double(i / 10) * 2, 1.0)}});
    }
    // Code 72 is not in StateTable, so the reader has to drop this feature instead of refusing the
    // file.
    states.push_back({"72", "Puerto Rico", {square(-66.5, 18.0, 0.5)}});
    return states;
}

// The dataset is closed when this function returns, which is what completes the files on disk; the
// reader must not open them earlier.
void writeStates(const fixture::fs::path& path, const std::vector<StatePolygon>& states) {
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    ASSERT_NE(driver, nullptr);
    GDALDatasetUniquePtr dataset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_NE(dataset, nullptr);
    OGRLayer* layer = dataset->CreateLayer(path.stem().c_str(), nullptr, wkbPolygon, nullptr);
    ASSERT_NE(layer, nullptr);
    for (const char* field : {"STATEFP", "NAME"}) {
        OGRFieldDefn definition(field, OFTString);
        ASSERT_EQ(layer->CreateField(&definition), OGRERR_NONE);
    }
    for (const StatePolygon& s : states) {
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField("STATEFP", s.fips.c_str());
        feature.SetField("NAME", s.name.c_str());
        OGRPolygon polygon;
        for (const auto& ring : s.rings) {
            OGRLinearRing r;
            for (const auto& [x, y] : ring) r.addPoint(x, y);
            // addRing and SetGeometry both copy what they are given, so the ring and the polygon
            // can live on the stack.
            polygon.addRing(&r);
        }
        feature.SetGeometry(&polygon);
        ASSERT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
}

TEST(StateOutlineRead, TheStatesInTableOrderWithoutTerritories) {
    fixture::TempFolder folder;
    std::vector<StatePolygon> states = everyStateAndATerritory();
    // Colorado with a hole, and a ring too small for whole microdegrees, which is dropped.
    const size_t colorado = 5;
    // Colorado's square spans -110 to -109 and 30 to 31, and the hole spans -109.7 to -109.5 and
    // 30.3 to 30.5. The second ring is a tenth of a microdegree wide, so its corners all round to
    // one point. Two rings are left: the outline and the hole.
    states[colorado].rings.push_back(square(-109.7, 30.3, 0.2));
    states[colorado].rings.push_back(square(-109.1, 30.1, 1e-7));
    const auto path = folder.path / "states.shp";
    writeStates(path, states);
    const std::vector<StateRings> read = readStateOutlines(path.string());
    ASSERT_EQ(read.size(), StateTable.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].rings.size(), i == colorado ? 2u : 1u) << i;
    EXPECT_EQ(read[0].rings[0][0].longitude, -120'000'000);
    EXPECT_EQ(read[0].rings[0][0].latitude, 30'000'000);

    // Built into the resource, each square's middle is its state, the hole and Puerto Rico not.
    StateLines lines;
    ASSERT_TRUE(readStateLines(writeStateLines(read), lines).ok());
    for (size_t i = 0; i < StateTable.size(); ++i) {
        // The probe lies a quarter of a degree in from the southwest corner. For Colorado that is
        // -109.75, 30.25, just outside the hole, while the exact centre would fall on the hole's
        // corner. Quarters are exact in binary, so the cast to an integer loses nothing.
        const int32_t x = static_cast<int32_t>((-119.75 + double(i % 10) * 2) * 1e6);
        const int32_t y = static_cast<int32_t>((30.25 + double(i / 10) * 2) * 1e6);
        // stateAt answers with the position in StateTable, not with the FIPS code.
        EXPECT_EQ(stateAt(lines, x, y), static_cast<int>(i));
    }
    EXPECT_EQ(stateAt(lines, -109'600'000, 30'400'000), OUTSIDE_THE_STATES);
    EXPECT_EQ(stateAt(lines, -66'250'000, 18'250'000), OUTSIDE_THE_STATES);
}

TEST(StateOutlineRead, RefusesBadInputNamingWhat) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*damage)(std::vector<StatePolygon>&);
        const char* named;
    };
    // Every feature here is named "State", so the Wyoming in the first message has to come from
    // StateTable. The repeated state is added after Puerto Rico, so the two copies are not
    // neighbours. The last square starts at 179.5 and is one degree wide, which puts its east side
    // at 180.5.
    const Case cases[] = {
        {"a state missing", [](std::vector<StatePolygon>& s) { s.erase(s.begin() + 50); },
         "no outline for Wyoming"},
        {"a state twice", [](std::vector<StatePolygon>& s) { s.push_back(s[3]); }, "comes twice"},
        {"a state of one tiny ring",
         [](std::vector<StatePolygon>& s) { s[7].rings = {square(-100, 40, 1e-7)}; },
         "no ring of four points"},
        {"a code not of two digits", [](std::vector<StatePolygon>& s) { s[0].fips = "1"; },
         "not two digits"},
        {"a point off the globe",
         [](std::vector<StatePolygon>& s) { s[9].rings = {square(179.5, 30, 1.0)}; },
         "off the globe"},
    };
    for (const Case& c : cases) {
        fixture::TempFolder folder;
        // A new list for each case, so that the damage of one does not carry over into the next.
        std::vector<StatePolygon> states = everyStateAndATerritory();
        c.damage(states);
        const auto path = folder.path / "states.shp";
        writeStates(path, states);
        try {
            readStateOutlines(path.string());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BuildError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    try {
        readStateOutlines("/nonexistent/states.shp");
        ADD_FAILURE() << "a missing file accepted";
    } catch (const BuildError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/states.shp"), std::string::npos);
    }
}

}  // namespace
