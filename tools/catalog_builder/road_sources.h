#pragma once
// Where the road sources lie. A road data folder holds the numbered-route set at
// highway-routes/highway-roads.txt and Census files named tl_YYYY_NN_prisecroads (.zip, or the
// unzipped .shp set) either laid flat in the folder or in its tiger/ folder, or in tiger/NN/
// subfolders, NN being the state's FIPS code.
#include <map>
#include <optional>
#include <string>

#include "tools/catalog_builder/tiger_reader.h"

struct RoadSources {
    std::map<int, TigerFile> tiger;  // by FIPS code
    std::string highwayFile;         // empty when the folder has none
};

struct TigerName {
    int fipsCode;
    std::string stem;  // tl_YYYY_NN_prisecroads
    bool zipped;
};

// Recognises tl_YYYY_NN_prisecroads.zip and tl_YYYY_NN_prisecroads.shp; nullopt for any other
// file name.
std::optional<TigerName> parseTigerName(const std::string& fileName);

// Finds the sources under `roadsFolder`; `tigerFolder`, when not empty, is searched for
// Census files instead of roadsFolder/tiger. Throws BuildError for a folder that does not
// exist, a file or tiger/NN folder of a code that is no state of the table, a tiger/NN folder
// without its file or holding another state's, and two files for one state.
RoadSources findRoadSources(const std::string& roadsFolder, const std::string& tigerFolder);
