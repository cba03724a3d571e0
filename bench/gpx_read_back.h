#pragma once
// What a GPX file holds, read back through GDAL's GPX driver: its tracks and their points, and
// its size. The GPX benchmark checks with it that every writer it times wrote the same tracks
// and points, so that no ratio is reported for a writer that left something out.
#include <ogrsf_frmts.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

struct GpxContents {
    bool read = false;  // GDAL opened it and found its track layer
    uint64_t tracks = 0;
    uint64_t points = 0;
    uint64_t bytes = 0;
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
        const OGRGeometry* geometry = track->GetGeometryRef();
        if (geometry && wkbFlatten(geometry->getGeometryType()) == wkbMultiLineString)
            for (const OGRLineString* segment : *geometry->toMultiLineString())
                contents.points += static_cast<uint64_t>(segment->getNumPoints());
    }
    return contents;
}

inline std::string describe(const GpxContents& contents) {
    if (!contents.read)
        return "no GPX tracks could be read";
    return std::to_string(contents.tracks) + " tracks, " + std::to_string(contents.points) +
           " points, " + std::to_string(contents.bytes) + " bytes";
}
