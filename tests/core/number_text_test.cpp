#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/section_label.h"
#include "tests/support/wide_print.h"

namespace {

// The classic form with the full stop replaced by this machine's separator, as the user sees it.
WideString withUserSeparator(const char16_t* classic) {
    return replaceDecimalPoint(classic, platform::decimalSeparator());
}

TEST(FormatFixed, ClassicDigitsWithTheUserSeparator) {
    struct Case {
        double value;
        int digits;
        const char16_t* classic;
    };
    const Case cases[] = {
        {0.0, 3, u"0.000"},
        {69.093418985531, 3, u"69.093"},
        {138.17631444161117, 3, u"138.176"},
        {12436.815417395579, 3, u"12436.815"},  // never grouped
        {0.0005, 3, u"0.001"},                  // the stored double lies just above 0.0005
        {0.0004, 3, u"0.000"},
        {0.0008, 3, u"0.001"},
        {1.5, 3, u"1.500"},
        {12.3456, 3, u"12.346"},
        {1234567.0, 3, u"1234567.000"},
        {-3.14159, 2, u"-3.14"},
        {7.0, 0, u"7"},  // no decimals: no separator at all
        {0.999999, 3, u"1.000"},
        {1e20, 3, u"100000000000000000000.000"},
        {16384.0011, 3, u"16384.001"},  // in single precision it would be 16384.002
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(formatFixed(c.value, c.digits)), utf8(withUserSeparator(c.classic)))
            << c.value << " with " << c.digits;
    }
}

TEST(FormatFixed, HoldsTheLargestValueItIsMeantFor) {
    // Just below 1e75 the three-decimal text has 79 characters and still fits.
    const double value = 9.99e74;
    char expected[200];
    std::snprintf(expected, sizeof expected, "%.3f", value);
    WideString classic;
    for (const char* p = expected; *p; ++p) classic += static_cast<char16_t>(*p);
    ASSERT_EQ(classic.size(), 79u);
    EXPECT_EQ(utf8(formatFixed(value, 3)),
              utf8(replaceDecimalPoint(classic, platform::decimalSeparator())));
}

// Every saved stretch's name carries its miles in this text, and a file is read back by
// comparing them with printf's, so the two must never differ: not at the exact halves (to
// even), not for infinities, NaNs or a text too long for the buffer.
TEST(ClassicFixed, TheTextPrintfGives) {
    auto printed = [](double value, int digits) {
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", digits, value);
        WideString wide;
        for (const char* p = text; *p && wide.size() < 79; ++p) wide += static_cast<char16_t>(*p);
        return utf8(wide);
    };
    const double values[] = {0.0,     -0.0, 0.0625, 0.1875,    2.0625,     1.0005,   0.0005,
                             -2.5,    0.5,  1.5,    123.4565,  4.9e-324,   1e-310,   1e75,
                             9.99e74, 1e76, -1e80,  1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
    for (const double value : values)
        for (const int digits : {0, 1, 3, 6})
            EXPECT_EQ(utf8(classicFixed(value, digits)), printed(value, digits))
                << value << " with " << digits;
    // Lengths as sums of steps give doubles of every kind: a spread of them, the same seed
    // every run.
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> exponent(-8.0, 8.0);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::pow(10.0, exponent(random));
        ASSERT_EQ(utf8(classicFixed(value, 3)), printed(value, 3)) << value;
    }
}

TEST(ReplaceDecimalPoint, ReplacesOnlyTheFirstFullStop) {
    struct Case {
        const char16_t* text;
        const char16_t* separator;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"69.093", u".", u"69.093"},
        {u"69.093", u",", u"69,093"},
        {u"69.093", u"<>", u"69<>093"},  // a separator of two characters replaces the one stop
        {u"1.500", u"\u066B", u"1\u066B500"},
        {u"0.000", u"::.", u"0::.000"},
        {u"1.2.3", u",", u"1,2.3"},
        {u"7", u",", u"7"},
        {u".5", u",", u",5"},
        {u"5.", u",", u"5,"},
        {u"0.000", u"", u"0000"},
        {u"", u",", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(replaceDecimalPoint(c.text, c.separator)), utf8(c.expected))
            << utf8(c.text) << " with " << utf8(c.separator);
    }
}

TEST(MilesText, ThreeDecimalsAndTheUnit) {
    struct Case {
        double miles;
        const char16_t* classic;
    };
    const Case cases[] = {
        {12.3456, u"12.346 mi"},
        {1.5, u"1.500 mi"},
        {0.0, u"0.000 mi"},
        {69.093418985531, u"69.093 mi"},
        {12436.815417395579, u"12436.815 mi"},
        {16384.0011, u"16384.001 mi"},  // in single precision it would be 16384.002
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(milesText(c.miles)), utf8(withUserSeparator(c.classic))) << c.miles;
}

TEST(DecimalText, PlainUnsignedDigits) {
    struct Case {
        uint32_t n;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0, u"0"},
        {9, u"9"},
        {10, u"10"},
        {99, u"99"},
        {100, u"100"},
        {101, u"101"},
        {1000, u"1000"},
        {13789, u"13789"},
        {1000000, u"1000000"},
        {2147483648u, u"2147483648"},
        {4294967295u, u"4294967295"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(decimalText(c.n)), utf8(c.expected)) << c.n;
}

TEST(SectionLabel, NameTwoSpacesAndNumber) {
    struct Case {
        const char16_t* name;
        int32_t number;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"Main St", 12, u"Main St  #12"},         {u"Peña Blvd", 7, u"Peña Blvd  #7"},
        {u"Ave", 13789, u"Ave  #13789"},           {u"", 3, u"  #3"},
        {u"Unnamed road", 1, u"Unnamed road  #1"}, {u"  spaced  ", 40, u"  spaced    #40"},
        {u"Big", -1, u"Big  #4294967295"},  // the number is read as unsigned 32 bits
    };
    for (const Case& c : cases) {
        RoadSection section;
        section.name = c.name;
        section.sectionNumber = c.number;
        EXPECT_EQ(utf8(sectionLabel(section)), utf8(c.expected));
    }
}

#ifndef _WIN32
// The user's locale as the environment names it (null: unset); restored when the test ends.
struct ScopedLocaleVariable {
    const char* name;
    std::string saved;
    bool had;
    ScopedLocaleVariable(const char* variable, const char* value) : name(variable) {
        const char* old = std::getenv(variable);
        had = old != nullptr;
        if (had)
            saved = old;
        if (value)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
    ~ScopedLocaleVariable() {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }
};

TEST(DecimalSeparator, FollowsTheUserLocaleOnEveryCall) {
    struct Case {
        const char* variable;
        const char* locale;
        const char16_t* separator;
        const char16_t* miles;  // 69.093418985531
        const char16_t* large;  // 12436.815417395579, grouped by none of these locales
        const char16_t* half;   // 1.5
    };
    const Case cases[] = {
        {"LC_ALL", "en_US.UTF-8", u".", u"69.093 mi", u"12436.815 mi", u"1.500 mi"},
        {"LC_ALL", "es_ES.UTF-8", u",", u"69,093 mi", u"12436,815 mi", u"1,500 mi"},
        {"LC_ALL", "de_DE.UTF-8", u",", u"69,093 mi", u"12436,815 mi", u"1,500 mi"},
        {"LC_ALL", "fr_FR.UTF-8", u",", u"69,093 mi", u"12436,815 mi", u"1,500 mi"},
        {"LC_ALL", "C", u".", u"69.093 mi", u"12436.815 mi", u"1.500 mi"},
        {"LC_NUMERIC", "es_ES.UTF-8", u",", u"69,093 mi", u"12436,815 mi", u"1,500 mi"},
    };
    ScopedLocaleVariable noAll("LC_ALL", nullptr);
    for (const Case& c : cases) {
        ScopedLocaleVariable chosen(c.variable, c.locale);
        EXPECT_EQ(utf8(platform::decimalSeparator()), utf8(c.separator)) << c.locale;
        EXPECT_EQ(utf8(milesText(69.093418985531)), utf8(c.miles)) << c.locale;
        EXPECT_EQ(utf8(milesText(12436.815417395579)), utf8(c.large)) << c.locale;
        EXPECT_EQ(utf8(milesText(1.5)), utf8(c.half)) << c.locale;
    }
}

TEST(DecimalSeparator, FullStopWhenTheLocaleIsUnknown) {
    ScopedLocaleVariable chosen("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(utf8(platform::decimalSeparator()), ".");
    EXPECT_EQ(utf8(milesText(1.5)), "1.500 mi");
}
#endif

}  // namespace
