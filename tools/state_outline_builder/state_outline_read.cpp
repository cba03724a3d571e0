#include "tools/state_outline_builder/state_outline_read.h"

#include <cpl_error.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <mutex>

#include "catalog/state_table.h"
#include "platform/platform.h"

namespace {

using Ring = std::vector<RingPoint>;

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
            throw StateOutlineBuildError(where + ": point " + std::to_string(i) + " (" +
                                         std::to_string(x) + ", " + std::to_string(y) +
                                         ") is off the globe");
        const RingPoint p{microdegrees(x), microdegrees(y)};
        if (!ring.empty() && ring.back().longitude == p.longitude &&
            ring.back().latitude == p.latitude)
            continue;
        ring.push_back(p);
    }
    if (!ring.empty() && (ring.front().longitude != ring.back().longitude ||
                          ring.front().latitude != ring.back().latitude))
        ring.push_back(ring.front());
    if (ring.size() < STATE_LINES_MIN_RING_POINTS)
        ring.clear();
    return ring;
}

void addPolygon(const OGRPolygon& polygon, const std::string& where, StateRings& state) {
    for (int r = -1; r < polygon.getNumInteriorRings(); ++r) {
        const OGRLinearRing* source =
            r < 0 ? polygon.getExteriorRing() : polygon.getInteriorRing(r);
        if (source == nullptr)
            continue;
        Ring ring = ringOf(*source, where);
        if (!ring.empty())
            state.rings.push_back(std::move(ring));
    }
}

void addGeometry(const OGRGeometry* geometry, const std::string& where, StateRings& state) {
    if (geometry == nullptr)
        throw StateOutlineBuildError(where + ": has no geometry");
    switch (wkbFlatten(geometry->getGeometryType())) {
        case wkbPolygon:
            addPolygon(*geometry->toPolygon(), where, state);
            break;
        case wkbMultiPolygon:
            for (const OGRPolygon* polygon : *geometry->toMultiPolygon())
                addPolygon(*polygon, where, state);
            break;
        default:
            throw StateOutlineBuildError(
                where + ": is a " + std::string(geometry->getGeometryName()) + ", not a polygon");
    }
}

int rowOfFips(int fips) {
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (StateTable[i].fipsCode == fips)
            return static_cast<int>(i);
    return -1;
}

std::string thousands(size_t n) {
    std::string digits = std::to_string(n), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace

std::vector<StateRings> readStateOutlines(const std::string& path) {
    registerDrivers();
    CPLErrorReset();
    const char* const drivers[] = {"ESRI Shapefile", nullptr};
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                   drivers, nullptr, nullptr));
    if (!dataset) {
        const std::string reason = CPLGetLastErrorMsg();
        throw StateOutlineBuildError(path + ": cannot be read as a shapefile" +
                                     (reason.empty() ? std::string() : ": " + reason));
    }
    if (dataset->GetLayerCount() != 1)
        throw StateOutlineBuildError(path + ": holds " + std::to_string(dataset->GetLayerCount()) +
                                     " layers, not one");
    OGRLayer* layer = dataset->GetLayer(0);
    const int fipsField = layer->GetLayerDefn()->GetFieldIndex("STATEFP");
    const int nameField = layer->GetLayerDefn()->GetFieldIndex("NAME");
    if (fipsField < 0 || nameField < 0)
        throw StateOutlineBuildError(path + ": the layer lacks STATEFP or NAME");
    std::vector<StateRings> states(StateTable.size());
    std::vector<bool> seen(StateTable.size(), false);
    layer->ResetReading();
    for (;;) {
        OGRFeatureUniquePtr feature(layer->GetNextFeature());
        if (!feature)
            break;
        const std::string fips = feature->GetFieldAsString(fipsField);
        const std::string where =
            path + ": feature " + fips + " (" + feature->GetFieldAsString(nameField) + ")";
        if (fips.size() != 2 || fips[0] < '0' || fips[0] > '9' || fips[1] < '0' || fips[1] > '9')
            throw StateOutlineBuildError(where + ": STATEFP is not two digits");
        const int row = rowOfFips(std::stoi(fips));
        if (row < 0)
            continue;  // a territory
        if (seen[row])
            throw StateOutlineBuildError(where + ": the state comes twice");
        seen[row] = true;
        addGeometry(feature->GetGeometryRef(), where, states[row]);
        if (states[row].rings.empty())
            throw StateOutlineBuildError(where + ": has no ring of four points or more");
    }
    if (CPLGetLastErrorType() >= CE_Failure)
        throw StateOutlineBuildError(path + ": reading failed: " + CPLGetLastErrorMsg());
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (!seen[i])
            throw StateOutlineBuildError(path + ": no outline for " +
                                         wideToUtf8(StateTable[i].englishName) + " (FIPS " +
                                         std::to_string(StateTable[i].fipsCode) + ")");
    return states;
}

std::string stateOutlineSummary(const std::vector<StateRings>& states, size_t resourceBytes) {
    std::string text;
    size_t rings = 0, points = 0;
    for (size_t i = 0; i < states.size() && i < StateTable.size(); ++i) {
        size_t statePoints = 0;
        for (const Ring& ring : states[i].rings) statePoints += ring.size();
        text += wideToUtf8(StateTable[i].postalCode) + " " + wideToUtf8(StateTable[i].englishName) +
                ": " + thousands(states[i].rings.size()) +
                (states[i].rings.size() == 1 ? " ring, " : " rings, ") + thousands(statePoints) +
                " points\n";
        rings += states[i].rings.size();
        points += statePoints;
    }
    text += "total: " + thousands(states.size()) + " states, " + thousands(rings) + " rings, " +
            thousands(points) + " points, " + thousands(resourceBytes) + " bytes\n";
    return text;
}
