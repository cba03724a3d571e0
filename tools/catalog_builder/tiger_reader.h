#pragma once
// Census TIGER/Line primary and secondary roads (PRISECROADS), read with GDAL/OGR: one
// section per feature, in file order, named by FULLNAME.
#include <string>
#include <vector>

#include "catalog/container_writer.h"

struct TigerFile {
    std::string path;     // what GDAL opens: the .shp, or /vsizip/<zip>/<stem>.shp
    std::string shownAs;  // the file as messages and the summary name it
};

struct TigerRead {
    std::vector<SectionSource> sections;
    size_t features = 0;
    size_t skippedPieces = 0;  // features or parts left with fewer than 2 points
    size_t splitFeatures = 0;  // multi-part features whose parts do not meet end to end
    size_t pointsRead = 0;
    std::string encoding;  // the text encoding GDAL decoded the names from (.cpg)
};

// Reads every feature. A multi-part feature whose parts follow on end to end (reversing a part
// where needed) is one section; otherwise each part becomes a section of the same name, in
// part order, at the feature's place. Throws BuildError naming the file and the feature for
// a file GDAL cannot open, a layer without FULLNAME, a geometry that is not a line, a name
// that is not UTF-8 and a point outside the coordinate range.
TigerRead readTigerFile(const TigerFile& file);
