#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win_text.h"

WideString utf8ToWide(const char* bytes, size_t count) {
    // Nearly every road name is plain ASCII, which converts unit for unit; that spares the two
    // converter calls (size, then text) that each of a state's thousands of names would cost.
    size_t ascii = 0;
    while (ascii < count && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii == count)
        return WideString(bytes, bytes + count);
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), nullptr, 0);
    WideString text(length > 0 ? length : 0, u'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), winText(text.data()),
                            length);
    return text;
}

std::string wideToUtf8(WideView text) {
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
    std::string bytes(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}
