#include <gtest/gtest.h>

#include "gpx/gpx_file_name.h"

namespace {

WideString withSeparator(const char16_t* rest) {
    return WideString(1, platform::PATH_SEPARATOR) + rest;
}

TEST(GpxFileName, StemIsTheLocalTimeWithFixedWidths) {
    struct Case {
        platform::LocalTime time;
        const char16_t* stem;
    };
    const Case cases[] = {
        {{2025, 3, 14, 9, 30, 5}, u"Wayledger-20250314-093005"},
        {{2025, 12, 31, 23, 59, 59}, u"Wayledger-20251231-235959"},
        {{2001, 1, 1, 0, 0, 0}, u"Wayledger-20010101-000000"},
        {{999, 1, 2, 3, 4, 5}, u"Wayledger-09990102-030405"},
        {{9999, 10, 10, 10, 10, 10}, u"Wayledger-99991010-101010"},
    };
    for (const Case& c : cases) EXPECT_EQ(gpxFileStem(c.time), withSeparator(c.stem));
}

TEST(GpxFileName, FinalNameCarriesTheAttemptNumber) {
    const WideString folder = u"Docs";
    const WideString stem = gpxFileStem({2025, 3, 14, 9, 30, 5});
    struct Case {
        uint32_t attempt;
        const char16_t* name;
    };
    const Case cases[] = {
        {0, u"Wayledger-20250314-093005.gpx"},       {1, u"Wayledger-20250314-093005-1.gpx"},
        {2, u"Wayledger-20250314-093005-2.gpx"},     {10, u"Wayledger-20250314-093005-10.gpx"},
        {99, u"Wayledger-20250314-093005-99.gpx"},   {100, u"Wayledger-20250314-093005-100.gpx"},
        {999, u"Wayledger-20250314-093005-999.gpx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gpxFinalName(folder, stem, c.attempt), folder + withSeparator(c.name));
    EXPECT_EQ(GPX_LAST_ATTEMPT, 999u);
}

TEST(GpxFileName, TemporaryNameEndsInPartial) {
    EXPECT_EQ(gpxTemporaryName(u"D/Wayledger-20250314-093005.gpx"),
              u"D/Wayledger-20250314-093005.gpx.partial");
}

}  // namespace
