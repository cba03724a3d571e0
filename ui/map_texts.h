#pragma once
// The map window's texts in the three interface languages.
#include "platform/localized_text.h"

// The title is this, an em dash and the state's name.
constexpr LocalizedText MAP_TITLE_TEXT = {u"Wayledger map", u"Mapa de Wayledger",
                                          u"Carte Wayledger"};

// The map's menu (right click, the menu key, Shift+F10).
constexpr LocalizedText MAP_ADD_TEXT = {u"&Add section", u"&Añadir tramo", u"&Ajouter le tronçon"};
constexpr LocalizedText MAP_FIT_STATE_TEXT = {u"Fit &state", u"Ajustar al &estado",
                                              u"Ajuster à l’&état"};
constexpr LocalizedText MAP_FIT_SECTION_TEXT = {u"Fit se&ction", u"Ajustar al &tramo",
                                                u"Ajuster au &tronçon"};

// The legend, one line per kind of line drawn.
constexpr LocalizedText MAP_LEGEND_ROADS_TEXT = {u"Sections", u"Tramos", u"Tronçons"};
constexpr LocalizedText MAP_LEGEND_RESULT_TEXT = {u"Search result", u"Resultado de la búsqueda",
                                                  u"Résultat de la recherche"};
constexpr LocalizedText MAP_LEGEND_CANDIDATE_TEXT = {u"Chosen section", u"Tramo elegido",
                                                     u"Tronçon choisi"};
constexpr LocalizedText MAP_LEGEND_SHEET_TEXT = {u"In the sheet", u"En la hoja",
                                                 u"Dans la feuille"};

// The scale bar's unit after the number.
constexpr LocalizedText MAP_MILES_UNIT_TEXT = {u" mi", u" mi", u" mi"};

// The status strip. The county texts take the names as given by the outlines.
constexpr LocalizedText MAP_ONE_COUNTY_TEXT = {u"%1 County", u"condado de %1", u"comté de %1"};
constexpr LocalizedText MAP_THROUGH_ONE_TEXT = {u"Through %1 County", u"Pasa por el condado de %1",
                                                u"Traverse le comté de %1"};
constexpr LocalizedText MAP_THROUGH_MANY_TEXT = {
    u"Through %1 counties", u"Pasa por los condados de %1", u"Traverse les comtés de %1"};
// Between the last two names of a list ("Garfield, Eagle and Summit").
constexpr LocalizedText MAP_LIST_AND_TEXT = {u" and ", u" y ", u" et "};
constexpr LocalizedText MAP_NO_CANDIDATE_TEXT = {u"No section chosen", u"Ningún tramo elegido",
                                                 u"Aucun tronçon choisi"};
constexpr LocalizedText MAP_HINT_TEXT = {
    u"Click a highlighted section to choose it, double-click to add it",
    u"Haga clic en un tramo resaltado para elegirlo, doble clic para añadirlo",
    u"Cliquez sur un tronçon en surbrillance pour le choisir, double-cliquez pour l’ajouter"};
constexpr LocalizedText MAP_NO_OUTLINES_TEXT = {u"County outlines unavailable: %1",
                                                u"Contornos de condados no disponibles: %1",
                                                u"Contours des comtés indisponibles : %1"};

// What the preview panel's tooltip says a click there does.
constexpr LocalizedText MAP_PREVIEW_TIP_TEXT = {u"Show on the state map (Ctrl+M)",
                                                u"Mostrar en el mapa del estado (Ctrl+M)",
                                                u"Afficher sur la carte de l’état (Ctrl+M)"};
// The sheet list's menu item.
constexpr LocalizedText MAP_SHOW_ON_MAP_TEXT = {u"Show on &map", u"Mostrar en el &mapa",
                                                u"Afficher sur la &carte"};
