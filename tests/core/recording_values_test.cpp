// The values of a recording's text: degrees to whole microdegrees, ISO 8601 times.
#include "drive/recording_values.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingValues, DegreesRoundFromTheirDigits) {
    struct Case {
        const char* text;
        int32_t limit;
        DegreesRead read;
        int32_t micro;
    };
    const Case cases[] = {
        {"46.123456", 90, DegreesRead::Ok, 46123456},
        {"-114.5", 180, DegreesRead::Ok, -114500000},
        {"+46.", 90, DegreesRead::Ok, 46000000},
        {".5", 90, DegreesRead::Ok, 500000},
        {" 7 ", 90, DegreesRead::Ok, 7000000},
        {"0046.0", 90, DegreesRead::Ok, 46000000},
        // Halves go away from zero, read from the digits: 0.0000005 has no exact double.
        {"46.0000005", 90, DegreesRead::Ok, 46000001},
        {"-46.0000005", 90, DegreesRead::Ok, -46000001},
        {"46.00000049999999", 90, DegreesRead::Ok, 46000000},
        {"-0.0000004", 90, DegreesRead::Ok, 0},
        {"89.9999996", 90, DegreesRead::Ok, 90000000},
        {"90", 90, DegreesRead::Ok, 90000000},
        {"-180.000000", 180, DegreesRead::Ok, -180000000},
        {"90.0000001", 90, DegreesRead::OutOfRange, 0},
        {"-180.00000001", 180, DegreesRead::OutOfRange, 0},
        {"91", 90, DegreesRead::OutOfRange, 0},
        {"123456789012345678901234567890", 180, DegreesRead::OutOfRange, 0},
        {"", 90, DegreesRead::Malformed, 0},
        {"-", 90, DegreesRead::Malformed, 0},
        {".", 90, DegreesRead::Malformed, 0},
        {"4e1", 90, DegreesRead::Malformed, 0},
        {"46,5", 90, DegreesRead::Malformed, 0},
        {"4 6", 90, DegreesRead::Malformed, 0},
        {"--4", 90, DegreesRead::Malformed, 0},
        {"1.2.3", 90, DegreesRead::Malformed, 0},
        {"NaN", 90, DegreesRead::Malformed, 0},
        {"0x10", 90, DegreesRead::Malformed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t micro = 0;
        EXPECT_EQ(readMicrodegrees(c.text, c.limit, micro), c.read);
        if (c.read == DegreesRead::Ok) {
            EXPECT_EQ(micro, c.micro);
        }
    }
}

TEST(RecordingValues, IsoTimes) {
    constexpr int64_t JULY_2 = 1435845807000;  // 2015-07-02T14:03:27Z
    struct Case {
        const char* text;
        bool read;
        int64_t millis;
    };
    const Case cases[] = {
        {"2015-07-02T14:03:27Z", true, JULY_2},
        {"2015-07-02T14:03:27", true, JULY_2},
        {"2015-07-02 14:03:27", true, JULY_2},
        {"2015-07-02T14:03:27.250Z", true, JULY_2 + 250},
        {"2015-07-02T14:03:27.2509Z", true, JULY_2 + 250},
        {"2015-07-02T14:03:27,5", true, JULY_2 + 500},
        {"2015-07-02T08:03:27-06:00", true, JULY_2},
        {"2015-07-02T19:33:27+0530", true, JULY_2},
        {"2015-07-02T16:03:27+02", true, JULY_2},
        {"2015-07-02T14:03Z", true, JULY_2 - 27000},
        {" 2015-07-02T14:03:27Z\n", true, JULY_2},
        {"2000-02-29T00:00:00Z", true, 951782400000},
        {"1970-01-01T00:00:00Z", true, 0},
        {"1969-12-31T23:59:59Z", true, -1000},
        {"2015-07-02T24:00:00Z", true, 1435881600000},
        {"2015-02-29T00:00:00Z", false, 0},
        {"2015-13-01T00:00:00Z", false, 0},
        {"2015-07-02T14:60:00Z", false, 0},
        {"2015-07-02T24:00:01Z", false, 0},
        {"2015-07-02", false, 0},
        {"2015-07-02T14:03:27Q", false, 0},
        {"2015-07-02T14:03:27Zjunk", false, 0},
        {"2015-07-02T14:03:27.Z", false, 0},
        {"2015-07-02T14:03:27+15:00", false, 0},
        {"15-07-02T14:03:27Z", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t millis = -7;
        EXPECT_EQ(readIsoTime(c.text, millis), c.read);
        if (c.read) {
            EXPECT_EQ(millis, c.millis);
        }
    }
}

}  // namespace
