#pragma once
// Every text the user reads, in one table: one row per text, keyed by TextId, one column per
// interface language. A language is added as one more UiLanguage and one more column; a row
// without its text in some language fails the catalogue's test (missingTranslations).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

enum class UiLanguage : int32_t { English = 0, Spanish = 1, French = 2 };
constexpr size_t LANGUAGE_COUNT = 3;

enum class TextId : uint16_t {
    // The catalog
    UnnamedRoad,
    // The mileage report and its copy
    ReportStateHeading,
    ReportSectionHeading,
    ReportMilesHeading,
    ReportNameHeading,
    ReportTotalWord,
    ReportCopied,
    ReportCopiedSection,
    ReportCopiedSections,
    ClipboardBusy,
    // Opening a saved sheet
    Opening,
    OpenedOne,
    OpenedMany,
    NotOpened,
    Track,
    QuoteOpen,
    QuoteClose,
    ReasonSeparator,
    NotWayledger,
    NotInCatalog,
    Damaged,
    Changed,
    Unreadable,
    NotAFile,
    OpenStopHint,
    OpenStopped,
    GpxFilter,
    // A second start whose files the running copy did not take
    HandOverNotTaken,
    HandOverMoreStart,
    HandOverMoreEnd,
    HandOverTryAgain,
    // The main window's controls and lines
    NoText,
    StatusStart,
    StateLabel,
    FindRoadLabel,
    AddSection,
    SelectedSectionsLabel,
    Remove,
    SaveGpx,
    TotalDistanceLabel,
    TrayHint,
    Subtitle,
    CatalogFailure,
    NoMatch,
    // Menus
    SheetMenuCopy,
    SheetMenuOpen,
    EditCopy,
    EditPaste,
    EditSelectAll,
    TrayOpen,
    TrayExit,
    // Saving
    SaveStarted,
    SaveFailed,
    // The state map's county outlines
    OutlinesInOrder,
    OutlinesMissing,
    OutlinesBadHeader,
    OutlinesBadDirectory,
    OutlinesUnknownState,
    OutlinesBadCount,
    OutlinesBadRing,
    OutlinesBadCoordinate,
    OutlinesBadCounty,
    OutlinesBadName,
    OutlinesTrailingBytes,
    // The state map
    MapTitle,
    MapAdd,
    MapFitState,
    MapFitSection,
    MapLegendRoads,
    MapLegendResult,
    MapLegendCandidate,
    MapLegendSheet,
    MapMilesUnit,
    MapOneCounty,
    MapThroughOne,
    MapThroughMany,
    MapListAnd,
    MapNoCandidate,
    MapHint,
    MapNoOutlines,
    MapPreviewTip,
    MapShowOnMap,
    Count
};
constexpr size_t TEXT_COUNT = static_cast<size_t>(TextId::Count);

struct TextRow {
    TextId id;
    // Indexed by UiLanguage; a text may hold NULs of its own (the Open dialog's filter).
    std::array<const char16_t*, LANGUAGE_COUNT> text;
};

// clang-format off
inline constexpr TextRow TEXT_CATALOGUE[] = {
    // The catalog
    {TextId::UnnamedRoad, {u"Unnamed road", u"Carretera sin nombre", u"Route sans nom"}},
    // The mileage report and its copy
    {TextId::ReportStateHeading, {u"State", u"Estado", u"\u00c9tat"}},
    {TextId::ReportSectionHeading, {u"Road section", u"Tramo", u"Tron\u00e7on"}},
    {TextId::ReportMilesHeading, {u"Miles", u"Millas", u"Milles"}},
    {TextId::ReportNameHeading, {u"Name", u"Nombre", u"Nom"}},
    {TextId::ReportTotalWord, {u"Total", u"Total", u"Total"}},
    {TextId::ReportCopied,
     {u"Mileage report copied: ",
      u"Informe de distancias copiado: ",
      u"Relev\u00e9 des distances copi\u00e9\u00a0: "}},
    {TextId::ReportCopiedSection, {u" section, ", u" tramo, ", u" tron\u00e7on, "}},
    {TextId::ReportCopiedSections, {u" sections, ", u" tramos, ", u" tron\u00e7ons, "}},
    {TextId::ClipboardBusy,
     {u"The clipboard is in use by another program. Please try again.",
      u"Otro programa est\u00e1 usando el portapapeles. Int\u00e9ntalo de nuevo.",
      u"Le presse-papiers est utilis\u00e9 par un autre programme. R\u00e9essayez."}},
    // Opening a saved sheet
    {TextId::Opening, {u"Opening ", u"Abriendo ", u"Ouverture de "}},
    {TextId::OpenedOne,
     {u" section opened from ",
      u" tramo abierto de ",
      u" tron\u00e7on ouvert depuis "}},
    {TextId::OpenedMany,
     {u" sections opened from ",
      u" tramos abiertos de ",
      u" tron\u00e7ons ouverts depuis "}},
    {TextId::NotOpened, {u"Not opened: ", u"No se abri\u00f3: ", u"Non ouvert\u00a0: "}},
    {TextId::Track, {u", track ", u", trazado ", u", trac\u00e9 "}},
    {TextId::QuoteOpen, {u" \u201c", u" \u201c", u" \u00ab\u00a0"}},
    {TextId::QuoteClose, {u"\u201d", u"\u201d", u"\u00a0\u00bb"}},
    {TextId::ReasonSeparator, {u": ", u": ", u"\u00a0: "}},
    {TextId::NotWayledger,
     {u"not a sheet saved by Wayledger",
      u"no es una hoja guardada por Wayledger",
      u"ce n\u2019est pas un relev\u00e9 enregistr\u00e9 par " u"Wayledger"}},
    {TextId::NotInCatalog,
     {u"its section is not in this road catalog (a different road data version)",
      u"su tramo no est\u00e1 en este cat\u00e1logo de carreteras (otra versi\u00f3n de los " u"datos)",
      u"son tron\u00e7on n\u2019est pas dans ce catalogue routier (autre version des " u"donn\u00e9es)"}},
    {TextId::Damaged,
     {u"the file is damaged or cut off",
      u"el archivo est\u00e1 da\u00f1ado o incompleto",
      u"le fichier est endommag\u00e9 ou tronqu\u00e9"}},
    {TextId::Changed,
     {u"the file was changed by another program after it was saved",
      u"otro programa modific\u00f3 el archivo despu\u00e9s de guardarlo",
      u"le fichier a \u00e9t\u00e9 modifi\u00e9 par un autre programme apr\u00e8s son " u"enregistrement"}},
    {TextId::Unreadable,
     {u"the file cannot be read",
      u"no se puede leer el archivo",
      u"lecture du fichier impossible"}},
    {TextId::NotAFile, {u"not a file", u"no es un archivo", u"ce n\u2019est pas un fichier"}},
    {TextId::OpenStopHint,
     {u" Press Esc to stop opening it.",
      u" Pulse Esc para dejar de abrirlo.",
      u" Appuyez sur \u00c9chap pour arr\u00eater l\u2019ouverture."}},
    {TextId::OpenStopped, {u"opening stopped", u"se dej\u00f3 de abrir", u"ouverture arr\u00eat\u00e9e"}},
    {TextId::GpxFilter,
     {u"GPX files (*.gpx)\0*.gpx\0",
      u"Archivos GPX (*.gpx)\0*.gpx\0",
      u"Fichiers GPX (*.gpx)\0*.gpx\0"}},
    // A second start whose files the running copy did not take
    {TextId::HandOverNotTaken,
     {u"Wayledger is running but did not answer in time, so these files were not opened:",
      u"Wayledger est\u00e1 abierto pero no respondi\u00f3 a tiempo, as\u00ed que estos archivos no se abrieron:",
      u"Wayledger est ouvert mais n\u2019a pas r\u00e9pondu \u00e0 temps\u00a0; ces fichiers n\u2019ont pas \u00e9t\u00e9 ouverts\u00a0:"}},
    {TextId::HandOverMoreStart, {u"\u2026 and ", u"\u2026 y ", u"\u2026 et "}},
    {TextId::HandOverMoreEnd, {u" more", u" m\u00e1s", u" autres"}},
    {TextId::HandOverTryAgain,
     {u"Open them again in a moment.",
      u"Vuelva a abrirlos dentro de un momento.",
      u"Ouvrez-les de nouveau dans un instant."}},
    // The main window's controls and lines
    {TextId::NoText, {u"", u"", u""}},
    {TextId::StatusStart,
     {u"Choose road sections to build your mileage sheet.",
      u"Elige tramos para preparar tu hoja de distancias.",
      u"Choisissez des tronçons pour établir votre relevé."}},
    {TextId::StateLabel, {u"State", u"Estado", u"État"}},
    {TextId::FindRoadLabel, {u"Find a road", u"Buscar carretera", u"Rechercher une route"}},
    {TextId::AddSection, {u"Add section", u"Añadir tramo", u"Ajouter le tronçon"}},
    {TextId::SelectedSectionsLabel,
     {u"Selected sections",
      u"Tramos seleccionados",
      u"Tronçons sélectionnés"}},
    {TextId::Remove, {u"Remove", u"Quitar", u"Retirer"}},
    {TextId::SaveGpx,
     {u"Save GPX to Documents",
      u"Guardar GPX en Documentos",
      u"Enregistrer dans Documents"}},
    {TextId::TotalDistanceLabel, {u"Total distance", u"Distancia total", u"Distance totale"}},
    {TextId::TrayHint,
     {u"Close to tray · Right-click the icon to exit",
      u"Cerrar a la bandeja · Clic derecho para salir",
      u"Fermer réduit en zone de notification · Clic droit pour quitter"}},
    {TextId::Subtitle,
     {u"Road mileage & GPX tracks",
      u"Distancias y trazados GPX",
      u"Distances et tracés GPX"}},
    {TextId::CatalogFailure,
     {u"The road catalog could not be read.",
      u"No se pudo leer el catálogo.",
      u"Lecture du catalogue impossible."}},
    {TextId::NoMatch,
     {u"No matching section",
      u"Ningún tramo coincide",
      u"Aucun tronçon correspondant"}},
    // Menus
    {TextId::SheetMenuCopy,
     {u"Copy mileage report",
      u"Copiar informe de distancias",
      u"Copier le relev\u00e9 des distances"}},
    {TextId::SheetMenuOpen,
     {u"Open saved sheet\u2026",
      u"Abrir hoja guardada\u2026",
      u"Ouvrir un relev\u00e9 enregistr\u00e9\u2026"}},
    {TextId::EditCopy, {u"Copy", u"Copiar", u"Copier"}},
    {TextId::EditPaste, {u"Paste", u"Pegar", u"Coller"}},
    {TextId::EditSelectAll, {u"Select all", u"Seleccionar todo", u"Tout sélectionner"}},
    {TextId::TrayOpen, {u"Open Wayledger", u"Abrir Wayledger", u"Ouvrir Wayledger"}},
    {TextId::TrayExit, {u"Exit", u"Salir", u"Quitter"}},
    // Saving
    {TextId::SaveStarted,
     {u"Saving tracks\u2026",
      u"Guardando trazados\u2026",
      u"Enregistrement des trac\u00e9s\u2026"}},
    {TextId::SaveFailed,
     {u"Could not save the GPX file. Check Documents access and free space.",
      u"No se pudo guardar el GPX. Comprueba el espacio y el acceso a Documentos.",
      u"\u00c9chec de l\u2019enregistrement GPX. V\u00e9rifiez l\u2019espace et l\u2019acc\u00e8s " u"\u00e0 Documents."}},
    // The state map's county outlines
    {TextId::OutlinesInOrder,
     {u"The county outlines are in order.",
      u"Los contornos de los condados están en orden.",
      u"Les contours des comtés sont en ordre."}},
    {TextId::OutlinesMissing,
     {u"The program holds no county outlines.",
      u"El programa no contiene contornos de condados.",
      u"Le programme ne contient pas de contours de comtés."}},
    {TextId::OutlinesBadHeader,
     {u"The county outlines have a damaged header.",
      u"Los contornos de los condados tienen un encabezado dañado.",
      u"Les contours des comtés ont un en-tête endommagé."}},
    {TextId::OutlinesBadDirectory,
     {u"The county outlines have a damaged directory.",
      u"Los contornos de los condados tienen un directorio dañado.",
      u"Les contours des comtés ont un répertoire endommagé."}},
    {TextId::OutlinesUnknownState,
     {u"The county outlines hold nothing for this state.",
      u"Los contornos de los condados no contienen nada para este estado.",
      u"Les contours des comtés ne contiennent rien pour cet État."}},
    {TextId::OutlinesBadCount,
     {u"The county outlines have a damaged count.",
      u"Los contornos de los condados tienen un recuento dañado.",
      u"Les contours des comtés ont un nombre endommagé."}},
    {TextId::OutlinesBadRing,
     {u"The county outlines have a damaged ring.",
      u"Los contornos de los condados tienen un anillo dañado.",
      u"Les contours des comtés ont un anneau endommagé."}},
    {TextId::OutlinesBadCoordinate,
     {u"The county outlines have a point off the globe.",
      u"Los contornos de los condados tienen un punto fuera del globo.",
      u"Les contours des comtés ont un point hors du globe."}},
    {TextId::OutlinesBadCounty,
     {u"The county outlines have a county of another state or out of order.",
      u"Los contornos de los condados tienen un condado de otro estado o fuera de orden.",
      u"Les contours des comtés ont un comté d'un autre État ou hors d'ordre."}},
    {TextId::OutlinesBadName,
     {u"The county outlines have a damaged county name.",
      u"Los contornos de los condados tienen un nombre de condado dañado.",
      u"Les contours des comtés ont un nom de comté endommagé."}},
    {TextId::OutlinesTrailingBytes,
     {u"The county outlines have bytes past the end of a state.",
      u"Los contornos de los condados tienen bytes después del final de un estado.",
      u"Les contours des comtés ont des octets après la fin d'un État."}},
    // The state map
    {TextId::MapTitle, {u"Wayledger map", u"Mapa de Wayledger",
                                          u"Carte Wayledger"}},
    {TextId::MapAdd, {u"&Add section", u"&Añadir tramo", u"&Ajouter le tronçon"}},
    {TextId::MapFitState, {u"Fit &state", u"Ajustar al &estado",
                                              u"Ajuster à l’&état"}},
    {TextId::MapFitSection, {u"Fit se&ction", u"Ajustar al &tramo",
                                                u"Ajuster au &tronçon"}},
    {TextId::MapLegendRoads, {u"Sections", u"Tramos", u"Tronçons"}},
    {TextId::MapLegendResult, {u"Search result", u"Resultado de la búsqueda",
                                                  u"Résultat de la recherche"}},
    {TextId::MapLegendCandidate, {u"Chosen section", u"Tramo elegido",
                                                     u"Tronçon choisi"}},
    {TextId::MapLegendSheet, {u"In the sheet", u"En la hoja",
                                                 u"Dans la feuille"}},
    {TextId::MapMilesUnit, {u" mi", u" mi", u" mi"}},
    {TextId::MapOneCounty, {u"%1 County", u"condado de %1", u"comté de %1"}},
    {TextId::MapThroughOne, {u"Through %1 County", u"Pasa por el condado de %1",
                                                u"Traverse le comté de %1"}},
    {TextId::MapThroughMany, {u"Through %1 counties", u"Pasa por los condados de %1", u"Traverse les comtés de %1"}},
    {TextId::MapListAnd, {u" and ", u" y ", u" et "}},
    {TextId::MapNoCandidate, {u"No section chosen", u"Ningún tramo elegido",
                                                 u"Aucun tronçon choisi"}},
    {TextId::MapHint, {u"Click a highlighted section to choose it, double-click to add it",
    u"Haga clic en un tramo resaltado para elegirlo, doble clic para añadirlo",
    u"Cliquez sur un tronçon en surbrillance pour le choisir, double-cliquez pour l’ajouter"}},
    {TextId::MapNoOutlines, {u"County outlines unavailable: %1",
                                                u"Contornos de condados no disponibles: %1",
                                                u"Contours des comtés indisponibles : %1"}},
    {TextId::MapPreviewTip, {u"Show on the state map (Ctrl+M)",
                                                u"Mostrar en el mapa del estado (Ctrl+M)",
                                                u"Afficher sur la carte de l’état (Ctrl+M)"}},
    {TextId::MapShowOnMap, {u"Show on &map", u"Mostrar en el &mapa",
                                                u"Afficher sur la &carte"}},
};
// clang-format on

// The rows of a catalogue that are not in TextId order, or lack a text in some language (a
// null, or an empty text where English has one).
constexpr size_t missingTranslations(std::span<const TextRow> rows) {
    size_t missing = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const TextRow& row = rows[r];
        if (static_cast<size_t>(row.id) != r) {
            ++missing;
            continue;
        }
        const bool englishEmpty = row.text[0] != nullptr && row.text[0][0] == 0;
        for (const char16_t* text : row.text)
            if (text == nullptr || (text[0] == 0 && !englishEmpty))
                ++missing;
    }
    return missing;
}

static_assert(std::size(TEXT_CATALOGUE) == TEXT_COUNT, "one row per TextId");

// The text in the language; English for a language the table does not know.
constexpr const char16_t* pick(TextId id, UiLanguage language) {
    const size_t column = static_cast<size_t>(language);
    const TextRow& row = TEXT_CATALOGUE[static_cast<size_t>(id)];
    return column < LANGUAGE_COUNT ? row.text[column] : row.text[0];
}
