// state_outline_builder: builds the GSL1 state-line resource, with which recorded drives are
// cut at state lines, from the Census Bureau's state outlines (a shapefile; inside its zip
// through /vsizip/).
//
//   state_outline_builder --in <cb_2018_us_state_500k.shp or /vsizip/...zip> --out <file.gsl>
//                         [--quiet]
//
// Reads the 51 states' outlines, writes the resource with its index, reads it back with the
// program's own reader, and prints a per-state summary. When the input is bad it names the file
// and the feature, writes nothing and removes an older resource of the same name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "drive/state_line_resource.h"
#include "tools/state_outline_builder/state_outline_read.h"

namespace {

const char* const USAGE =
    "usage: state_outline_builder --in <state outlines shapefile> --out <file.gsl> [--quiet]\n";

// Through a ".partial" file renamed into place: a failed run never leaves a truncated resource.
void writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(partial);
            throw StateOutlineBuildError(partial + ": cannot be written");
        }
    }
    std::filesystem::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string in, out;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--in") == 0 && i + 1 < argc) {
            in = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    if (in.empty() || out.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try {
        const std::vector<StateRings> states = readStateOutlines(in);
        const std::vector<uint8_t> bytes = writeStateLines(states);
        StateLines back;
        const StateLinesReadResult read = readStateLines(bytes, back);
        if (!read.ok())
            throw StateOutlineBuildError(in + ": the state lines break the format (fault " +
                                         std::to_string(static_cast<int>(read.fault)) +
                                         " at byte " + std::to_string(read.offset) + ")");
        writeAtomically(out, bytes);
        if (!quiet)
            std::fputs(stateOutlineSummary(states, bytes.size()).c_str(), stdout);
    } catch (const std::exception& error) {
        std::error_code ignored;
        std::filesystem::remove(out, ignored);
        std::fprintf(stderr, "state_outline_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
