// A saved sheet read from its file in chunks, with the system's words when that fails.
#include "gpx/saved_sheet_file_win32.h"

#include <windows.h>

#include "catalog/unnamed_road.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "sheet/number_text.h"

namespace {

// The system's message for `error` in the thread's interface language, without its final
// full stop and line end.
WideString systemReason(DWORD error) {
    LocalMemory<wchar_t*> message;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message.pointer), 0, nullptr);
    WideString text = length
                          ? WideString(reinterpret_cast<const char16_t*>(message.pointer), length)
                          : u"error " + decimalText(error);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ' ||
                             text.back() == u'.'))
        text.pop_back();
    return text;
}

// A serial port, a console, a pipe: a read of one may wait for good for bytes that never come,
// and none of them holds a saved sheet.
bool isDiskFile(HANDLE file) {
    return GetFileType(file) == FILE_TYPE_DISK;
}

}  // namespace

SavedSheetResult readSavedSheetFile(const WideString& path, std::span<const uint8_t> container) {
    SavedSheetResult result;
    // Others may go on reading it, not writing: the bytes cannot change under the read.
    const OwnedHandle file(CreateFileW(winText(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        result.problem = SavedSheetProblem::Unreadable;
        result.systemReason = systemReason(GetLastError());
        return result;
    }
    if (!isDiskFile(file.get())) {
        result.problem = SavedSheetProblem::NotAFile;
        return result;
    }
    DWORD readError = ERROR_SUCCESS;
    const ByteReader read = [&](uint8_t* buffer, size_t capacity) -> int64_t {
        DWORD count = 0;
        if (!ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &count, nullptr)) {
            readError = GetLastError();
            return -1;
        }
        return count;
    };
    result = readSavedSheet(read, container, UNNAMED_ROAD_TEXT,
                            longestSavedLine(container, UNNAMED_ROAD_TEXT));
    if (result.problem == SavedSheetProblem::Unreadable)
        result.systemReason = systemReason(readError);
    return result;
}
