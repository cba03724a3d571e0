// outline_builder: builds the GOL1 outline resource of the state map from a TopoJSON file of
// county and state outlines (us-atlas' counties-10m.json).
//
//   outline_builder --in <counties-10m.json> --out <file.gol> [--quiet]
//
// Reads every state's outline and counties, writes the resource, reads every block back with
// the program's own reader, and prints a per-state summary. When the input is bad it names the
// file and the feature, writes nothing and removes an older resource of the same name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/outline_writer.h"
#include "catalog/state_table.h"
#include "tools/outline_builder/outline_build.h"

namespace {

const char* const USAGE =
    "usage: outline_builder --in <counties-10m.json> --out <file.gol> [--quiet]\n";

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
            throw OutlineBuildError(partial + ": cannot be written");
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
        const std::vector<StateOutlines> states = readOutlines(in);
        const std::vector<uint8_t> bytes = writeOutlineResource(states);
        for (const StateInfo& info : StateTable) {
            StateOutlines back;
            const OutlineReadResult read = readStateOutlines(bytes, info.fipsCode, back);
            if (!read.ok())
                throw OutlineBuildError(
                    in + ": the outlines of FIPS " + std::to_string(info.fipsCode) +
                    " break the format (fault " + std::to_string(static_cast<int>(read.fault)) +
                    " at byte " + std::to_string(read.offset) + ")");
        }
        writeAtomically(out, bytes);
        if (!quiet)
            std::fputs(outlineSummary(states, bytes.size()).c_str(), stdout);
    } catch (const std::exception& error) {
        std::error_code ignored;
        std::filesystem::remove(out, ignored);
        std::fprintf(stderr, "outline_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
