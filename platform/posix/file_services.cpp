// Files for the atomic save: exclusive create, fsync, a rename that never replaces, and
// removal of a file that was marked before it is closed.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/platform.h"
#include "platform/platform_testing.h"

namespace platform {

const char16_t PATH_SEPARATOR = u'/';

namespace {

struct OpenFile {
    std::string path;
    bool removeOnClose = false;
};

// The save thread and tests may use files at the same time as the interface thread.
std::mutex openFilesLock;
std::map<int, OpenFile>& openFiles() {
    static std::map<int, OpenFile> files;
    return files;
}

std::string nativePath(const WideString& path) {
    return wideToUtf8(path);
}

}  // namespace

LocalTime localTime() {
    if (auto fixed = testing::fixedTime())
        return *fixed;
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool documentsFolder(WideString& path) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        errno = ENOENT;
        return false;
    }
    std::string documents = std::string(home) + "/Documents";
    path = utf8ToWide(documents.data(), documents.size());
    return true;
}

bool pathExists(const WideString& path) {
    struct stat info {};
    return lstat(nativePath(path).c_str(), &info) == 0;
}

FileHandle createNewFile(const WideString& path, CreateOutcome& outcome) {
    testing::beforeCreate(path);
    const std::string native = nativePath(path);
    const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = errno == EEXIST ? CreateOutcome::AlreadyExists : CreateOutcome::Failed;
        return INVALID_FILE;
    }
    std::lock_guard<std::mutex> guard(openFilesLock);
    openFiles()[fd] = OpenFile{native, false};
    outcome = CreateOutcome::Created;
    return fd;
}

bool writeFile(FileHandle file, const uint8_t* bytes, uint32_t count) {
    const uint32_t taken = testing::beforeWrite(count);
    const ssize_t written = write(static_cast<int>(file), bytes, taken);
    if (written < 0)
        return false;
    if (static_cast<uint64_t>(written) == count)
        return true;
    errno = ENOSPC;
    return false;
}

bool flushFile(FileHandle file) {
    return fsync(static_cast<int>(file)) == 0;
}

bool renameOpenFile(FileHandle file, const WideString& finalPath) {
    std::lock_guard<std::mutex> guard(openFilesLock);
    auto it = openFiles().find(static_cast<int>(file));
    if (it == openFiles().end())
        return false;
    const std::string target = nativePath(finalPath);
    if (renameat2(AT_FDCWD, it->second.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) !=
        0) {
        // Filesystems without RENAME_NOREPLACE: a hard link also refuses an existing name.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        if (link(it->second.path.c_str(), target.c_str()) != 0)
            return false;
        unlink(it->second.path.c_str());
    }
    it->second.path = target;
    return true;
}

void deleteOnClose(FileHandle file) {
    std::lock_guard<std::mutex> guard(openFilesLock);
    auto it = openFiles().find(static_cast<int>(file));
    if (it != openFiles().end())
        it->second.removeOnClose = true;
}

uint32_t lastSystemError() {
    return static_cast<uint32_t>(errno);
}

WideString systemErrorText(uint32_t error) {
    char buffer[256] = {};
    // The GNU strerror_r answers its own text or one it wrote into the buffer.
    const char* text = strerror_r(static_cast<int>(error), buffer, sizeof buffer);
    return utf8ToWide(text, std::strlen(text));
}

void closeFile(FileHandle file) {
    std::lock_guard<std::mutex> guard(openFilesLock);
    auto it = openFiles().find(static_cast<int>(file));
    if (it != openFiles().end()) {
        if (it->second.removeOnClose)
            unlink(it->second.path.c_str());
        openFiles().erase(it);
    }
    close(static_cast<int>(file));
}

}  // namespace platform
