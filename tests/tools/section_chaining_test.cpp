#include <gtest/gtest.h>

#include <sstream>

#include "tools/catalog_builder/section_chaining.h"

namespace {

// Points written as "x,y x,y ..." in microdegrees, for readable cases.
PointList line(const char* text) {
    PointList points;
    std::istringstream in(text);
    int64_t x, y;
    char comma;
    while (in >> x >> comma >> y) points.push_back({x, y});
    return points;
}

std::string text(const PointList& points) {
    std::string out;
    for (const MicroPoint& p : points) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(p.longitude) + ',' + std::to_string(p.latitude);
    }
    return out;
}

TEST(SectionChaining, JoinsPiecesWhoseEndsMeet) {
    struct Case {
        const char* what;
        std::vector<const char*> pieces;
        std::vector<const char*> sections;
        size_t duplicates;
    };
    const Case cases[] = {
        {"single piece", {"0,0 1000,0"}, {"0,0 1000,0"}, 0},
        {"two in order", {"0,0 1000,0", "1000,0 2000,0"}, {"0,0 1000,0 2000,0"}, 0},
        {"second reversed", {"0,0 1000,0", "2000,0 1000,0"}, {"0,0 1000,0 2000,0"}, 0},
        {"joined before the first piece",
         {"1000,0 2000,0", "0,0 1000,0"},
         {"0,0 1000,0 2000,0"},
         0},
        {"scrambled chain of four keeps the first piece's direction",
         {"2000,0 3000,0", "0,0 1000,0", "4000,0 3000,0", "2000,0 1000,0"},
         {"0,0 1000,0 2000,0 3000,0 4000,0"},
         0},
        {"apart: separate sections",
         {"0,0 1000,0", "1011,0 2000,0"},
         {"0,0 1000,0", "1011,0 2000,0"},
         0},
        {"ends one rounding step apart meet",
         {"0,0 1000,0", "1010,-10 2000,0"},
         {"0,0 1000,0 2000,0"},
         0},
        {"exact duplicate dropped", {"0,0 1000,0", "0,0 1000,0"}, {"0,0 1000,0"}, 1},
        {"reversed duplicate dropped",
         {"0,0 500,1 1000,0", "1000,0 500,1 0,0"},
         {"0,0 500,1 1000,0"},
         1},
        {"doubling back is not a continuation",
         {"0,0 1000,0", "1000,0 0,10"},
         {"0,0 1000,0", "1000,0 0,10"},
         0},
        {"a right angle is", {"0,0 1000,0", "1000,0 1000,1000"}, {"0,0 1000,0 1000,1000"}, 0},
        {"at a junction the straightest way on is taken, then the other branches join",
         {"0,0 1000,0", "1000,0 1000,1000", "1000,0 2000,100", "1000,0 1500,-1000"},
         {"0,0 1000,0 2000,100", "1500,-1000 1000,0 1000,1000"},
         0},
        {"a ring closes on itself",
         {"0,0 1000,0", "1000,0 1000,1000", "0,1000 1000,1000", "0,1000 0,0"},
         {"0,0 1000,0 1000,1000 0,1000 0,0"},
         0},
    };
    for (const Case& c : cases) {
        std::vector<PointList> pieces;
        for (const char* p : c.pieces) pieces.push_back(line(p));
        const ChainedSections chained = chainPieces(pieces);
        std::vector<std::string> actual;
        for (const PointList& s : chained.sections) actual.push_back(text(s));
        std::vector<std::string> expected(c.sections.begin(), c.sections.end());
        EXPECT_EQ(actual, expected) << c.what;
        EXPECT_EQ(chained.duplicatePieces, c.duplicates) << c.what;
    }
}

TEST(SectionChaining, LongitudesAreShrunkByLatitudeWhenJudgingTurns) {
    // At 60 degrees north a step of 2000 east and 1000 north turns by about 45 degrees on the
    // ground; the junction's other branch, 1000 east and 1000 north, turns by about 63.
    const std::vector<PointList> pieces = {line("0,60000000 1000,60000000"),
                                           line("1000,60000000 2000,60001000"),
                                           line("1000,60000000 3000,60001000")};
    const ChainedSections chained = chainPieces(pieces);
    ASSERT_EQ(chained.sections.size(), 2u);
    EXPECT_EQ(text(chained.sections[0]), "0,60000000 1000,60000000 3000,60001000");
}

}  // namespace
