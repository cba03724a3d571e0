// What a second start says of the files the running copy did not take, in each language.
#include <gtest/gtest.h>

#include "ui/handover_text.h"
#include "tests/support/wide_print.h"

namespace {

TEST(HandOverText, NamesTheFilesThatWereNotOpened) {
    const std::vector<WideString> two = {u"C:\\trips\\may.gpx", u"D:/june.gpx"};
    struct Case {
        UiLanguage language;
        const char16_t* expected;
    };
    const Case cases[] = {
        {UiLanguage::English,
         u"Wayledger is running but did not answer in time, so these files were not opened:\r\n"
         u"\r\nmay.gpx\r\njune.gpx\r\n\r\nOpen them again in a moment."},
        {UiLanguage::Spanish,
         u"Wayledger está abierto pero no respondió a tiempo, así que estos archivos no se "
         u"abrieron:\r\n\r\nmay.gpx\r\njune.gpx\r\n\r\nVuelve a abrirlos dentro de un momento."},
        {UiLanguage::French,
         u"Wayledger est ouvert mais n’a pas répondu à temps\u00a0; ces fichiers n’ont pas été "
         u"ouverts\u00a0:\r\n\r\nmay.gpx\r\njune.gpx\r\n\r\nOuvrez-les de nouveau dans un "
         u"instant."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(handOverFailedText(c.language, two)), utf8(c.expected));
}

// 500 files selected in Explorer, each name as long as a handed path may be: ten names of 80
// characters and how many more.
TEST(HandOverText, ManyAndLongNamesAreCut) {
    const WideString longName = WideString(32767 - 4, u'n') + u".gpx";
    const std::vector<WideString> paths(500, longName);
    const WideString text = handOverFailedText(UiLanguage::English, paths);
    const WideString cut = WideString(80, u'n') + u"\u2026";
    size_t names = 0;
    for (size_t at = text.find(u"\r\n" + cut + u"\r\n"); at != WideString::npos;
         at = text.find(u"\r\n" + cut + u"\r\n", at + 1))
        ++names;
    EXPECT_EQ(names, 10u);
    EXPECT_NE(text.find(u"\r\n\u2026 and 490 more\r\n"), WideString::npos);
    EXPECT_LT(text.size(), 1200u);
}

}  // namespace
