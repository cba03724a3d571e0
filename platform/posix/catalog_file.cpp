#include "platform/posix/catalog_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

#ifndef WAYLEDGER_DEFAULT_CATALOG
#define WAYLEDGER_DEFAULT_CATALOG ""
#endif
#ifndef WAYLEDGER_DEFAULT_OUTLINES
#define WAYLEDGER_DEFAULT_OUTLINES ""
#endif
#ifndef WAYLEDGER_DEFAULT_STATE_LINES
#define WAYLEDGER_DEFAULT_STATE_LINES ""
#endif

namespace platform {
namespace {

struct MappedFile {
    std::string path;
    bool mapped = false;
    std::span<const uint8_t> bytes;
};

MappedFile& catalogMapping() {
    static MappedFile mapping{WAYLEDGER_DEFAULT_CATALOG, false, {}};
    return mapping;
}

MappedFile& outlineMapping() {
    static MappedFile mapping{WAYLEDGER_DEFAULT_OUTLINES, false, {}};
    return mapping;
}

MappedFile& stateLineMapping() {
    static MappedFile mapping{WAYLEDGER_DEFAULT_STATE_LINES, false, {}};
    return mapping;
}

void usePath(MappedFile& mapping, const std::string& path) {
    mapping.path = path;
    mapping.mapped = false;  // an earlier mapping stays valid: records may still point into it
    mapping.bytes = {};
}

std::span<const uint8_t> mappedBytes(MappedFile& mapping) {
    if (mapping.mapped)
        return mapping.bytes;
    mapping.mapped = true;
    const int fd = open(mapping.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
        void* p = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED)
            mapping.bytes = {static_cast<const uint8_t*>(p), static_cast<size_t>(info.st_size)};
    }
    close(fd);
    return mapping.bytes;
}

}  // namespace

void useCatalogFile(const std::string& path) {
    usePath(catalogMapping(), path);
}

void useOutlineFile(const std::string& path) {
    usePath(outlineMapping(), path);
}

void useStateLineFile(const std::string& path) {
    usePath(stateLineMapping(), path);
}

std::span<const uint8_t> catalogContainer() {
    return mappedBytes(catalogMapping());
}

std::span<const uint8_t> outlineResource() {
    return mappedBytes(outlineMapping());
}

std::span<const uint8_t> stateLineResource() {
    return mappedBytes(stateLineMapping());
}

}  // namespace platform
