#pragma once
// Fixtures for the catalog builder's tests: a private temporary folder, TIGER/Line-shaped
// shapefiles written with GDAL (unzipped, or packed into a zip as Census ships them) and
// small text files.
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fixture {

namespace fs = std::filesystem;

// A fresh folder under the system temporary folder, removed with everything in it.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "wayledger-builder-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

struct Feature {
    std::string name;  // UTF-8
    std::vector<std::vector<std::pair<double, double>>>
        parts;  // (longitude, latitude); empty: no geometry
    std::string linearId = "1100000000001";
};

inline void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Writes <folder>/<stem>.shp and its companions with the fields of PRISECROADS; the .cpg
// states `encoding` and GDAL stores the names in it.
inline void writeShapefile(const fs::path& folder, const std::string& stem,
                           const std::vector<Feature>& features,
                           const std::string& encoding = "UTF-8") {
    GDALAllRegister();
    fs::create_directories(folder);
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    ASSERT_NE(driver, nullptr);
    GDALDatasetUniquePtr dataset(
        driver->Create((folder / (stem + ".shp")).c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_NE(dataset, nullptr);
    const std::string encodingOption = "ENCODING=" + encoding;
    const char* options[] = {encodingOption.c_str(), nullptr};
    OGRLayer* layer =
        dataset->CreateLayer(stem.c_str(), nullptr, wkbLineString, const_cast<char**>(options));
    ASSERT_NE(layer, nullptr);
    for (const char* field : {"LINEARID", "FULLNAME", "RTTYP", "MTFCC"}) {
        OGRFieldDefn definition(field, OFTString);
        definition.SetWidth(std::string(field) == "FULLNAME" ? 100 : 22);
        ASSERT_EQ(layer->CreateField(&definition), OGRERR_NONE);
    }
    for (const Feature& f : features) {
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField("LINEARID", f.linearId.c_str());
        feature.SetField("FULLNAME", f.name.c_str());
        feature.SetField("RTTYP", "M");
        feature.SetField("MTFCC", "S1200");
        OGRMultiLineString multi;
        OGRLineString single;
        for (const auto& part : f.parts) {
            OGRLineString line;
            for (const auto& [longitude, latitude] : part) line.addPoint(longitude, latitude);
            if (f.parts.size() == 1)
                single = line;
            else
                multi.addGeometry(&line);
        }
        if (f.parts.size() == 1)
            feature.SetGeometry(&single);
        if (f.parts.size() > 1)
            feature.SetGeometry(&multi);
        ASSERT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
}

// Packs every file of `folder` whose name starts with `stem` into `zip`, as GDAL's /vsizip/
// writes zips, the way the Census Bureau ships a state's set.
inline void zipShapefile(const fs::path& folder, const std::string& stem, const fs::path& zip) {
    fs::create_directories(zip.parent_path());
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::string member = "/vsizip/" + zip.string() + "/" + name;
        VSILFILE* out = VSIFOpenL(member.c_str(), "wb");
        ASSERT_NE(out, nullptr) << member;
        ASSERT_EQ(VSIFWriteL(bytes.data(), 1, bytes.size(), out), bytes.size());
        VSIFCloseL(out);
    }
}

}  // namespace fixture
