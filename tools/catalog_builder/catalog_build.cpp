#include "tools/catalog_builder/catalog_build.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "tools/catalog_builder/build_error.h"
#include "tools/catalog_builder/highway_routes.h"
#include "tools/catalog_builder/road_names.h"
#include "tools/catalog_builder/state_lookup.h"

namespace {

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BuildError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw BuildError(path + ": cannot be read");
    return text.str();
}

bool sectionBefore(const SectionSource& a, const SectionSource& b) {
    if (a.nameUtf8 != b.nameUtf8)
        return a.nameUtf8 < b.nameUtf8;
    return std::lexicographical_compare(
        a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
        [](const MicroPoint& p, const MicroPoint& q) {
            return std::tie(p.longitude, p.latitude) < std::tie(q.longitude, q.latitude);
        });
}

void countSections(const std::vector<SectionSource>& sections, StateReport& report) {
    std::set<std::string> examples;
    for (const SectionSource& section : sections) {
        report.points += section.points.size();
        if (section.nameUtf8.empty())
            ++report.emptyNames;
        if (hasNonAscii(section.nameUtf8)) {
            ++report.nonAsciiNames;
            examples.insert(section.nameUtf8);
        }
    }
    report.sections = sections.size();
    report.bytes = static_cast<size_t>(stateBlockBytes(sections));
    report.nonAsciiExamples.assign(examples.begin(), examples.end());
}

}  // namespace

std::vector<SectionSource> highwaySections(const std::vector<const HighwayRecord*>& records,
                                           StateReport& report) {
    std::vector<SectionSource> sections;
    for (const HighwayRecord* record : records) {
        ++report.records;
        report.pieces += record->pieces.size() + record->skippedPieces;
        report.skippedPieces += record->skippedPieces;
        report.pointsRead += record->pointsRead;
        ChainedSections chained = chainPieces(record->pieces);
        report.duplicatePieces += chained.duplicatePieces;
        for (PointList& points : chained.sections) {
            if (points.size() < 2) {
                ++report.skippedPieces;
                continue;
            }
            sections.push_back({record->nameUtf8, std::move(points)});
        }
    }
    std::sort(sections.begin(), sections.end(), sectionBefore);
    return sections;
}

CatalogBuild buildCatalog(const RoadSources& sources) {
    const bool needsHighway = sources.tiger.size() < StateTable.size();
    if (needsHighway && sources.highwayFile.empty())
        throw BuildError("no road source for " +
                         std::to_string(StateTable.size() - sources.tiger.size()) +
                         " states: no TIGER/Line file and no highway-routes/highway-roads.txt");

    // Each state is built from its own sources alone, so the states are built side by side:
    // the TIGER/Line states while the route set is still being parsed, then the others. They
    // are taken back in table order, and the first failure in that order is the one reported,
    // as when they are built one after another (a bad route set still comes first).
    using BuiltState = std::pair<StateSource, StateReport>;
    const auto tigerState = [](const StateInfo& state, const TigerFile& file) {
        BuiltState built{{state.fipsCode, {}}, {}};
        auto& [out, report] = built;
        report.state = &state;
        TigerRead read = readTigerFile(file);
        report.fromTiger = true;
        report.source = file.shownAs;
        report.encoding = read.encoding;
        report.records = read.features;
        report.splitFeatures = read.splitFeatures;
        report.skippedPieces = read.skippedPieces;
        report.pointsRead = read.pointsRead;
        out.sections = std::move(read.sections);
        if (!out.sections.empty())
            countSections(out.sections, report);
        return built;
    };
    const auto highwayState = [&](const StateInfo& state,
                                  const std::vector<const HighwayRecord*>& records) {
        BuiltState built{{state.fipsCode, {}}, {}};
        auto& [out, report] = built;
        report.state = &state;
        report.source = sources.highwayFile;
        out.sections = highwaySections(records, report);
        if (!out.sections.empty())
            countSections(out.sections, report);
        return built;
    };
    std::vector<std::future<BuiltState>> states(StateTable.size());
    for (size_t i = 0; i < StateTable.size(); ++i) {
        const auto tiger = sources.tiger.find(StateTable[i].fipsCode);
        if (tiger != sources.tiger.end())
            states[i] = std::async(std::launch::async, tigerState, std::cref(StateTable[i]),
                                   std::cref(tiger->second));
    }

    std::vector<HighwayRecord> highway;
    if (needsHighway)
        highway = parseHighwayRoutes(readWholeFile(sources.highwayFile), sources.highwayFile);
    CatalogBuild build;
    std::vector<std::vector<const HighwayRecord*>> recordsOf(StateTable.size());
    for (const HighwayRecord& record : highway) {
        const int index = stateIndexOf(*record.state);
        if (sources.tiger.count(record.state->fipsCode))
            ++build.unusedHighwayRecords;
        else
            recordsOf[index].push_back(&record);
    }
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (!states[i].valid())
            states[i] = std::async(std::launch::async, highwayState, std::cref(StateTable[i]),
                                   std::cref(recordsOf[i]));

    for (auto& state : states) {
        auto [out, report] = state.get();
        if (out.sections.empty())
            throw BuildError(report.source + ": no sections for " +
                             std::string(postalCodeText(*report.state)) + " (FIPS " +
                             std::to_string(report.state->fipsCode) + ")");
        build.states.push_back(std::move(out));
        build.reports.push_back(std::move(report));
    }
    return build;
}
