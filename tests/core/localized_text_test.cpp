#include <gtest/gtest.h>

#include "platform/localized_text.h"
#include "platform/wide_text.h"

namespace {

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
