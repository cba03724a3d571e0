// The text catalogue: every text in every language, and the check that finds one missing.
#include <gtest/gtest.h>

#include "text/text_catalogue.h"
#include "platform/wide_text.h"

namespace {

TEST(TextCatalogue, EveryTextHasEveryLanguage) {
    EXPECT_EQ(missingTranslations(textCatalogue()), 0u);
    // Only the one text meant to be empty is empty.
    for (const TextRow& row : textCatalogue()) {
        if (row.id == TextId::NoText)
            continue;
        for (const char16_t* text : row.text)
            EXPECT_NE(WideString(text), u"") << static_cast<int>(row.id);
    }
}

TEST(TextCatalogue, FindsAMissingOrMisplacedText) {
    // A catalogue of the same shape with one hole of each kind the check must find: a language
    // left out (the column a fourth language would add first), an empty translation, a row out
    // of order.
    struct Case {
        const char* what;
        std::array<TextRow, 3> rows;
        size_t missing;
    };
    const Case cases[] = {
        {"complete",
         {{{TextId::UnnamedRoad, {u"a", u"b", u"c"}},
           {TextId::ReportStateHeading, {u"a", u"b", u"c"}},
           {TextId::ReportSectionHeading, {u"", u"", u""}}}},
         0},
        {"a language left out",
         {{{TextId::UnnamedRoad, {u"a", u"b", u"c"}},
           {TextId::ReportStateHeading, {u"a", u"b"}},
           {TextId::ReportSectionHeading, {u"a", u"b", u"c"}}}},
         1},
        {"an empty translation",
         {{{TextId::UnnamedRoad, {u"a", u"", u"c"}},
           {TextId::ReportStateHeading, {u"a", u"b", u"c"}},
           {TextId::ReportSectionHeading, {u"a", u"b", u"c"}}}},
         1},
        {"a row out of order",
         {{{TextId::UnnamedRoad, {u"a", u"b", u"c"}},
           {TextId::ReportSectionHeading, {u"a", u"b", u"c"}},
           {TextId::ReportStateHeading, {u"a", u"b", u"c"}}}},
         2},
    };
    for (const Case& c : cases) EXPECT_EQ(missingTranslations(c.rows), c.missing) << c.what;
}

TEST(TextCatalogue, PicksByLanguageWithEnglishFallback) {
    struct Case {
        int32_t language;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0, u"Remove"}, {1, u"Quitar"}, {2, u"Retirer"}, {3, u"Remove"}, {-1, u"Remove"}};
    for (const Case& c : cases)
        EXPECT_EQ(WideString(pick(TextId::Remove, static_cast<UiLanguage>(c.language))),
                  c.expected);
}

// The Spanish texts speak to the user as tú, as "Elige tramos para preparar tu hoja" does: no
// imperative or pronoun of usted.
TEST(TextCatalogue, SpanishSpeaksToTheUserAsTu) {
    const char16_t* usted[] = {u"Haga ",   u"haga ",    u"Pulse ",     u"pulse ",      u"Vuelva ",
                               u"vuelva ", u"Elija ",   u"elija ",     u"Seleccione ", u"Escriba ",
                               u"Abra ",   u"Intente ", u"Compruebe ", u"Espere ",     u"Cierre ",
                               u"usted",   u"Usted",    u" su hoja",   u"Su hoja"};
    for (const TextRow& row : textCatalogue()) {
        const WideString spanish = row.text[static_cast<size_t>(UiLanguage::Spanish)];
        for (const char16_t* form : usted)
            EXPECT_EQ(spanish.find(form), WideString::npos) << "row " << static_cast<int>(row.id);
    }
}

}  // namespace
