/*
 * Searches the road folders and fills one RoadSources with the path of each state's Census file
 * and of the route set. File names alone decide what is a Census file and which state it covers;
 * nothing is opened here. The roads folder is searched first, then the tiger folder, flat files
 * before NN subfolders. All of them add to the same map, so a state found in two places is caught
 * wherever the two files lie.
 */
#include "tools/catalog_builder/road_sources.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/state_lookup.h"

namespace fs = std::filesystem;

namespace {

const char* const HIGHWAY_FILE = "highway-routes/highway-roads.txt";

// Directory entries in name order, so that messages do not depend on the file system.
std::vector<fs::path> sortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    // A failure to open or to advance sets the error and ends the loop, so the one test after it
    // covers both and a partial list is never returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error)
        throw BuildError(folder.string() + ": cannot be listed: " + error.message());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TigerFile tigerFile(const fs::path& path, const TigerName& name) {
    TigerFile file;
    file.shownAs = path.string();
    const std::string absolute = fs::absolute(path).lexically_normal().string();
    // The /vsizip/ prefix is GDAL's way to read inside an archive without unpacking it:
    // /data/X.zip becomes /vsizip//data/X.zip/X.shp. The stem keeps the archive's own upper and
    // lower case for the name inside.
    file.path = name.zipped ? "/vsizip/" + absolute + "/" + name.stem + ".shp" : absolute;
    return file;
}

void addTigerFile(RoadSources& sources, const fs::path& path, const TigerName& name) {
    if (stateByFips(name.fipsCode) == nullptr)
        throw BuildError(path.string() + ": unknown state: FIPS code " +
                         std::to_string(name.fipsCode) + " is none of the 51 states");
    // emplace leaves an existing entry alone and returns it, which lets the message name both
    // files. A .zip beside its own unzipped .shp also clashes, and the .zip is reported as the
    // second because it sorts later.
    const auto [at, added] = sources.tiger.emplace(name.fipsCode, tigerFile(path, name));
    if (!added)
        throw BuildError(path.string() + ": a second TIGER/Line file for FIPS " +
                         std::to_string(name.fipsCode) + " beside " + at->second.shownAs +
                         "; keep one");
}

// Census files laid flat in `folder`; with `wantedFips`, the folder is tiger/NN and may hold
// only that state's file.
size_t addFlatFiles(RoadSources& sources, const fs::path& folder, std::optional<int> wantedFips) {
    size_t found = 0;
    for (const fs::path& entry : sortedEntries(folder)) {
        const std::optional<TigerName> name = parseTigerName(entry.filename().string());
        // Other files are passed over silently, among them the .dbf and .shx that accompany a
        // .shp.
        if (!name || fs::is_directory(entry))
            continue;
        if (wantedFips && name->fipsCode != *wantedFips)
            throw BuildError(entry.string() + ": the file of FIPS " +
                             std::to_string(name->fipsCode) + " in the folder of FIPS " +
                             std::to_string(*wantedFips));
        addTigerFile(sources, entry, *name);
        ++found;
    }
    return found;
}

bool isFipsFolderName(const std::string& name) {
    // The cast matters because isdigit is undefined for a negative char, which a non-ASCII folder
    // name can hold.
    return name.size() == 2 && std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::isdigit(static_cast<unsigned char>(name[1]));
}

void addTigerFolder(RoadSources& sources, const fs::path& folder) {
    addFlatFiles(sources, folder, std::nullopt);
    for (const fs::path& entry : sortedEntries(folder)) {
        if (!fs::is_directory(entry) || !isFipsFolderName(entry.filename().string()))
            continue;
        // The name is known to be two digits, so stoi cannot throw; it reads base 10, and "08"
        // gives 8.
        const int fips = std::stoi(entry.filename().string());
        if (stateByFips(fips) == nullptr)
            throw BuildError(entry.string() + ": unknown state: FIPS code " + std::to_string(fips) +
                             " is none of the 51 states");
        // A folder named for a state is taken as a promise of its file, so an empty one is an
        // error, unlike a tiger folder without any Census files.
        if (addFlatFiles(sources, entry, fips) == 0)
            throw BuildError(entry.string() + ": no tl_YYYY_" + entry.filename().string() +
                             "_prisecroads.zip or .shp in the folder");
    }
}

}  // namespace

std::optional<TigerName> parseTigerName(const std::string& fileName) {
    // tl_YYYY_NN_prisecroads.zip / .shp, letters in either case as Census names vary.
    std::string lower = fileName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view prefix = "tl_", middle = "_prisecroads";
    // 3 + 4 + 1 + 2 + 12 = 22 characters, 26 with the extension. Testing the length first keeps
    // the fixed positions read below inside the string.
    const size_t stemLength = prefix.size() + 4 + 1 + 2 + middle.size();
    if (lower.size() != stemLength + 4)
        return std::nullopt;
    const auto digits = [&](size_t at, size_t count) {
        return std::all_of(lower.begin() + at, lower.begin() + at + count,
                           [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    if (lower.compare(0, 3, prefix) != 0 || !digits(3, 4) || lower[7] != '_' || !digits(8, 2) ||
        lower.compare(10, middle.size(), middle) != 0)
        return std::nullopt;
    const std::string extension = lower.substr(stemLength);
    if (extension != ".zip" && extension != ".shp")
        return std::nullopt;
    // The stem is cut from fileName, not from the lowered copy, because it becomes part of a path.
    return TigerName{std::stoi(lower.substr(8, 2)), fileName.substr(0, stemLength),
                     extension == ".zip"};
}

RoadSources findRoadSources(const std::string& roadsFolder, const std::string& tigerFolder) {
    const fs::path roads(roadsFolder);
    if (!fs::is_directory(roads))
        throw BuildError(roadsFolder + ": no such folder");
    RoadSources sources;
    addFlatFiles(sources, roads, std::nullopt);
    const fs::path tiger = tigerFolder.empty() ? roads / "tiger" : fs::path(tigerFolder);
    // Only a folder the caller named has to exist; the default roads/tiger may be missing.
    if (!tigerFolder.empty() && !fs::is_directory(tiger))
        throw BuildError(tigerFolder + ": no such folder");
    if (fs::is_directory(tiger))
        addTigerFolder(sources, tiger);
    const fs::path highway = roads / HIGHWAY_FILE;
    // A missing route set is no error here: highwayFile just stays empty.
    if (fs::exists(highway))
        sources.highwayFile = highway.string();
    return sources;
}
