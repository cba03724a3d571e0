#include <windows.h>
#include <shlobj.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_testing.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"

namespace platform {

const char16_t PATH_SEPARATOR = u'\\';

namespace {

HANDLE asHandle(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

LocalTime localTime() {
    if (auto fixed = testing::fixedTime())
        return *fixed;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

bool documentsFolder(WideString& path) {
    CoTaskString folder;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder.text);
    if (FAILED(result)) {
        // The message table knows HRESULTs too.
        SetLastError(static_cast<DWORD>(result));
        return false;
    }
    path.assign(reinterpret_cast<const char16_t*>(folder.text));
    return true;
}

bool pathExists(const WideString& path) {
    return GetFileAttributesW(winText(path)) != INVALID_FILE_ATTRIBUTES;
}

FileHandle createNewFile(const WideString& path, CreateOutcome& outcome) {
    testing::beforeCreate(path);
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
    const uint32_t taken = testing::beforeWrite(count);
    DWORD written = 0;
    if (!WriteFile(asHandle(file), bytes, taken, &written, nullptr))
        return false;
    if (written == count)
        return true;
    SetLastError(ERROR_DISK_FULL);
    return false;
}

bool flushFile(FileHandle file) {
    return FlushFileBuffers(asHandle(file)) != 0;
}

// The record is 24 bytes with room for the first character, so 24 + 2L bytes hold a name of
// L characters and, from the zero fill, its terminator.
static_assert(sizeof(FILE_RENAME_INFO) == 24);
static_assert(offsetof(FILE_RENAME_INFO, FileName) == 20);

bool renameOpenFile(FileHandle file, const WideString& finalPath) {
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

// A one-byte record: the delete flag.
static_assert(sizeof(FILE_DISPOSITION_INFO) == 1);

void deleteOnClose(FileHandle file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(asHandle(file), FileDispositionInfo, &disposition, 1);
}

uint32_t lastSystemError() {
    return GetLastError();
}

WideString systemErrorText(uint32_t error) {
    LocalMemory<wchar_t*> message;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message.pointer), 0, nullptr);
    WideString text = length
                          ? WideString(reinterpret_cast<const char16_t*>(message.pointer), length)
                          : WideString();
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ' ||
                             text.back() == u'.'))
        text.pop_back();
    return text;
}

void closeFile(FileHandle file) {
    CloseHandle(asHandle(file));
}

}  // namespace platform
