// The status texts of opening a saved sheet, in the three languages.
#include <gtest/gtest.h>

#include "gpx/saved_sheet_text.h"
#include "tests/support/wide_print.h"

namespace {

SavedSheetResult refused(SavedSheetProblem problem, uint32_t track, const char16_t* name,
                         const char16_t* reason = u"") {
    SavedSheetResult result;
    result.problem = problem;
    result.track = track;
    result.trackName = name;
    result.systemReason = reason;
    return result;
}

SavedSheetResult opened(size_t rows) {
    SavedSheetResult result;
    result.rows.resize(rows);
    return result;
}

TEST(SavedSheetText, SaysWhatWasOpenedOrWhyNot) {
    using P = SavedSheetProblem;
    const UiLanguage en = UiLanguage::English, es = UiLanguage::Spanish, fr = UiLanguage::French;
    struct Case {
        UiLanguage language;
        SavedSheetResult result;
        const char16_t* expected;
    };
    const Case cases[] = {
        {en, opened(3), u"3 sections opened from trip.gpx."},
        {en, opened(1), u"1 section opened from trip.gpx."},
        {es, opened(2), u"2 tramos abiertos de trip.gpx."},
        {es, opened(1), u"1 tramo abierto de trip.gpx."},
        {fr, opened(5), u"5 tronçons ouverts depuis trip.gpx."},
        {fr, opened(1), u"1 tronçon ouvert depuis trip.gpx."},
        {en, refused(P::NotWayledger, 0, u""),
         u"Not opened: trip.gpx: not a sheet saved by Wayledger."},
        {en, refused(P::NotInCatalog, 2, u"AL / Main St  #3"),
         u"Not opened: trip.gpx, track 2 “AL / Main St  #3”: its section is not in this road "
         u"catalog (a different road data version)."},
        {en, refused(P::Damaged, 7, u""),
         u"Not opened: trip.gpx, track 7: the file is damaged or cut off."},
        {en, refused(P::Unreadable, 0, u"", u"Access denied"),
         u"Not opened: trip.gpx: the file cannot be read (Access denied)."},
        {es, refused(P::NotInCatalog, 1, u"CO / Peña Blvd  #1"),
         u"No se abrió: trip.gpx, trazado 1 “CO / Peña Blvd  #1”: su tramo no está en este "
         u"catálogo de carreteras (otra versión de los datos)."},
        {es, refused(P::Damaged, 0, u""),
         u"No se abrió: trip.gpx: el archivo está dañado o incompleto."},
        {fr, refused(P::NotWayledger, 3, u"ZZ / A  #1"),
         u"Non ouvert\u00a0: trip.gpx, tracé 3 «\u00a0ZZ / A  #1\u00a0»\u00a0: ce n’est pas un "
         u"relevé enregistré par Wayledger."},
        {fr, refused(P::Unreadable, 0, u"", u"Accès refusé"),
         u"Non ouvert\u00a0: trip.gpx\u00a0: lecture du fichier impossible (Accès refusé)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(openedText(c.language, u"trip.gpx", c.result)), utf8(c.expected));
}

TEST(SavedSheetText, LongTrackNamesAreCut) {
    const WideString name(200, u'x');
    const WideString text = openedText(UiLanguage::English, u"a.gpx",
                                       refused(SavedSheetProblem::NotInCatalog, 1, name.c_str()));
    EXPECT_NE(text.find(WideString(STATUS_TRACK_NAME_MAX, u'x') + u"\u2026\u201d"),
              WideString::npos);
    EXPECT_EQ(text.find(WideString(STATUS_TRACK_NAME_MAX + 1, u'x')), WideString::npos);
}

TEST(SavedSheetText, FileNameAndOpening) {
    struct Case {
        const char16_t* path;
        const char16_t* name;
    };
    const Case cases[] = {{u"C:\\users\\me\\Documents\\trip.gpx", u"trip.gpx"},
                          {u"Z:/tmp/a b.gpx", u"a b.gpx"},
                          {u"plain.gpx", u"plain.gpx"},
                          {u"C:\\folder\\", u""}};
    for (const Case& c : cases) EXPECT_EQ(utf8(WideString(fileNameOf(c.path))), utf8(c.name));
    EXPECT_EQ(utf8(openingText(UiLanguage::English, u"trip.gpx")), "Opening trip.gpx…");
    EXPECT_EQ(utf8(openingText(UiLanguage::Spanish, u"trip.gpx")), "Abriendo trip.gpx…");
    EXPECT_EQ(utf8(openingText(UiLanguage::French, u"trip.gpx")), "Ouverture de trip.gpx…");
}

}  // namespace
