#include "tests/support/test_catalog.h"

#include "platform/platform.h"
#include "tests/support/test_env.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/resource_container.h"
#include "resources/resource_ids.h"

namespace {

std::wstring widen(const std::string& text) {
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            units);
    return wide;
}

bool useModuleFile(const std::wstring& path) {
    // The module stays loaded: sections point into its resource for the rest of the run.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return false;
    platform::setResourceModule(module);
    return !platform::catalogContainer().empty();
}

}  // namespace

bool useTestContainer(const std::vector<uint8_t>& bytes) {
    wchar_t self[MAX_PATH];
    wchar_t folder[MAX_PATH];
    wchar_t copy[MAX_PATH];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0 || GetTempPathW(MAX_PATH, folder) == 0 ||
        GetTempFileNameW(folder, L"wlc", 0, copy) == 0 || !CopyFileW(self, copy, FALSE))
        return false;
    HANDLE update = BeginUpdateResourceW(copy, TRUE);
    if (update == nullptr)
        return false;
    const BOOL added =
        UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(CATALOG_RESOURCE_ID),
                        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                        const_cast<uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!EndUpdateResourceW(update, !added) || !added)
        return false;
    return useModuleFile(copy);
}

bool useBuiltCatalog() {
    return useModuleFile(widen(testEnv("WAYLEDGER_EXE")));
}

void useNoContainer() {
    platform::setResourceModule(GetModuleHandleW(nullptr));
}

namespace {

// Resource data `id` of the program the build made. Its module is loaded apart from the
// catalog's and kept for the run: what is read from it points into its resource.
std::span<const uint8_t> builtProgramResource(int id) {
    static const HMODULE module =
        LoadLibraryExW(widen(testEnv("WAYLEDGER_EXE")).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HRSRC resource = module ? FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA) : nullptr;
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    return {static_cast<const uint8_t*>(bytes), SizeofResource(module, resource)};
}

}  // namespace

std::span<const uint8_t> builtOutlines() {
    return builtProgramResource(OUTLINE_RESOURCE_ID);
}

std::span<const uint8_t> builtStateLines() {
    return builtProgramResource(STATE_LINES_RESOURCE_ID);
}

#else
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/posix/catalog_file.h"

bool useTestContainer(const std::vector<uint8_t>& bytes) {
    std::string path =
        (std::filesystem::temp_directory_path() / "wayledger-catalog-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return false;
    const bool written =
        write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    platform::useCatalogFile(path);
    // Mapped now, so the file can go: the mapping keeps the bytes for the rest of the run.
    const bool mapped = written && !platform::catalogContainer().empty();
    std::remove(path.c_str());
    return mapped;
}

bool useBuiltCatalog() {
    platform::useCatalogFile(testEnv("WAYLEDGER_TEST_CATALOG"));
    return !platform::catalogContainer().empty();
}

void useNoContainer() {
    platform::useCatalogFile("/nonexistent/wayledger-roads.gtr");
}

std::span<const uint8_t> builtOutlines() {
    return platform::outlineResource();
}

std::span<const uint8_t> builtStateLines() {
    return platform::stateLineResource();
}

#endif
