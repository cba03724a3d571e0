// The status texts of opening a saved sheet, in the three languages.
#include <gtest/gtest.h>

#include "gpx/saved_sheet_text.h"
#include "tests/support/wide_print.h"

namespace {

SavedSheetResult refused(SavedSheetProblem problem, uint32_t track, const char16_t* name,
                         const char16_t* reason = u"", uint32_t error = 0) {
    SavedSheetResult result;
    result.problem = problem;
    result.track = track;
    result.trackName = name;
    result.systemReason = reason;
    result.systemError = error;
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
        {en, refused(P::Changed, 2, u"CO / Bob&apos;s Rd  #2"),
         u"Not opened: trip.gpx, track 2 “CO / Bob&apos;s Rd  #2”: the file was changed by "
         u"another program after it was saved."},
        {es, refused(P::Changed, 0, u""),
         u"No se abrió: trip.gpx: otro programa modificó el archivo después de guardarlo."},
        {fr, refused(P::Changed, 0, u""),
         u"Non ouvert\u00a0: trip.gpx\u00a0: le fichier a été modifié par un autre programme "
         u"après son enregistrement."},
        {en, refused(P::PartOfSection, 4, u"AK / Dalton Hwy  #165"),
         u"Not opened: trip.gpx, track 4 “AK / Dalton Hwy  #165”: it holds only part of its "
         u"section’s points, so the file was changed after it was saved."},
        {es, refused(P::PartOfSection, 1, u""),
         u"No se abrió: trip.gpx, trazado 1: solo tiene parte de los puntos de su tramo, así que "
         u"el archivo se modificó después de guardarlo."},
        {fr, refused(P::PartOfSection, 2, u""),
         u"Non ouvert\u00a0: trip.gpx, tracé 2\u00a0: il ne contient qu’une partie des points de "
         u"son "
         u"tronçon, le fichier a donc été modifié après son enregistrement."},
        {en, refused(P::NotAFile, 0, u""), u"Not opened: trip.gpx: not a file."},
        {es, refused(P::NotAFile, 0, u""), u"No se abrió: trip.gpx: no es un archivo."},
        {fr, refused(P::NotAFile, 0, u""),
         u"Non ouvert\u00a0: trip.gpx\u00a0: ce n’est pas un fichier."},
        {fr, refused(P::Unreadable, 0, u"", u"Accès refusé"),
         u"Non ouvert\u00a0: trip.gpx\u00a0: lecture du fichier impossible (Accès refusé)."},
        // The system's words win over its number; without words the number is told in the
        // window's language; without either, nothing is added.
        {en, refused(P::Unreadable, 0, u"", u"Access denied", 5),
         u"Not opened: trip.gpx: the file cannot be read (Access denied)."},
        {en, refused(P::Unreadable, 0, u"", u"", 1117),
         u"Not opened: trip.gpx: the file cannot be read (error 1117)."},
        {fr, refused(P::Unreadable, 0, u"", u"", 1117),
         u"Non ouvert\u00a0: trip.gpx\u00a0: lecture du fichier impossible (erreur 1117)."},
        {en, refused(P::Unreadable, 0, u"", u"", 0),
         u"Not opened: trip.gpx: the file cannot be read."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(openedText(c.language, u"trip.gpx", c.result)), utf8(c.expected));
}

TEST(SavedSheetText, SaysHowManyOpenedRowsWereOnTheSheetAlready) {
    const UiLanguage en = UiLanguage::English, es = UiLanguage::Spanish, fr = UiLanguage::French;
    struct Case {
        UiLanguage language;
        size_t rows, already;
        const char16_t* expected;
    };
    const Case cases[] = {
        {en, 3, 0, u"3 sections opened from trip.gpx."},
        {en, 3, 3, u"3 sections opened from trip.gpx; 3 were on the sheet already."},
        {en, 3, 1, u"3 sections opened from trip.gpx; 1 was on the sheet already."},
        {es, 2, 2, u"2 tramos abiertos de trip.gpx; 2 ya estaban en la hoja."},
        {es, 1, 1, u"1 tramo abierto de trip.gpx; 1 ya estaba en la hoja."},
        {fr, 4, 2, u"4 tronçons ouverts depuis trip.gpx\u00a0; 2 étaient déjà dans la feuille."},
        {fr, 1, 1, u"1 tronçon ouvert depuis trip.gpx\u00a0; 1 était déjà dans la feuille."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(openedText(c.language, u"trip.gpx", opened(c.rows), c.already)),
                  utf8(c.expected));
}

TEST(SavedSheetText, LongTrackNamesAreCut) {
    const WideString name(200, u'x');
    const WideString text = openedText(UiLanguage::English, u"a.gpx",
                                       refused(SavedSheetProblem::NotInCatalog, 1, name.c_str()));
    EXPECT_NE(text.find(WideString(STATUS_TRACK_NAME_MAX, u'x') + u"\u2026\u201d"),
              WideString::npos);
    EXPECT_EQ(text.find(WideString(STATUS_TRACK_NAME_MAX + 1, u'x')), WideString::npos);
}

// A second start may hand over a name of 32,767 characters: every text that shows it keeps 80
// of them, so the status line stays short however long the name.
TEST(SavedSheetText, LongFileNamesAreCut) {
    const WideString name = WideString(32767 - 4, u'n') + u".gpx";
    const WideString cut = WideString(80, u'n') + u"\u2026";
    struct Case {
        const char* what;
        WideString text;
        WideString expected;
    };
    const Case cases[] = {
        {"opening", openingText(UiLanguage::English, name), u"Opening " + cut + u"\u2026"},
        {"opened", openedText(UiLanguage::Spanish, name, opened(2)),
         u"2 tramos abiertos de " + cut + u"."},
        {"refused",
         openedText(UiLanguage::French, name, refused(SavedSheetProblem::Damaged, 0, u"")),
         u"Non ouvert\u00a0: " + cut + u"\u00a0: le fichier est endommagé ou tronqué."},
        {"a name of 80 is whole", openingText(UiLanguage::English, WideString(80, u'n')),
         u"Opening " + WideString(80, u'n') + u"\u2026"},
    };
    for (const Case& c : cases) {
        // Only the lengths are shown on a failure: a whole name would fill the log.
        EXPECT_EQ(c.text.size(), c.expected.size()) << c.what;
        EXPECT_TRUE(c.text == c.expected) << c.what;
    }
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

TEST(SavedSheetText, AnOpenThatDoesNotEndCanBeStopped) {
    struct Case {
        UiLanguage language;
        const char* expectedHint;
        const char* expectedStopped;
    };
    const Case cases[] = {
        {UiLanguage::English, "Opening COM1… Press Esc to stop opening it.",
         "Not opened: COM1: opening stopped."},
        {UiLanguage::Spanish, "Abriendo COM1… Pulsa Esc para dejar de abrirlo.",
         "No se abrió: COM1: se dejó de abrir."},
        {UiLanguage::French, "Ouverture de COM1… Appuyez sur Échap pour arrêter l’ouverture.",
         "Non ouvert\u00a0: COM1\u00a0: ouverture arrêtée."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(openingStopHintText(c.language, u"COM1")), c.expectedHint);
        EXPECT_EQ(utf8(openingStoppedText(c.language, u"COM1")), c.expectedStopped);
    }
}

}  // namespace
