#pragma once
// The temporary ".partial" output file: deleted on destruction unless committed.
#include <string>

#include "platform/platform.h"

struct PartialFile {
    platform::FileHandle handle = platform::INVALID_FILE;
    bool committed = false;
    std::string pending;

    PartialFile() = default;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile();

    bool flushPending();
    bool commit(const WideString& finalName);
};
