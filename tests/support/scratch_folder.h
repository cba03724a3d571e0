#pragma once
// Files and folders the tests make and look at, through std::filesystem, so that the same
// test code works on real paths natively and in the Wine prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "platform/wide_text.h"

namespace fs = std::filesystem;

inline fs::path pathOf(const WideString& path) {
    return fs::path(path);
}

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The names in a folder that begin with `prefix`.
inline std::set<std::u16string> namesStartingWith(const fs::path& folder,
                                                  const std::u16string& prefix) {
    std::set<std::u16string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::u16string name = entry.path().filename().u16string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.insert(name);
    }
    return names;
}

// A fresh folder under the system's temporary folder, removed with all it holds.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::random_device seed;
        path = fs::temp_directory_path() /
               ("wayledger-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};
