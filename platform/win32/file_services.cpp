#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

// Frees the string SHGetKnownFolderPath hands out, also when copying it throws.
struct CoTaskString {
    PWSTR text = nullptr;
    ~CoTaskString() { CoTaskMemFree(text); }
};

HANDLE asHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

LocalTime localTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

bool documentsFolder(WideString& path) {
    CoTaskString folder;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder.text))) return false;
    path.assign(reinterpret_cast<const char16_t*>(folder.text));
    return true;
}

bool pathExists(const WideString& path) {
    return GetFileAttributesW(winText(path)) != INVALID_FILE_ATTRIBUTES;
}

FileHandle createNewFile(const WideString& path, CreateOutcome& outcome) {
    HANDLE file = CreateFileW(winText(path), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        outcome = GetLastError() == ERROR_FILE_EXISTS ? CreateOutcome::AlreadyExists
                                                      : CreateOutcome::Failed;
        return INVALID_FILE;
    }
    outcome = CreateOutcome::Created;
    return reinterpret_cast<FileHandle>(file);
}

bool writeFile(FileHandle file, const uint8_t* bytes, uint32_t count) {
    DWORD written = 0;
    return WriteFile(asHandle(file), bytes, count, &written, nullptr) && written == count;
}

bool flushFile(FileHandle file) { return FlushFileBuffers(asHandle(file)) != 0; }

bool renameOpenFile(FileHandle file, const WideString& finalPath) {
    // FILE_RENAME_INFO is 24 bytes before its name; the zero fill ends the name.
    const size_t nameBytes = finalPath.size() * sizeof(char16_t);
    std::vector<uint8_t> record(sizeof(FILE_RENAME_INFO) + nameBytes, 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(record.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, finalPath.data(), nameBytes);
    return SetFileInformationByHandle(asHandle(file), FileRenameInfo, info,
                                      static_cast<DWORD>(record.size())) != 0;
}

void deleteOnClose(FileHandle file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(asHandle(file), FileDispositionInfo, &disposition,
                               sizeof(disposition));
}

void closeFile(FileHandle file) { CloseHandle(asHandle(file)); }

}  // namespace platform
