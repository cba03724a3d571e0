#include "tools/outline_builder/outline_build.h"

#include <algorithm>
#include <map>

#include "catalog/state_table.h"
#include "platform/platform.h"
#include "tools/build_support/gdal_vector.h"

namespace {

using Ring = std::vector<OutlinePoint>;

struct Feature {
    std::string id;
    std::string name;
    std::vector<Ring> rings;
};

// Every feature of `layerName` whose id has `idLength` digits, by id.
std::map<std::string, Feature> readLayer(GDALDataset& dataset, const std::string& path,
                                         const char* layerName, size_t idLength) {
    OGRLayer* layer = dataset.GetLayerByName(layerName);
    if (layer == nullptr)
        throw BuildError(path + ": has no \"" + layerName + "\" collection");
    const int idField = layer->GetLayerDefn()->GetFieldIndex("id");
    const int nameField = layer->GetLayerDefn()->GetFieldIndex("name");
    if (idField < 0 || nameField < 0)
        throw BuildError(path + ": the \"" + layerName + "\" collection lacks id or name");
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
            throw BuildError(where + ": the id is not " + std::to_string(idLength) + " digits");
        read.rings =
            polygonRings<OutlinePoint>(feature->GetGeometryRef(), where, OUTLINE_MIN_RING_POINTS);
        // A county too small for the file's detail (Falls Church, Virginia) has an empty
        // polygon: it is kept, without area, so that the state's list of counties is whole.
        if (read.rings.empty() && idLength == 2)
            throw BuildError(where + ": has no ring of four points or more");
        if (features.count(read.id))
            throw BuildError(where + ": the id is used twice");
        features.emplace(read.id, std::move(read));
    }
    if (CPLGetLastErrorType() >= CE_Failure)
        throw BuildError(path + ": reading \"" + layerName + "\" failed: " + CPLGetLastErrorMsg());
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
    const GDALDatasetUniquePtr dataset = openVectorFile(path, "TopoJSON", path, " as TopoJSON");
    const std::map<std::string, Feature> states = readLayer(*dataset, path, "states", 2);
    const std::map<std::string, Feature> counties = readLayer(*dataset, path, "counties", 5);

    std::vector<StateOutlines> result;
    for (const StateInfo& info : StateTable) {
        const std::string code = twoDigits(info.fipsCode);
        const auto state = states.find(code);
        if (state == states.end())
            throw BuildError(path + ": no state outline for FIPS " + code);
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
            throw BuildError(path + ": no county of state FIPS " + code);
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
