// catalog_builder: builds the GTR1 road catalog from a folder of road sources.
//
//   catalog_builder --roads <folder> [--tiger <folder>] --out <file.gtr> [--summary <file>]
//
// Writes the container and a per-state summary (default: <file>.summary.txt beside it, the
// ".gtr" dropped), and prints the summary. When any source is bad it names the file and the
// record, writes nothing and removes an older catalog and summary of the same names.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "catalog/container_writer.h"
#include "tools/build_support/atomic_file.h"
#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/build_summary.h"
#include "tools/catalog_builder/catalog_build.h"

namespace {

const char* const USAGE =
    "usage: catalog_builder --roads <folder> [--tiger <folder>] --out <file.gtr> "
    "[--summary <file>]\n";

struct Arguments {
    std::string roads, tiger, out, summary;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string* target = nullptr;
        if (std::strcmp(argv[i], "--roads") == 0)
            target = &args.roads;
        if (std::strcmp(argv[i], "--tiger") == 0)
            target = &args.tiger;
        if (std::strcmp(argv[i], "--out") == 0)
            target = &args.out;
        if (std::strcmp(argv[i], "--summary") == 0)
            target = &args.summary;
        if (target == nullptr || i + 1 == argc)
            return false;
        *target = argv[++i];
    }
    if (args.roads.empty() || args.out.empty())
        return false;
    if (args.summary.empty()) {
        std::string stem = args.out;
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".gtr") == 0)
            stem.resize(stem.size() - 4);
        args.summary = stem + ".summary.txt";
    }
    return true;
}

void writeBytes(std::ostream& out, const void* bytes, size_t size) {
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try {
        const RoadSources sources = findRoadSources(args.roads, args.tiger);
        const CatalogBuild build = buildCatalog(sources);
        // Block by block into the file: the whole container is never held in memory.
        uint64_t containerBytes = 0;
        writeFileAtomically(args.out, [&](std::ostream& out) {
            containerBytes = writeContainerTo(build.states, [&](const uint8_t* bytes, size_t size) {
                writeBytes(out, bytes, size);
            });
        });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string summary = summaryText(build, containerBytes, seconds);
        writeFileAtomically(args.summary, [&](std::ostream& out) {
            writeBytes(out, summary.data(), summary.size());
        });
        std::fputs(summary.c_str(), stdout);
        std::printf("Wrote %s and %s\n", args.out.c_str(), args.summary.c_str());
        // Both files are closed and in place: the process ends here and leaves the memory of
        // the catalog to the system, instead of freeing its sections one by one.
        std::fflush(stdout);
        std::_Exit(0);
    } catch (const BuildError& e) {
        std::fprintf(stderr, "catalog_builder: error: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "catalog_builder: error: %s\n", e.what());
    }
    // A catalog left from an earlier run would no longer match the sources.
    std::error_code ignored;
    std::filesystem::remove(args.out, ignored);
    std::filesystem::remove(args.summary, ignored);
    std::fputs("catalog_builder: no catalog written\n", stderr);
    return 1;
}
