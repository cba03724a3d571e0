#pragma once
// Sheet rows whose sections live in a container written here, read back with the catalog's
// own reader, and the GPX document those rows must give, built independently of the writer.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/container_writer.h"
#include "catalog/road_catalog.h"
#include "catalog/state_table.h"
#include "catalog/unnamed_road.h"
#include "sheet/mileage_sheet.h"

struct RowSource {
    int32_t stateIndex;
    SectionSource section;
};

struct SheetFixture {
    std::vector<uint8_t> container;  // the rows point into it: keep it as long as they live
    MileageSheet rows;
    std::vector<RowSource> sources;
};

// Each source becomes the next section of its state's block, so section numbers count up
// per state in row order.
inline SheetFixture buildSheet(std::vector<RowSource> sources) {
    SheetFixture sheet;
    std::vector<StateSource> states;
    for (const StateInfo& state : StateTable) states.push_back({state.fipsCode, {}});
    std::vector<size_t> positions;
    for (const RowSource& row : sources) {
        auto& block = states.at(static_cast<size_t>(row.stateIndex)).sections;
        positions.push_back(block.size());
        block.push_back(row.section);
    }
    sheet.container = writeContainer(states);
    std::vector<RoadCatalog> catalogs(StateTable.size());
    for (size_t i = 0; i < StateTable.size(); ++i)
        readStateBlock(sheet.container, StateTable[i].fipsCode,
                       pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalogs[i]);
    for (size_t r = 0; r < sources.size(); ++r) {
        const int32_t state = sources[r].stateIndex;
        sheet.rows.push_back({catalogs[static_cast<size_t>(state)].at(positions[r]), state, 0.0});
    }
    sheet.sources = std::move(sources);
    return sheet;
}

// A microdegree sum as the document must show it: exactly, with six decimals.
inline std::string microText(int64_t v) {
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%06llu", v < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 1000000),
                  static_cast<unsigned long long>(magnitude % 1000000));
    return text;
}

// A point's line as the document must show it, from its microdegrees.
inline std::string pointLineOf(int64_t latitude, int64_t longitude) {
    return "<trkpt lat=\"" + microText(latitude) + "\" lon=\"" + microText(longitude) + "\"/>\n";
}

// A mile as a track's name must give it: three decimals.
inline std::string trackMileText(double mile) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", mile);
    return text;
}

// The expected document and the offsets where each of its pieces ends. Names must hold no
// control characters (their escaping is tested on its own).
struct ExpectedGpx {
    std::string bytes;
    std::vector<size_t> pieceEnds;
};

inline ExpectedGpx expectedGpx(const SheetFixture& sheet) {
    ExpectedGpx doc;
    auto piece = [&](const std::string& text) {
        doc.bytes += text;
        doc.pieceEnds.push_back(doc.bytes.size());
    };
    piece(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"Wayledger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n");
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const RowSource& source = sheet.sources[r];
        std::string name;
        const char16_t* postal = StateTable.at(static_cast<size_t>(source.stateIndex)).postalCode;
        for (const char16_t* c = postal; *c; ++c) name += static_cast<char>(*c);
        name += " / ";
        for (char c : source.section.nameUtf8) {
            if (c == '&')
                name += "&amp;";
            else if (c == '<')
                name += "&lt;";
            else if (c == '>')
                name += "&gt;";
            else
                name += c;
        }
        name += "  #" + std::to_string(static_cast<uint32_t>(sheet.rows[r].section.sectionNumber));
        piece("<trk><name>" + name + "</name><trkseg>\n");
        for (const MicroPoint& p : source.section.points)
            piece(pointLineOf(p.latitude, p.longitude));
        piece("</trkseg></trk>\n");
    }
    piece("</gpx>\n");
    return doc;
}

// A course that wanders inside the United States' bounds, as real roads do.
inline std::vector<MicroPoint> randomCourse(std::mt19937_64& random, size_t count) {
    std::uniform_int_distribution<int64_t> startLon(-124000000, -68000000);
    std::uniform_int_distribution<int64_t> startLat(26000000, 48000000);
    std::uniform_int_distribution<int64_t> step(-2000, 2000);
    std::vector<MicroPoint> points(count);
    int64_t lon = startLon(random), lat = startLat(random);
    for (MicroPoint& p : points) {
        p = {lon, lat};
        lon += step(random);
        lat += step(random);
    }
    return points;
}

// Printable ASCII names, markup characters and quotes included.
inline std::string randomName(std::mt19937_64& random) {
    std::uniform_int_distribution<int> length(1, 100);  // an empty name would be "Unnamed road"
    std::uniform_int_distribution<int> byte(0x20, 0x7E);
    std::string name(static_cast<size_t>(length(random)), ' ');
    for (char& c : name) c = static_cast<char>(byte(random));
    return name;
}

// Many rows of random states, names and courses; `points` in all, give or take a row.
inline SheetFixture randomSheet(uint64_t seed, size_t points, size_t maxPerRow) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int32_t> state(0, 50);
    std::uniform_int_distribution<size_t> perRow(2, maxPerRow);
    std::vector<RowSource> sources;
    for (size_t total = 0; total < points;) {
        const size_t n = perRow(random);
        sources.push_back({state(random), {randomName(random), randomCourse(random, n)}});
        total += n;
    }
    return buildSheet(std::move(sources));
}
