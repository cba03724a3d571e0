#include "gpx/partial_file.h"

#include <cstdint>

PartialFile::~PartialFile() {
    if (handle == platform::INVALID_FILE)
        return;
    // An uncommitted file is still the ".partial": it goes when the handle closes, also
    // when an exception is passing.
    if (!committed)
        platform::deleteOnClose(handle);
    platform::closeFile(handle);
}

bool PartialFile::flushPending() {
    if (handle == platform::INVALID_FILE || pending.size() > UINT32_MAX)
        return false;
    // One write of everything pending; a short write is a failure and is not retried.
    if (!platform::writeFile(handle, reinterpret_cast<const uint8_t*>(pending.data()),
                             static_cast<uint32_t>(pending.size()))) {
        writeFailed = true;
        return false;
    }
    pending.clear();
    return true;
}

bool PartialFile::commit(const WideString& finalName) {
    if (!flushPending())
        return false;
    if (!platform::flushFile(handle)) {
        writeFailed = true;
        return false;
    }
    renaming = true;
    committed = platform::renameOpenFile(handle, finalName);
    return committed;
}
