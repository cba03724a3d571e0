#include "tools/build_support/gdal_vector.h"

#include <mutex>

GDALDatasetUniquePtr openVectorFile(const std::string& path, const char* driver,
                                    const std::string& shownAs, const std::string& readAs) {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
    CPLErrorReset();
    const char* const drivers[] = {driver, nullptr};
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                   driver ? drivers : nullptr, nullptr, nullptr));
    if (!dataset) {
        const std::string reason = CPLGetLastErrorMsg();
        throw BuildError(shownAs + ": cannot be read" + readAs +
                         (reason.empty() ? std::string() : ": " + reason));
    }
    return dataset;
}
