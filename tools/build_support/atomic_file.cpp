#include "tools/build_support/atomic_file.h"

#include <filesystem>
#include <fstream>

#include "tools/build_support/build_error.h"

void writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        try {
            write(out);
        } catch (...) {
            out.close();
            std::filesystem::remove(partial);
            throw;
        }
        out.close();
        if (!out) {
            std::filesystem::remove(partial);
            throw BuildError(partial + ": cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error)
        throw BuildError(path + ": cannot be written: " + error.message());
}

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeFileAtomically(path, [&](std::ostream& out) {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    });
}
