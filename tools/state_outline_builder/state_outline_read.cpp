/*
 * Fills a list that has one slot per state table row from the features of a one-layer shapefile.
 * Each feature's FIPS code picks its slot, so features may come in any order, and a code that is
 * not in the table is passed over. A final sweep demands that no slot was left unfilled, which
 * lets the summary pair slots and table rows by index.
 */
#include "tools/state_outline_builder/state_outline_read.h"

#include "catalog/state_table.h"
#include "drive/state_line_resource.h"
#include "platform/platform.h"
#include "sheet/number_text.h"
#include "tools/build_support/gdal_vector.h"

namespace {

using Ring = std::vector<RingPoint>;

int rowOfFips(int fips) {
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (StateTable[i].fipsCode == fips)
            return static_cast<int>(i);
    return -1;
}

// "1,234": the summary's counts, grouped as the program groups them.
std::string thousands(size_t n) {
    return wideToUtf8(groupedNumber(n, u","));
}

}  // namespace

std::vector<StateRings> readStateOutlines(const std::string& path) {
    const GDALDatasetUniquePtr dataset =
        openVectorFile(path, "ESRI Shapefile", path, " as a shapefile");
    if (dataset->GetLayerCount() != 1)
        throw BuildError(path + ": holds " + std::to_string(dataset->GetLayerCount()) +
                         " layers, not one");
    OGRLayer* layer = dataset->GetLayer(0);
    const int fipsField = layer->GetLayerDefn()->GetFieldIndex("STATEFP");
    const int nameField = layer->GetLayerDefn()->GetFieldIndex("NAME");
    if (fipsField < 0 || nameField < 0)
        throw BuildError(path + ": the layer lacks STATEFP or NAME");
    std::vector<StateRings> states(StateTable.size());
    // Tells a filled slot from one not met yet, which serves both to refuse a repeated state and
    // to find a missing one.
    std::vector<bool> seen(StateTable.size(), false);
    layer->ResetReading();
    for (;;) {
        OGRFeatureUniquePtr feature(layer->GetNextFeature());
        if (!feature)
            break;
        const std::string fips = feature->GetFieldAsString(fipsField);
        const std::string where =
            path + ": feature " + fips + " (" + feature->GetFieldAsString(nameField) + ")";
        // The length is tested first, so both index reads are in range. After this check stoi gets
        // two digits and cannot throw: "08" becomes 8.
        if (fips.size() != 2 || fips[0] < '0' || fips[0] > '9' || fips[1] < '0' || fips[1] > '9')
            throw BuildError(where + ": STATEFP is not two digits");
        const int row = rowOfFips(std::stoi(fips));
        if (row < 0)
            continue;  // a territory
        if (seen[row])
            throw BuildError(where + ": the state comes twice");
        seen[row] = true;
        states[row].rings =
            polygonRings<RingPoint>(feature->GetGeometryRef(), where, STATE_LINES_MIN_RING_POINTS);
        if (states[row].rings.empty())
            throw BuildError(where + ": has no ring of four points or more");
    }
    // A failed read ends the loop just as the last feature does. This check stands before the
    // sweep for missing states, so that a file broken halfway is reported as a read failure and
    // not as a state without an outline.
    if (CPLGetLastErrorType() >= CE_Failure)
        throw BuildError(path + ": reading failed: " + CPLGetLastErrorMsg());
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (!seen[i])
            throw BuildError(path + ": no outline for " + wideToUtf8(StateTable[i].englishName) +
                             " (FIPS " + std::to_string(StateTable[i].fipsCode) + ")");
    return states;
}

std::string stateOutlineSummary(const std::vector<StateRings>& states, size_t resourceBytes) {
    std::string text;
    size_t rings = 0, points = 0;
    // Bounded by both sizes, so a longer list does not read past the table; the total line still
    // gives the list's full size.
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
