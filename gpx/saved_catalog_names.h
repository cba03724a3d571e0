#pragma once
// A saved track's section in the catalog: the states' records read as tracks name them, and
// whether a track's name is, to the byte, what the writer gives that section.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/road_catalog.h"
#include "catalog/state_table.h"
#include "gpx/saved_sheet_reader.h"
#include "gpx/saved_track_names.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"
#include "text/text_catalogue.h"

namespace saved_sheet {

// The unnamed-section text in every language.
std::array<WideView, LANGUAGE_COUNT> unnamedTexts(TextId unnamed);

// Whether `section` was stored with an empty name, so that the writer may have named it with
// any of the unnamed texts. Its name then is one of them, and its record's 8-byte header
// (name length 0, point count) lies right before its points; a record that stores such a
// text as its name has the text's last letters there instead.
bool storedWithoutName(const RoadSection& section, TextId unnamed);

// The states' records, each state's read from the container when a track first names it;
// a name is decoded only for the row that takes it.
struct CatalogStates {
    std::span<const uint8_t> container;
    // The name a section stored without one is read with: any of the unnamed texts will do,
    // since such a section is matched against all of them.
    WideView unnamedName;
    std::array<std::vector<StoredSection>, STATE_COUNT> records;
    std::array<bool, STATE_COUNT> read{};
    // The unnamed texts as the writer escapes them, in the order they are tried.
    std::array<std::string, LANGUAGE_COUNT> escapedUnnamed;

    const StoredSection* find(const TrackId& id) {
        const auto state = static_cast<size_t>(id.state);
        if (!read[state]) {
            read[state] = true;
            if (!readStateRecords(container, StateTable[state].fipsCode, records[state]))
                records[state].clear();
        }
        if (id.number == 0 || id.number > records[state].size())
            return nullptr;
        return &records[state][id.number - 1];
    }
};

// The section of section number `number` as readStateBlock gives it.
RoadSection sectionOf(const StoredSection& record, uint32_t number, WideView unnamedName);

// The header of a record stored without a name (name length 0, the point count) lies right
// before its points; storedWithoutName asks the same of a decoded section.
bool headerOfNoName(const StoredSection& record);

// The sheet row of the track named `escapedName`, when that name is exactly what the writer
// gives a section of the catalog (the unnamed texts of every language tried for a section
// stored without a name). The same name in other markup (an apostrophe as "&apos;", a
// character reference) is not what the writer made: another program rewrote it.
SavedSheetProblem matchTrackName(std::string_view escapedName, const TrackId& id,
                                 CatalogStates& catalog, TextId unnamed, SheetEntry& row);

}  // namespace saved_sheet
