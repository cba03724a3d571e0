#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/catalog_builder/polyline_decoder.h"

namespace {

TEST(PolylineDecoder, DecodesGooglesDocumentedExample) {
    const std::vector<EncodedPoint> points = decodePolyline("_p~iF~ps|U_ulLnnqC_mqNvxq`@");
    ASSERT_EQ(points.size(), 3u);
    const EncodedPoint expected[] = {
        {3850000, -12020000}, {4070000, -12095000}, {4325200, -12645300}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].latitude, expected[i].latitude) << i;
        EXPECT_EQ(points[i].longitude, expected[i].longitude) << i;
    }
}

TEST(PolylineDecoder, DecodesSingleValues) {
    struct Case {
        const char* text;
        int64_t latitude;
        int64_t longitude;
    };
    const Case cases[] = {
        {"??", 0, 0},
        {"@?", -1, 0},
        {"A?", 1, 0},
        {"?B", 0, -2},
        {"a~oia@?", 17998321, 0},
        {"`~oia@?", -17998321, 0},    // Google's example value -179.9832104
        {"?}~~~~~B", 0, 2147483647},  // the widest values
        {"~~~~~~B?", -2147483648, 0},
    };
    for (const Case& c : cases) {
        const std::vector<EncodedPoint> points = decodePolyline(c.text);
        ASSERT_EQ(points.size(), 1u) << c.text;
        EXPECT_EQ(points[0].latitude, c.latitude) << c.text;
        EXPECT_EQ(points[0].longitude, c.longitude) << c.text;
    }
}

TEST(PolylineDecoder, EmptyTextIsNoPoints) {
    EXPECT_TRUE(decodePolyline("").empty());
}

TEST(PolylineDecoder, RefusesBrokenText) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"value cut off", "_p~iF~ps|", "value cut off at character 6"},
        {"latitude alone", "_p~iF", "latitude without longitude"},
        {"character below '?'", "_p~iF~ps|U >", "character 11 is not part"},
        {"byte above '~'", "_p~iF\x7f", "character 6 is not part"},
        {"eighth chunk", "~~~~~~~??", "wider than 32 bits"},
        {"just over 32 bits", "~~~~~~C?", "wider than 32 bits"},
    };
    for (const Case& c : cases) {
        try {
            decodePolyline(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

}  // namespace
