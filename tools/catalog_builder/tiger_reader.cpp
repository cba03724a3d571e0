#include "tools/catalog_builder/tiger_reader.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "tools/build_support/build_error.h"
#include "tools/build_support/gdal_vector.h"
#include "tools/catalog_builder/road_names.h"
#include "tools/catalog_builder/road_points.h"

namespace {

const char* const NAME_FIELD = "FULLNAME";
const char* const ID_FIELD = "LINEARID";

bool samePoint(const MicroPoint& a, const MicroPoint& b) {
    return a.longitude == b.longitude && a.latitude == b.latitude;
}

bool touches(const std::vector<MicroPoint>& part, const MicroPoint& p) {
    return samePoint(part.front(), p) || samePoint(part.back(), p);
}

// Joins parts that follow on end to end, reversing parts where needed, into `joined`; false
// when some part does not meet the end of the ones before it.
bool joinParts(std::vector<std::vector<MicroPoint>> parts, std::vector<MicroPoint>& joined) {
    joined = std::move(parts.front());
    for (size_t i = 1; i < parts.size(); ++i) {
        std::vector<MicroPoint>& part = parts[i];
        // The first part's direction is only settled by the second.
        if (i == 1 && !touches(part, joined.back()) && touches(part, joined.front()))
            std::reverse(joined.begin(), joined.end());
        if (samePoint(part.back(), joined.back()))
            std::reverse(part.begin(), part.end());
        if (!samePoint(part.front(), joined.back()))
            return false;
        joined.insert(joined.end(), part.begin() + 1, part.end());
    }
    return true;
}

}  // namespace

TigerRead readTigerFile(const TigerFile& file) {
    const GDALDatasetUniquePtr dataset = openVectorFile(file.path, nullptr, file.shownAs);
    if (dataset->GetLayerCount() != 1)
        throw BuildError(file.shownAs + ": expected one layer, found " +
                         std::to_string(dataset->GetLayerCount()));
    OGRLayer* layer = dataset->GetLayer(0);
    const int nameField = layer->GetLayerDefn()->GetFieldIndex(NAME_FIELD);
    const int idField = layer->GetLayerDefn()->GetFieldIndex(ID_FIELD);
    if (nameField < 0)
        throw BuildError(file.shownAs + ": has no " + NAME_FIELD + " field");

    TigerRead read;
    const char* encoding = layer->GetMetadataItem("SOURCE_ENCODING", "SHAPEFILE");
    read.encoding = encoding ? encoding : "";
    layer->ResetReading();
    size_t featureNumber = 0;
    for (;;) {
        CPLErrorReset();
        OGRFeatureUniquePtr feature(layer->GetNextFeature());
        if (!feature) {
            if (CPLGetLastErrorType() >= CE_Failure)
                throw BuildError(file.shownAs + ": cannot be read after feature " +
                                 std::to_string(featureNumber) + ": " + CPLGetLastErrorMsg());
            break;
        }
        ++featureNumber;
        // The feature as a message names it; made only for a message.
        const auto record = [&] {
            std::string text = file.shownAs + ": feature " + std::to_string(featureNumber);
            if (idField >= 0)
                text +=
                    " (" + std::string(ID_FIELD) + " " + feature->GetFieldAsString(idField) + ")";
            return text;
        };
        std::string name = feature->GetFieldAsString(nameField);
        if (!isValidUtf8(name))
            throw BuildError(record() + ": the name is not UTF-8");

        std::vector<std::vector<MicroPoint>> parts;
        const OGRGeometry* geometry = feature->GetGeometryRef();
        const auto addLine = [&](const OGRLineString& line) {
            std::vector<MicroPoint> points;
            points.reserve(line.getNumPoints());
            for (int i = 0; i < line.getNumPoints(); ++i) {
                try {
                    points.push_back(toMicroPoint(line.getX(i), line.getY(i)));
                } catch (const std::out_of_range& e) {
                    throw BuildError(record() + ": " + e.what());
                }
            }
            read.pointsRead += points.size();
            dropRepeatedPoints(points);
            if (points.size() < 2)
                ++read.skippedPieces;
            else
                parts.push_back(std::move(points));
        };
        if (geometry == nullptr || geometry->IsEmpty()) {
            ++read.skippedPieces;
        } else if (wkbFlatten(geometry->getGeometryType()) == wkbLineString) {
            addLine(*geometry->toLineString());
        } else if (wkbFlatten(geometry->getGeometryType()) == wkbMultiLineString) {
            for (const OGRLineString* line : *geometry->toMultiLineString()) addLine(*line);
        } else {
            throw BuildError(record() + ": geometry " + geometry->getGeometryName() +
                             " is not a line");
        }
        ++read.features;
        if (parts.empty())
            continue;

        std::vector<MicroPoint> joined;
        if (parts.size() == 1) {
            // Its repeats were dropped when the part was read.
            read.sections.push_back({std::move(name), std::move(parts.front())});
        } else if (joinParts(parts, joined)) {
            dropRepeatedPoints(joined);
            read.sections.push_back({std::move(name), std::move(joined)});
        } else {
            ++read.splitFeatures;
            for (std::vector<MicroPoint>& part : parts)
                read.sections.push_back({name, std::move(part)});
        }
    }
    return read;
}
