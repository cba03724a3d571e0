#include <gtest/gtest.h>

#include "shell/app_state.h"

namespace {

TEST(Scaled, RoundsHalfAwayFromZero) {
    struct Case {
        double scale;
        double value;
        int32_t pixels;
    };
    const Case cases[] = {
        {1.0, 780, 780},   {1.5, 23, 35},    {1.5, 321, 482}, {1.5, 780, 1170},
        {1.25, 574, 718},  {1.25, 23, 29},   {1.0, 34.5, 35}, {1.0, 717.5, 718},
        {1.0, -34.5, -35}, {2.0, 574, 1148}, {1.5, 5, 8},     {1.5, 4, 6},
        {1.0, 3e9, 0},     {1.0, -3e9, 0},   {2.0, 2e9, 0},   {1.0, 2147483647.0, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaledBy(c.scale, c.value), c.pixels) << c.scale << " x " << c.value;
    }
    // Until start-up reads the system DPI, lengths stay in 96-dpi units.
    appState = AppState{};
    EXPECT_EQ(scaled(780), 780);
    appState.dpiScale = 1.25;
    EXPECT_EQ(scaled(77), 96);
    EXPECT_EQ(scaled(80), 100);
    appState.dpiScale = 1.0;
}

TEST(LocalizedText, PicksByLanguageWithEnglishFallback) {
    const LocalizedText text = {u"Remove", u"Quitar", u"Retirer"};
    struct Case {
        int32_t language;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0, u"Remove"}, {1, u"Quitar"}, {2, u"Retirer"}, {3, u"Remove"}, {-1, u"Remove"}};
    for (const Case& c : cases) {
        EXPECT_EQ(WideString(pick(text, static_cast<UiLanguage>(c.language))), c.expected);
    }
}

}  // namespace
