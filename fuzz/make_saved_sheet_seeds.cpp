// Writes seed sheets for the saved-sheet fuzzer with the program's own GPX writer: whole
// sections, stretches (one that fits more than one place among them) and a mixed sheet.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/saved_sheet_catalog.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "platform/platform.h"

namespace {

WideString wide(const std::string& text) {
    return utf8ToWide(text.data(), text.size());
}

bool writeSeed(const std::string& folder, const std::string& name, const MileageSheet& rows) {
    const std::string path = folder + "/" + name + ".gpx";
    PartialFile output;
    platform::CreateOutcome outcome{};
    output.handle = platform::createNewFile(wide(path + ".partial"), outcome);
    return output.handle != platform::INVALID_FILE && writeGpxDocument(rows, output) &&
           output.commit(wide(path));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_saved_sheet_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const SheetFixture sheet = savedSheetFuzzCatalog();
    const MileageSheet& all = sheet.rows;
    const SheetEntry loopTail = fuzzStretchOf(all[3], 4, 5);  // its points also at 0-1
    const SheetEntry longMiddle = fuzzStretchOf(all[5], 3, 30);
    const std::vector<std::pair<std::string, MileageSheet>> seeds = {
        {"empty", {}},
        {"whole", all},
        {"one", {all[0]}},
        {"stretches", {fuzzStretchOf(all[0], 0, 1), loopTail, longMiddle}},
        {"mixed", {all[1], loopTail, all[2], all[5], longMiddle, all[4], all[1]}},
    };
    for (const auto& [name, rows] : seeds) {
        // A seed that exists from an earlier run is written anew.
        std::remove((folder + "/" + name + ".gpx").c_str());
        if (!writeSeed(folder, name, rows)) {
            std::fprintf(stderr, "make_saved_sheet_seeds: %s not written\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
