#include "tools/catalog_builder/build_summary.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/catalog_builder/state_lookup.h"

const char* const SOURCE_RULE =
    "A state with a TIGER/Line file (tiger/NN/, or tl_YYYY_NN_prisecroads laid flat) is built "
    "from that file alone; every other state from highway-routes/highway-roads.txt.";

namespace {

void appendf(std::string& out, const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string summaryText(const CatalogBuild& build, size_t containerBytes, double seconds) {
    std::string out;
    out += "Wayledger road catalog\n";
    out += std::string("Rule: ") + SOURCE_RULE + "\n";
    out +=
        "Coordinates are rounded to microdegrees; NAD83 (TIGER/Line) and WGS 84 (route set) "
        "are taken as the same datum.\n\n";
    appendf(out, "%-4s %-2s %-8s %9s %10s %11s %7s %6s %8s %7s  %s\n", "FIPS", "", "source",
            "sections", "points", "bytes", "nonASCII", "empty", "skipped", "dupes", "file");
    StateReport total;
    size_t tigerStates = 0;
    size_t splitFeatures = 0;
    for (const StateReport& r : build.reports) {
        appendf(out, "%4d %-2.*s %-8s %9zu %10zu %11zu %7zu %6zu %8zu %7zu  %s\n",
                r.state->fipsCode, 2, postalCodeText(*r.state).data(),
                r.fromTiger ? "tiger" : "routes", r.sections, r.points, r.bytes, r.nonAsciiNames,
                r.emptyNames, r.skippedPieces, r.duplicatePieces, fileName(r.source).c_str());
        total.sections += r.sections;
        total.points += r.points;
        total.bytes += r.bytes;
        total.nonAsciiNames += r.nonAsciiNames;
        total.emptyNames += r.emptyNames;
        total.skippedPieces += r.skippedPieces;
        total.duplicatePieces += r.duplicatePieces;
        tigerStates += r.fromTiger;
        splitFeatures += r.splitFeatures;
    }
    appendf(out, "%-16s %9zu %10zu %11zu %7zu %6zu %8zu %7zu\n\n", "total", total.sections,
            total.points, total.bytes, total.nonAsciiNames, total.emptyNames, total.skippedPieces,
            total.duplicatePieces);

    const auto bySections = [](const StateReport& a, const StateReport& b) {
        return a.sections < b.sections;
    };
    const auto byBytes = [](const StateReport& a, const StateReport& b) {
        return a.bytes < b.bytes;
    };
    const auto fewest = std::min_element(build.reports.begin(), build.reports.end(), bySections);
    const auto most = std::max_element(build.reports.begin(), build.reports.end(), bySections);
    const auto smallest = std::min_element(build.reports.begin(), build.reports.end(), byBytes);
    const auto largest = std::max_element(build.reports.begin(), build.reports.end(), byBytes);
    appendf(out, "Container: %zu bytes (620 bytes of header and directory, then the blocks).\n",
            containerBytes);
    appendf(out,
            "Sections per state: %zu (%.2s) to %zu (%.2s); block bytes %zu (%.2s) to %zu (%.2s).\n",
            fewest->sections, postalCodeText(*fewest->state).data(), most->sections,
            postalCodeText(*most->state).data(), smallest->bytes,
            postalCodeText(*smallest->state).data(), largest->bytes,
            postalCodeText(*largest->state).data());
    appendf(out, "Sources: %zu states from TIGER/Line, %zu from the route set", tigerStates,
            build.reports.size() - tigerStates);
    appendf(out, " (%zu route records of TIGER/Line states not used).\n",
            build.unusedHighwayRecords);
    appendf(out, "Multi-part features kept as one section per part: %zu.\n", splitFeatures);
    for (const StateReport& r : build.reports)
        for (const std::string& name : r.nonAsciiExamples)
            appendf(out, "Name outside ASCII: %.2s \"%s\"\n", postalCodeText(*r.state).data(),
                    name.c_str());
    std::map<std::string, std::string> statesByEncoding;
    for (const StateReport& r : build.reports)
        if (r.fromTiger)
            statesByEncoding[r.encoding.empty() ? "no stated encoding" : r.encoding] +=
                " " + std::string(postalCodeText(*r.state));
    for (const auto& [encoding, states] : statesByEncoding)
        appendf(out, "TIGER/Line names decoded from %s (the .cpg):%s.\n", encoding.c_str(),
                states.c_str());
    appendf(out, "Run time: %.2f s.\n", seconds);
    return out;
}
