// One table for both builds: the POSIX converter must give what MultiByteToWideChar gives.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

struct Case {
    const char* what;
    std::string bytes;
    WideString units;
};

// Every byte below 0x80, zero included, in one run: a unit each, of the same value.
std::string everyAsciiByte() {
    std::string bytes;
    for (int b = 0; b < 0x80; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

WideString everyAsciiUnit() {
    WideString units;
    for (int b = 0; b < 0x80; ++b) units.push_back(static_cast<char16_t>(b));
    return units;
}

const Case CASES[] = {
    {"empty", "", u""},
    {"ascii", "Main St", u"Main St"},
    {"every ascii byte", everyAsciiByte(), everyAsciiUnit()},
    {"ascii, then one two-byte letter at the very end", "Calle Espa\xc3\xb1", u"Calle Espa\u00f1"},
    {"two-byte",
     "Pe\xc3\xb1"
     "a",
     {u'P', u'e', 0x00F1, u'a'}},
    {"three-byte", "\xe2\x80\xa6", {0x2026}},
    {"four-byte becomes a surrogate pair", "\xf0\x9f\x9a\x97", {0xD83D, 0xDE97}},
    {"highest code point", "\xf4\x8f\xbf\xbf", {0xDBFF, 0xDFFF}},
    {"zero byte inside", std::string("a\0b", 3), WideString(u"a\0b", 3)},
    {"lone continuation byte",
     "a\x80"
     "b",
     {u'a', 0xFFFD, u'b'}},
    {"two continuation bytes", "\x80\xbf", {0xFFFD, 0xFFFD}},
    {"invalid byte ff", "x\xffy", {u'x', 0xFFFD, u'y'}},
    {"overlong c0 af", "\xc0\xaf", {0xFFFD, 0xFFFD}},
    {"overlong e0 80 af", "\xe0\x80\xaf", {0xFFFD, 0xFFFD}},
    {"overlong f0 80 80 af", "\xf0\x80\x80\xaf", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"surrogate encoded ed a0 80", "\xed\xa0\x80", {0xFFFD, 0xFFFD}},
    {"above U+10FFFF f4 90 80 80", "\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"cut off at the end", "ab\xe2\x82", {u'a', u'b', 0xFFFD}},
    {"cut-off lead swallows what follows it",
     "x\xe2"
     "A",
     {u'x', 0xFFFD}},
    {"cut-off four-byte lead at the end", "\xf0\x9f", {0xFFFD}},
    {"f5 lead", "\xf5\x80", {0xFFFD, 0xFFFD}},
    {"truncated three-byte then ascii",
     "\xe2\x82"
     "A",
     {0xFFFD, u'A'}},
    {"three-byte lead then ascii",
     "\xe2"
     "AB",
     {0xFFFD, u'A', u'B'}},
    {"truncated four-byte then ascii",
     "\xf0\x9f\x9a"
     "Z",
     {0xFFFD, u'Z'}},
    {"valid after invalid", "\xc3\x28\xc3\xa9", {0xFFFD, u'(', 0x00E9}},
};

TEST(Utf8ToWide, TableOfValidAndMalformedInput) {
    for (const Case& c : CASES) {
        EXPECT_EQ(utf8ToWide(c.bytes.data(), c.bytes.size()), c.units) << c.what;
    }
}

TEST(Utf8ToWide, ConvertsExactlyTheCountedBytes) {
    const char bytes[] = "Main St and more";
    EXPECT_EQ(utf8ToWide(bytes, 4), u"Main");
}

TEST(WideToUtf8, RoundTripsWellFormedText) {
    for (const Case& c : CASES) {
        if (c.units.find(0xFFFD) != WideString::npos)
            continue;
        EXPECT_EQ(wideToUtf8(c.units), c.bytes) << c.what;
    }
    EXPECT_EQ(wideToUtf8(WideString{0xD800, u'a'}),
              "\xef\xbf\xbd"
              "a");
}

}  // namespace
