#pragma once
// Every text the user reads, in one table: one row per text, keyed by TextId, one column per
// interface language. The ids live here and the table in text_catalogue.cpp, so that a new
// text rebuilds only the files that name it. A language is added as one more UiLanguage and
// one more column; a row without its text in some language stops the build (a static_assert
// on missingTranslations beside the table).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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
    // A stretch's place along its section
    StretchFromMile,
    StretchToMile,
    StretchOf,
    // A matched stretch whose line other sections share
    AlsoRunsWith,
    ListAnd,
    // What a matched drive gave
    MatchMilesIn,
    MatchStateOne,
    MatchStateMany,
    MatchOnCatalogRoads,
    MatchRowOne,
    MatchRowMany,
    // Opening a saved sheet
    Opening,
    OpenedOne,
    OpenedMany,
    AlreadyOnSheetOne,
    AlreadyOnSheetMany,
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
    SystemErrorNumber,
    NotAFile,
    OpenStopHint,
    OpenStopped,
    StretchMismatch,
    RecordedMismatch,
    PartOfSection,
    GpxFilter,
    // A second start whose files the running copy did not take
    HandOverNotTaken,
    HandOverMoreStart,
    HandOverMoreEnd,
    HandOverTryAgain,
    // A recording refused, and where
    RecordingNotARecording,
    RecordingDoctype,
    RecordingEntity,
    RecordingOutOfRange,
    RecordingBadNumber,
    RecordingBadTime,
    RecordingNoDrive,
    RecordingNotUtf8,
    RecordingBadMarkup,
    RecordingTooLong,
    RecordingAtLine,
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
    SaveFailedStart,
    SaveStepFindDocuments,
    SaveStepCreateFile,
    SaveStepWriteFile,
    SaveStepNameFile,
    SaveStepAllNamesTaken,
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
    // The state lines recorded drives are cut at
    StateLinesInOrder,
    StateLinesMissing,
    StateLinesBadHeader,
    StateLinesBadState,
    StateLinesBadRing,
    StateLinesBadCoordinate,
    StateLinesBadCells,
    StateLinesBadMixedCell,
    StateLinesTrailingBytes,
    // The state map
    MapTitle,
    MapAdd,
    MapFitState,
    MapFitSection,
    MapLegendRoads,
    MapLegendResult,
    MapLegendCandidate,
    MapLegendSheet,
    MapLegendStretch,
    MapLegendRecorded,
    MapLegendDrive,
    MapLegendMatched,
    MapLegendStateLine,
    MapLegendCountyLines,
    MapLegendBoroughLines,
    MapLegendParishLines,
    MapMilesUnit,
    MapOneCounty,
    MapThrough,
    MapThroughMany,
    MapCountyInSentence,
    MapBorough,
    MapBoroughInSentence,
    MapThroughBoroughs,
    MapCensusArea,
    MapCensusAreaInSentence,
    MapThroughCensusAreas,
    MapParish,
    MapParishInSentence,
    MapThroughParishes,
    MapCity,
    MapCityInSentence,
    MapThroughCities,
    MapDistrict,
    MapDistrictInSentence,
    MapListAnd,
    MapNoCandidate,
    MapHint,
    MapNoOutlines,
    MapPreviewTip,
    MapShowOnMap,
    MapWholeSection,
    MapStretchStart,
    MapSceneFailed,
    MapOutOfMemory,
    MapBuildFault,
    // A recorded drive
    RecordedTitle,
    OutsideTheStates,
    DriveRecorded,
    DriveIn,
    DriveStateOne,
    DriveStatesMany,
    DriveOutsideAnd,
    DriveOutsideMiles,
    DrivePointOne,
    DrivePointsMany,
    DriveGapOne,
    DriveGapsMany,
    DriveGapOf,
    DriveBridgedOne,
    DriveBridgedMany,
    DriveNoGaps,
    RecordingChangedWhileRead,
    StateLinesDamaged,
    OpenProgress,
    MatchProgress,
    Count
};
constexpr size_t TEXT_COUNT = static_cast<size_t>(TextId::Count);

struct TextRow {
    TextId id;
    // Indexed by UiLanguage; a text may hold NULs of its own (the Open dialog's filter).
    std::array<const char16_t*, LANGUAGE_COUNT> text;
};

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

// Every row, in TextId order.
std::span<const TextRow> textCatalogue();

// The text in the language; English for a language the table does not know.
const char16_t* pick(TextId id, UiLanguage language);

// `pattern` with its "%1" replaced by `value` (a text with no "%1" as it is).
std::u16string filledText(const char16_t* pattern, std::u16string_view value);
