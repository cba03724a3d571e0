#pragma once
// The temporary ".partial" output file: deleted on destruction unless committed.
#include <string>

#include "platform/platform.h"

struct PartialFile {
    platform::FileHandle handle = platform::INVALID_FILE;
    bool committed = false;
    bool writeFailed = false;  // a write of the system failed (not the writer's own refusal)
    bool renaming = false;     // commit got as far as the rename (a failure then is the rename's)
    std::string pending;

    PartialFile() = default;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile();

    bool flushPending();
    bool commit(const WideString& finalName);
};
