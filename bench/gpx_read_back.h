#pragma once
// What a GPX file holds, read back through GDAL's GPX driver: its tracks with their names and
// the coordinates of their points, and its size. The GPX benchmark checks with it that every
// writer it times wrote the same tracks, names and coordinates (the doubles GDAL reads, bit for
// bit), so that no ratio is reported for a writer that left something out or changed it.
#include <ogrsf_frmts.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct GpxContents {
    bool read = false;  // GDAL opened it and found its track layer
    uint64_t tracks = 0;
    uint64_t points = 0;
    uint64_t bytes = 0;
    std::vector<std::string> names;   // each track's name, UTF-8, in file order
    std::vector<double> coordinates;  // longitude and latitude of each point, in file order
};

inline GpxContents readBackGpx(const std::filesystem::path& path) {
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    GpxContents contents;
    std::error_code error;
    contents.bytes = std::filesystem::file_size(path, error);
    if (error)
        return contents;
    const char* const drivers[] = {"GPX", nullptr};
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                   drivers, nullptr, nullptr));
    OGRLayer* tracks = dataset ? dataset->GetLayerByName("tracks") : nullptr;
    if (!tracks)
        return contents;
    contents.read = true;
    for (const OGRFeatureUniquePtr& track : *tracks) {
        ++contents.tracks;
        const int name = track->GetFieldIndex("name");
        contents.names.push_back(name >= 0 ? track->GetFieldAsString(name) : "");
        const OGRGeometry* geometry = track->GetGeometryRef();
        if (geometry && wkbFlatten(geometry->getGeometryType()) == wkbMultiLineString)
            for (const OGRLineString* segment : *geometry->toMultiLineString()) {
                contents.points += static_cast<uint64_t>(segment->getNumPoints());
                for (int i = 0; i < segment->getNumPoints(); ++i) {
                    contents.coordinates.push_back(segment->getX(i));
                    contents.coordinates.push_back(segment->getY(i));
                }
            }
    }
    return contents;
}

inline std::string describe(const GpxContents& contents) {
    if (!contents.read)
        return "no GPX tracks could be read";
    return std::to_string(contents.tracks) + " tracks, " + std::to_string(contents.points) +
           " points, " + std::to_string(contents.bytes) + " bytes";
}

// The first difference between two readings (names and coordinates bit for bit), or "".
inline std::string firstDifference(const GpxContents& got, const GpxContents& want) {
    if (got.names.size() != want.names.size())
        return std::to_string(got.names.size()) + " track names, not " +
               std::to_string(want.names.size());
    for (size_t i = 0; i < got.names.size(); ++i)
        if (got.names[i] != want.names[i])
            return "track " + std::to_string(i + 1) + " is named [" + got.names[i] + "], not [" +
                   want.names[i] + "]";
    if (got.coordinates.size() != want.coordinates.size())
        return std::to_string(got.coordinates.size() / 2) + " points, not " +
               std::to_string(want.coordinates.size() / 2);
    for (size_t i = 0; i < got.coordinates.size(); ++i)
        if (std::memcmp(&got.coordinates[i], &want.coordinates[i], sizeof(double)) != 0) {
            char text[160];
            std::snprintf(text, sizeof text, "point %zu's %s is %.17g, not %.17g", i / 2 + 1,
                          i % 2 ? "latitude" : "longitude", got.coordinates[i],
                          want.coordinates[i]);
            return text;
        }
    return "";
}
