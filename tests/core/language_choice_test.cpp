#include <gtest/gtest.h>

#include "platform/wide_text.h"
#include "ui/language_choice.h"

namespace {

TEST(LanguageChoice, PrimaryLanguagePicksTheInterface) {
    struct Case {
        const char* what;
        uint16_t languageId;
        UiLanguage language;
        const char16_t* name;
        uint16_t threadId;
    };
    const Case cases[] = {
        {"Spanish, Spain", 0x0C0A, UiLanguage::Spanish, u"es-ES", 0x040A},
        {"Spanish, traditional sort", 0x040A, UiLanguage::Spanish, u"es-ES", 0x040A},
        {"Spanish, Mexico", 0x080A, UiLanguage::Spanish, u"es-ES", 0x040A},
        {"Spanish, Argentina", 0x2C0A, UiLanguage::Spanish, u"es-ES", 0x040A},
        {"French, France", 0x040C, UiLanguage::French, u"fr-FR", 0x040C},
        {"French, Canada", 0x0C0C, UiLanguage::French, u"fr-FR", 0x040C},
        {"English, United States", 0x0409, UiLanguage::English, u"en-US", 0x0409},
        {"Catalan", 0x0403, UiLanguage::English, u"en-US", 0x0409},
        {"Portuguese, Brazil", 0x0416, UiLanguage::English, u"en-US", 0x0409},
        {"German", 0x0407, UiLanguage::English, u"en-US", 0x0409},
        {"neutral", 0x0000, UiLanguage::English, u"en-US", 0x0409},
        {"only bits above the primary language", 0xFC00, UiLanguage::English, u"en-US", 0x0409},
    };
    for (const Case& c : cases) {
        const LanguageChoice choice = chooseLanguage(c.languageId);
        EXPECT_EQ(choice.language, c.language) << c.what;
        EXPECT_EQ(WideString(choice.preferredName), c.name) << c.what;
        EXPECT_EQ(choice.threadLanguageId, c.threadId) << c.what;
    }
}

}  // namespace
