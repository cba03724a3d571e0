#include "tools/outline_builder/outline_build.h"

#include <cpl_error.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "catalog/state_table.h"
#include "platform/platform.h"

namespace {

using Ring = std::vector<OutlinePoint>;

struct Feature {
    std::string id;
    std::string name;
    std::vector<Ring> rings;
};

void registerDrivers() {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

int32_t microdegrees(double degrees) {
    return static_cast<int32_t>(std::llround(degrees * 1e6));
}

// The ring in whole microdegrees, repeated points dropped, closed; empty when too short.
Ring ringOf(const OGRLinearRing& source, const std::string& where) {
    Ring ring;
    for (int i = 0; i < source.getNumPoints(); ++i) {
        const double x = source.getX(i), y = source.getY(i);
        if (!(x >= -180.0 && x <= 180.0 && y >= -90.0 && y <= 90.0))
            throw OutlineBuildError(where + ": point " + std::to_string(i) + " (" +
                                    std::to_string(x) + ", " + std::to_string(y) +
                                    ") is off the globe");
        const OutlinePoint p{microdegrees(x), microdegrees(y)};
        if (!ring.empty() && ring.back().longitude == p.longitude &&
            ring.back().latitude == p.latitude)
            continue;
        ring.push_back(p);
    }
    if (!ring.empty() && (ring.front().longitude != ring.back().longitude ||
                          ring.front().latitude != ring.back().latitude))
        ring.push_back(ring.front());
    if (ring.size() < OUTLINE_MIN_RING_POINTS)
        ring.clear();
    return ring;
}

void addPolygon(const OGRPolygon& polygon, const std::string& where, std::vector<Ring>& rings) {
    for (int r = -1; r < polygon.getNumInteriorRings(); ++r) {
        const OGRLinearRing* source =
            r < 0 ? polygon.getExteriorRing() : polygon.getInteriorRing(r);
        if (source == nullptr)
            continue;
        Ring ring = ringOf(*source, where);
        if (!ring.empty())
            rings.push_back(std::move(ring));
    }
}

std::vector<Ring> ringsOf(const OGRGeometry* geometry, const std::string& where) {
    std::vector<Ring> rings;
    if (geometry == nullptr)
        throw OutlineBuildError(where + ": has no geometry");
    switch (wkbFlatten(geometry->getGeometryType())) {
        case wkbPolygon:
            addPolygon(*geometry->toPolygon(), where, rings);
            break;
        case wkbMultiPolygon:
            for (const OGRPolygon* polygon : *geometry->toMultiPolygon())
                addPolygon(*polygon, where, rings);
            break;
        default:
            throw OutlineBuildError(where + ": is a " + std::string(geometry->getGeometryName()) +
                                    ", not a polygon");
    }
    return rings;
}

// Every feature of `layerName` whose id has `idLength` digits, by id.
std::map<std::string, Feature> readLayer(GDALDataset& dataset, const std::string& path,
                                         const char* layerName, size_t idLength) {
    OGRLayer* layer = dataset.GetLayerByName(layerName);
    if (layer == nullptr)
        throw OutlineBuildError(path + ": has no \"" + layerName + "\" collection");
    const int idField = layer->GetLayerDefn()->GetFieldIndex("id");
    const int nameField = layer->GetLayerDefn()->GetFieldIndex("name");
    if (idField < 0 || nameField < 0)
        throw OutlineBuildError(path + ": the \"" + layerName + "\" collection lacks id or name");
    std::map<std::string, Feature> features;
    layer->ResetReading();
    for (;;) {
        OGRFeatureUniquePtr feature(layer->GetNextFeature());
        if (!feature)
            break;
        Feature read;
        read.id = feature->GetFieldAsString(idField);
        read.name = feature->GetFieldAsString(nameField);
        const std::string where =
            path + ": " + layerName + " feature " + read.id + " (" + read.name + ")";
        if (read.id.size() != idLength || !std::all_of(read.id.begin(), read.id.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; }))
            throw OutlineBuildError(where + ": the id is not " + std::to_string(idLength) +
                                    " digits");
        read.rings = ringsOf(feature->GetGeometryRef(), where);
        // A county too small for the file's detail (Falls Church, Virginia) has an empty
        // polygon: it is kept, without area, so that the state's list of counties is whole.
        if (read.rings.empty() && idLength == 2)
            throw OutlineBuildError(where + ": has no ring of four points or more");
        if (features.count(read.id))
            throw OutlineBuildError(where + ": the id is used twice");
        features.emplace(read.id, std::move(read));
    }
    if (CPLGetLastErrorType() >= CE_Failure)
        throw OutlineBuildError(path + ": reading \"" + layerName +
                                "\" failed: " + CPLGetLastErrorMsg());
    return features;
}

void appendRings(StateOutlines& state, const std::vector<Ring>& rings) {
    for (const Ring& ring : rings) {
        state.rings.push_back(
            {static_cast<uint32_t>(state.points.size()), static_cast<uint32_t>(ring.size())});
        state.points.insert(state.points.end(), ring.begin(), ring.end());
    }
}

std::string twoDigits(int32_t fips) {
    return std::string(1, static_cast<char>('0' + fips / 10)) + static_cast<char>('0' + fips % 10);
}

}  // namespace

std::vector<StateOutlines> readOutlines(const std::string& path) {
    registerDrivers();
    CPLErrorReset();
    const char* const drivers[] = {"TopoJSON", nullptr};
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                   drivers, nullptr, nullptr));
    if (!dataset) {
        const std::string reason = CPLGetLastErrorMsg();
        throw OutlineBuildError(path + ": cannot be read as TopoJSON" +
                                (reason.empty() ? std::string() : ": " + reason));
    }
    const std::map<std::string, Feature> states = readLayer(*dataset, path, "states", 2);
    const std::map<std::string, Feature> counties = readLayer(*dataset, path, "counties", 5);

    std::vector<StateOutlines> result;
    for (const StateInfo& info : StateTable) {
        const std::string code = twoDigits(info.fipsCode);
        const auto state = states.find(code);
        if (state == states.end())
            throw OutlineBuildError(path + ": no state outline for FIPS " + code);
        StateOutlines outlines;
        outlines.fipsCode = info.fipsCode;
        appendRings(outlines, state->second.rings);
        outlines.stateRingCount = static_cast<uint32_t>(outlines.rings.size());
        // The map is ordered: the counties of a state follow each other by FIPS code.
        for (auto c = counties.lower_bound(code);
             c != counties.end() && c->first.compare(0, 2, code) == 0; ++c) {
            CountyOutline county;
            county.fipsCode = std::stoi(c->first);
            county.name = utf8ToWide(c->second.name.data(), c->second.name.size());
            county.firstRing = static_cast<uint32_t>(outlines.rings.size());
            appendRings(outlines, c->second.rings);
            county.ringCount = static_cast<uint32_t>(outlines.rings.size()) - county.firstRing;
            outlines.counties.push_back(std::move(county));
        }
        if (outlines.counties.empty())
            throw OutlineBuildError(path + ": no county of state FIPS " + code);
        result.push_back(std::move(outlines));
    }
    return result;
}

std::string outlineSummary(const std::vector<StateOutlines>& states, size_t resourceBytes) {
    std::string text;
    size_t counties = 0, rings = 0, points = 0;
    for (size_t i = 0; i < states.size(); ++i) {
        const StateOutlines& s = states[i];
        const StateInfo& info = StateTable[i];
        text += wideToUtf8(info.postalCode) + " " + wideToUtf8(info.englishName) + ": " +
                std::to_string(s.counties.size()) + " counties, " +
                std::to_string(s.stateRingCount) + " state rings, " +
                std::to_string(s.rings.size() - s.stateRingCount) + " county rings, " +
                std::to_string(s.points.size()) + " points\n";
        counties += s.counties.size();
        rings += s.rings.size();
        points += s.points.size();
    }
    text += "total: " + std::to_string(states.size()) + " states, " + std::to_string(counties) +
            " counties, " + std::to_string(rings) + " rings, " + std::to_string(points) +
            " points, " + std::to_string(resourceBytes) + " bytes\n";
    return text;
}
