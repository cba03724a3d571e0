// A stretch of a section: its length is the whole-section rule over its points alone, its
// place along the section is told in three languages, its track name the same in all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "gpx/gpx_writer.h"
#include "platform/platform.h"
#include "sheet/mileage_report.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"
#include "sheet/stretch_text.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/test_env.h"
#include "tests/support/wide_print.h"

namespace {

uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<GeoPoint> course(size_t count) {
    std::mt19937_64 random(21);
    std::vector<GeoPoint> points;
    for (const MicroPoint& p : randomCourse(random, count))
        points.push_back(
            {static_cast<double>(p.longitude) * 1e-6, static_cast<double>(p.latitude) * 1e-6});
    return points;
}

TEST(SectionStretch, LengthIsTheWholeSectionRuleOverItsPointsOnly) {
    const std::vector<GeoPoint> points = course(400);
    const SectionMeasure measure = measureSection(points);
    struct Case {
        const char* what;
        uint32_t a, b;         // the two chosen points, in the order chosen
        uint32_t first, last;  // the stretch they make
    };
    const Case cases[] = {
        {"first two points", 0, 1, 0, 1},    {"last two points", 398, 399, 398, 399},
        {"whole section", 0, 399, 0, 399},   {"reversed clicks", 311, 27, 27, 311},
        {"one segment", 200, 201, 200, 201}, {"one segment reversed", 201, 200, 200, 201},
    };
    for (const Case& c : cases) {
        const std::optional<SectionStretch> stretch = stretchBetween(measure, c.a, c.b);
        ASSERT_TRUE(stretch) << c.what;
        EXPECT_EQ(stretch->first, c.first) << c.what;
        EXPECT_EQ(stretch->last, c.last) << c.what;
        const std::vector<GeoPoint> own(points.begin() + c.first, points.begin() + c.last + 1);
        const SheetEntry row = stretchEntry(RoadSection{}, 0, measure, *stretch);
        EXPECT_EQ(bitsOf(row.miles), bitsOf(routeLengthMiles(own))) << c.what;
        // Its place: the section's length up to each end, and the whole.
        const std::vector<GeoPoint> toFirst(points.begin(), points.begin() + c.first + 1);
        const std::vector<GeoPoint> toLast(points.begin(), points.begin() + c.last + 1);
        EXPECT_EQ(bitsOf(stretch->startMile), bitsOf(routeLengthMiles(toFirst))) << c.what;
        EXPECT_EQ(bitsOf(stretch->endMile), bitsOf(routeLengthMiles(toLast))) << c.what;
        EXPECT_EQ(bitsOf(stretch->sectionMiles), bitsOf(routeLengthMiles(points))) << c.what;
        // The same four taken in one pass, as an opened sheet's rows are measured.
        const RunLengths lengths = runLengthsMiles(points, c.first, c.last);
        EXPECT_EQ(bitsOf(lengths.run), bitsOf(row.miles)) << c.what;
        EXPECT_EQ(bitsOf(lengths.toFirst), bitsOf(stretch->startMile)) << c.what;
        EXPECT_EQ(bitsOf(lengths.toLast), bitsOf(stretch->endMile)) << c.what;
        EXPECT_EQ(bitsOf(lengths.whole), bitsOf(stretch->sectionMiles)) << c.what;
    }
    // A stretch of the whole section has exactly the section's length.
    EXPECT_EQ(bitsOf(stretchLengthMiles(measure, 0, 399)), bitsOf(routeLengthMiles(points)));
}

TEST(SectionStretch, TheDifferenceOfTwoMilesIsNotTheLength) {
    // Why the length is summed afresh: on a long section, end mile minus start mile differs
    // from the sum of the steps between in the last bits for some stretch.
    const std::vector<GeoPoint> points = course(3000);
    const SectionMeasure measure = measureSection(points);
    bool differs = false;
    for (uint32_t first = 1; first < 2990 && !differs; first += 7) {
        const double summed = stretchLengthMiles(measure, first, first + 9);
        differs = summed != measure.mileAt[first + 9] - measure.mileAt[first];
    }
    EXPECT_TRUE(differs);
}

TEST(SectionStretch, NoStretchOfOnePointOrPastTheEnd) {
    const SectionMeasure measure = measureSection(course(10));
    EXPECT_FALSE(stretchBetween(measure, 4, 4));
    EXPECT_FALSE(stretchBetween(measure, 3, 10));
    EXPECT_FALSE(stretchBetween(measure, 10, 3));
    EXPECT_FALSE(stretchBetween(measureSection({}), 0, 1));
    EXPECT_TRUE(stretchBetween(measure, 9, 0));
}

WideString classicMiles(double miles) {
    return classicFixed(miles, 3);
}

WideString commaMiles(double miles) {
    return replaceDecimalPoint(classicFixed(miles, 3), u",");
}

TEST(StretchText, PlaceInEachLanguageAndSeparator) {
    const SectionStretch stretch{10, 20, 12.1, 15.3144, 233.3349};
    struct Case {
        UiLanguage language;
        WideString (*number)(double);
        const char* text;
    };
    const Case cases[] = {
        {UiLanguage::English, classicMiles, "from mile 12.100 to mile 15.314 of 233.335"},
        {UiLanguage::English, commaMiles, "from mile 12,100 to mile 15,314 of 233,335"},
        {UiLanguage::Spanish, commaMiles, "de la milla 12,100 a la milla 15,314 de 233,335"},
        {UiLanguage::Spanish, classicMiles, "de la milla 12.100 a la milla 15.314 de 233.335"},
        {UiLanguage::French, commaMiles, "du mille 12,100 au mille 15,314 sur 233,335"},
        {UiLanguage::French, classicMiles, "du mille 12.100 au mille 15.314 sur 233.335"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(stretchPlaceText(c.language, stretch, c.number)), c.text);
    // On screen: the length, then the place in the user's own separator.
    const WideString separator = platform::decimalSeparator();
    EXPECT_EQ(utf8(stretchLengthText(UiLanguage::English, 3.2144, stretch)),
              utf8(replaceDecimalPoint(u"3.214", separator) + u" mi (from mile " +
                   replaceDecimalPoint(u"12.100", separator) + u" to mile " +
                   replaceDecimalPoint(u"15.314", separator) + u" of " +
                   replaceDecimalPoint(u"233.335", separator) + u")"));
}

// The CTest runs of the core tests under a decimal comma (LC_ALL) check the full stop too.
TEST(StretchText, TrackNameIsTheSectionsWithItsMilesInEveryLanguage) {
    const std::string locale = testEnv("LC_ALL");
    if (locale.rfind("es_", 0) == 0 || locale.rfind("fr_", 0) == 0) {
        ASSERT_EQ(platform::decimalSeparator(), u",") << locale << " is not in effect";
    }
    SheetEntry row;
    row.section.name = u"Dalton Hwy";
    row.section.sectionNumber = 165;
    row.stateIndex = 1;  // Alaska
    EXPECT_EQ(utf8(trackName(row)), "AK / Dalton Hwy  #165");
    row.stretch = SectionStretch{3, 90, 12.0996, 15.31449, 233.335};
    EXPECT_EQ(utf8(trackName(row)), "AK / Dalton Hwy  #165  miles 12.100\u201315.314");
    EXPECT_EQ(escapeXmlUtf8(trackName(row)),
              "AK / Dalton Hwy  #165  miles 12.100\xE2\x80\x93"
              "15.314");
}

TEST(MileageReport, AStretchIsItsLabelItsPlaceAndItsLength) {
    SheetEntry whole;
    whole.section.name = u"Dalton Hwy";
    whole.section.sectionNumber = 165;
    whole.stateIndex = 1;
    whole.miles = 233.3349;
    SheetEntry part = whole;
    part.miles = 3.2144;
    part.stretch = SectionStretch{3, 90, 12.1, 15.3144, 233.3349};
    const std::string report = utf8(
        mileageReportText({whole, part}, StateTable, reportWords(UiLanguage::French), commaMiles));
    EXPECT_EQ(report,
              "\u00c9tat\tTron\u00e7on\tMilles\r\n"
              "AK\tDalton Hwy  #165\t233,335\r\n"
              "AK\tDalton Hwy  #165  (du mille 12,100 au mille 15,314 sur 233,335)\t3,214\r\n"
              "\r\n"
              "\u00c9tat\tNom\tMilles\r\n"
              "AK\tAlaska\t236,549\r\n"
              "Total\t\t236,549\r\n");
}

}  // namespace
