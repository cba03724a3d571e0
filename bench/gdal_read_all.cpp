// The reading cost of the catalog's sources alone, for comparing the catalog builder with it:
// every source the builder reads, read the plain way in one process. Every feature of every
// TIGER/Line file is fetched through GDAL with its name and every point of its geometry, as
// `ogrinfo -al` would list them, and the numbered-route file is read whole. Nothing is
// checked, converted, joined or written.
// Usage: gdal_read_all <road data folder>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/road_sources.h"

namespace {

struct Totals {
    size_t features = 0;
    size_t points = 0;
    size_t nameBytes = 0;
    double sum = 0;  // of every coordinate, so that no read can be left out
};

void readLines(const OGRGeometry* geometry, Totals& totals) {
    if (geometry == nullptr)
        return;
    const auto line = [&](const OGRLineString& l) {
        for (int i = 0; i < l.getNumPoints(); ++i) totals.sum += l.getX(i) + l.getY(i);
        totals.points += static_cast<size_t>(l.getNumPoints());
    };
    if (wkbFlatten(geometry->getGeometryType()) == wkbLineString)
        line(*geometry->toLineString());
    else if (wkbFlatten(geometry->getGeometryType()) == wkbMultiLineString)
        for (const OGRLineString* part : *geometry->toMultiLineString()) line(*part);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gdal_read_all <road data folder>\n");
        return 2;
    }
    GDALAllRegister();
    Totals totals;
    size_t files = 0, routeBytes = 0;
    try {
        const RoadSources sources = findRoadSources(argv[1], "");
        for (const auto& [fips, file] : sources.tiger) {
            GDALDatasetUniquePtr dataset(GDALDataset::Open(
                file.path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
            if (!dataset) {
                std::fprintf(stderr, "gdal_read_all: cannot open %s\n", file.shownAs.c_str());
                return 1;
            }
            ++files;
            for (OGRLayer* layer : dataset->GetLayers()) {
                const int name = layer->GetLayerDefn()->GetFieldIndex("FULLNAME");
                for (const OGRFeatureUniquePtr& feature : *layer) {
                    ++totals.features;
                    if (name >= 0)
                        totals.nameBytes += std::string(feature->GetFieldAsString(name)).size();
                    readLines(feature->GetGeometryRef(), totals);
                }
            }
        }
        if (!sources.highwayFile.empty()) {
            std::ifstream in(sources.highwayFile, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            routeBytes = bytes.size();
            ++files;
        }
    } catch (const BuildError& e) {
        std::fprintf(stderr, "gdal_read_all: %s\n", e.what());
        return 1;
    }
    std::printf(
        "%zu files: %zu features, %zu points, %zu name bytes (sum %.3f); %zu bytes of "
        "routes\n",
        files, totals.features, totals.points, totals.nameBytes, totals.sum, routeBytes);
    return 0;
}
