#include "tools/catalog_builder/catalog_build.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <atomic>
#include <exception>
#include <future>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/highway_routes.h"
#include "tools/catalog_builder/road_names.h"
#include "tools/catalog_builder/state_lookup.h"

namespace {

// The processors this process may run on (its CPU set, as taskset or a container limits it),
// at least 1.
size_t usableProcessors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<size_t>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Read in one piece into a text of the file's size (a string stream would grow and copy it).
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0)
        throw BuildError(path + ": cannot be read");
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size))
        throw BuildError(path + ": cannot be read");
    return text;
}

bool sectionBefore(const SectionSource& a, const SectionSource& b) {
    if (const int names = a.nameUtf8.compare(b.nameUtf8); names != 0)
        return names < 0;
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

    // Each state is built from its own sources alone, so the states are built side by side on
    // as many threads as the process may use processors: the TIGER/Line states while this
    // thread parses the route set, then the others, this thread joining in. A thread takes one
    // state after another, so GDAL sets up its per-thread projection context (a database of
    // its own) once per thread, not once per file; on one processor this thread does it all,
    // with no thread started. The states are taken back in table order, and the first failure
    // in that order is the one reported, as when they are built one after another (a bad route
    // set still comes first).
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
    std::vector<size_t> order;  // TIGER/Line states first: they need not wait for the parse
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (sources.tiger.count(StateTable[i].fipsCode))
            order.push_back(i);
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (!sources.tiger.count(StateTable[i].fipsCode))
            order.push_back(i);

    std::vector<HighwayRecord> highway;
    std::vector<std::vector<const HighwayRecord*>> recordsOf(StateTable.size());
    std::promise<void> parsedPromise;
    const std::shared_future<void> parsed = parsedPromise.get_future().share();
    std::vector<std::optional<BuiltState>> built(StateTable.size());
    std::vector<std::exception_ptr> failures(StateTable.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < order.size();) {
            const size_t i = order[k];
            try {
                const auto tiger = sources.tiger.find(StateTable[i].fipsCode);
                if (tiger != sources.tiger.end()) {
                    built[i] = tigerState(StateTable[i], tiger->second);
                } else {
                    parsed.get();
                    built[i] = highwayState(StateTable[i], recordsOf[i]);
                }
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads(std::min(order.size(), usableProcessors()) - 1);
    for (std::thread& thread : threads) thread = std::thread(work);

    CatalogBuild build;
    try {
        if (needsHighway)
            highway = parseHighwayRoutes(readWholeFile(sources.highwayFile), sources.highwayFile);
        for (const HighwayRecord& record : highway) {
            const int index = stateIndexOf(*record.state);
            if (sources.tiger.count(record.state->fipsCode))
                ++build.unusedHighwayRecords;
            else
                recordsOf[index].push_back(&record);
        }
        parsedPromise.set_value();
    } catch (...) {
        parsedPromise.set_exception(std::current_exception());
        for (std::thread& thread : threads) thread.join();
        throw;
    }
    work();
    for (std::thread& thread : threads) thread.join();

    for (size_t i = 0; i < StateTable.size(); ++i) {
        if (failures[i])
            std::rethrow_exception(failures[i]);
        auto& [out, report] = *built[i];
        if (out.sections.empty())
            throw BuildError(report.source + ": no sections for " +
                             std::string(postalCodeText(*report.state)) + " (FIPS " +
                             std::to_string(report.state->fipsCode) + ")");
        build.states.push_back(std::move(out));
        build.reports.push_back(std::move(report));
    }
    return build;
}
