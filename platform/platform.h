#pragma once
// The services the portable core needs from the system, with one implementation on Win32
// (platform/win32/) and one on POSIX (platform/posix/). Text is UTF-16 in both.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/wide_text.h"

// UTF-8 to UTF-16 as MultiByteToWideChar(CP_UTF8, 0) does it: malformed bytes become U+FFFD.
WideString utf8ToWide(const char* bytes, size_t count);

// UTF-16 to UTF-8 as WideCharToMultiByte(CP_UTF8, 0) does it.
std::string wideToUtf8(WideView text);

namespace platform {

// The decimal separator of the user's default locale, read anew on every call; "." when the
// query fails.
WideString decimalSeparator();

// The digit grouping separator of the user's default locale ("," in English, "." in Spanish, a
// no-break space in French), read anew on every call; "," when the query fails.
WideString thousandsSeparator();

// Whether `query` occurs in `name` ignoring case and nonspacing marks (culture-neutral).
// Both must be zero-terminated views.
bool nameContains(const WideString& name, const WideString& query);

// The printable-ASCII texts nameContains could take as equal to `character` (one code point),
// as the weights the comparison gives it tell. `possible` is false only when those weights are
// made of no printable ASCII character's (Greek, Cyrillic, CJK...), so that no such text can
// equal it. `spelling`, when not empty, is the one such text, A-Z as a-z (æ "ae", ß "ss"),
// for the caller to confirm with nameContains; empty where it is not known.
struct AsciiEquivalent {
    bool possible = true;
    WideString spelling;
};
AsciiEquivalent asciiEquivalent(const WideString& character);

// The whole road catalog container, read-only and valid for the life of the process; empty
// when there is none.
std::span<const uint8_t> catalogContainer();

// The whole county and state outline resource (catalog/outline_resource.h), read-only and valid
// for the life of the process; empty when there is none.
std::span<const uint8_t> outlineResource();

// The whole state-line resource (drive/state_line_resource.h), read-only and valid for the life
// of the process; empty when there is none.
std::span<const uint8_t> stateLineResource();

// Local calendar time, seconds resolution.
struct LocalTime {
    int year, month, day, hour, minute, second;
};
LocalTime localTime();

// The user's Documents folder without a trailing separator; false when it can't be found.
bool documentsFolder(WideString& path);

// The system's code for why the last failing call of this thread failed (GetLastError on
// Win32, errno on POSIX); read it at once, before another call. 0 when none is known.
uint32_t lastSystemError();

// The system's own words for `error`, in the calling thread's interface language where the
// system has them, without a final full stop or line end.
WideString systemErrorText(uint32_t error);

// The path separator that file names are joined with: a backslash on Win32, a slash on POSIX.
extern const char16_t PATH_SEPARATOR;

// Files for the atomic save. A handle is INVALID_FILE until created.
using FileHandle = intptr_t;
constexpr FileHandle INVALID_FILE = -1;

enum class CreateOutcome { Created, AlreadyExists, Failed };

bool pathExists(const WideString& path);
// Creates a new file for exclusive writing; never opens an existing one.
FileHandle createNewFile(const WideString& path, CreateOutcome& outcome);
// One write call; true only when every byte was written. A short write reports the system's
// "disk full" code: the bytes that did not fit had no room.
bool writeFile(FileHandle file, const uint8_t* bytes, uint32_t count);
bool flushFile(FileHandle file);
// Gives the open file its final name; fails, changing nothing, when that name exists.
bool renameOpenFile(FileHandle file, const WideString& finalPath);
// Marks the open file to be removed when it is closed.
void deleteOnClose(FileHandle file);
void closeFile(FileHandle file);

}  // namespace platform
