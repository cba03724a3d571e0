#include "gpx/saved_catalog_names.h"

#include <algorithm>
#include <optional>

#include "catalog/byte_order.h"
#include "gpx/gpx_writer.h"
#include "gpx/saved_name_markup.h"
#include "platform/platform.h"

namespace saved_sheet {

using Problem = SavedSheetProblem;

std::array<WideView, LANGUAGE_COUNT> unnamedTexts(TextId unnamed) {
    std::array<WideView, LANGUAGE_COUNT> texts;
    for (size_t language = 0; language < LANGUAGE_COUNT; ++language)
        texts[language] = pick(unnamed, static_cast<UiLanguage>(language));
    return texts;
}

bool storedWithoutName(const RoadSection& section, TextId unnamed) {
    const auto texts = unnamedTexts(unnamed);
    if (std::find(texts.begin(), texts.end(), WideView(section.name)) == texts.end())
        return false;
    const uint8_t* header = section.packedPoints - 8;
    return loadU32(header) == 0 && loadU32(header + 4) == section.pointCount;
}

RoadSection sectionOf(const StoredSection& record, uint32_t number, WideView unnamedName) {
    RoadSection section;
    if (record.nameLength == 0)
        section.name = unnamedName;
    else if (isAscii(record.name, record.nameLength))
        section.name.assign(record.name, record.name + record.nameLength);
    else
        section.name = utf8ToWide(reinterpret_cast<const char*>(record.name), record.nameLength);
    section.packedPoints = record.packedPoints;
    section.pointCount = record.pointCount;
    section.sectionNumber = static_cast<int32_t>(number);
    return section;
}

bool headerOfNoName(const StoredSection& record) {
    const uint8_t* header = record.packedPoints - 8;
    return loadU32(header) == 0 && loadU32(header + 4) == record.pointCount;
}

Problem matchTrackName(std::string_view escapedName, const TrackId& id, CatalogStates& catalog,
                       TextId unnamed, SheetEntry& row) {
    const StoredSection* record = catalog.find(id);
    if (!record)
        return Problem::NotInCatalog;
    row = {sectionOf(*record, id.number, catalog.unnamedName), id.state, 0.0};
    // The code, " / " and the number are the writer's already (parseTrackId): the name between
    // them decides. Compared here with the stored bytes, escaped as the writer escapes them,
    // for the names that need no conversion; any other name, and any name that differs, is
    // decided below as the writer's whole text.
    const std::string_view label = escapedName.substr(5, id.numberMark - 5);
    if (record->nameLength == 0) {
        const auto texts = unnamedTexts(unnamed);
        for (size_t language = 0; language < LANGUAGE_COUNT; ++language)
            if (label == catalog.escapedUnnamed[language]) {
                row.section.name = texts[language];
                return Problem::None;
            }
    } else if (!headerOfNoName(*record) && isAscii(record->name, record->nameLength) &&
               isEscapedAscii(label, record->name, record->nameLength)) {
        return Problem::None;
    }
    const RoadSection section = row.section;
    std::vector<WideView> names = {section.name};
    if (storedWithoutName(section, unnamed)) {
        const auto texts = unnamedTexts(unnamed);
        names.assign(texts.begin(), texts.end());
    }
    std::vector<std::string> written;
    for (WideView name : names) {
        row.section.name = name;
        written.push_back(escapeXmlUtf8(trackName(row)));
        if (written.back() == escapedName)
            return Problem::None;
    }
    const std::optional<std::string> plain = unescapedXml(escapedName);
    for (const std::string& name : written)
        if (plain && plain == unescapedXml(name))
            return Problem::Changed;
    return Problem::NotInCatalog;
}

}  // namespace saved_sheet
