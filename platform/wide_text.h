#pragma once
// Wide text is UTF-16 in every build, so that a test means the same natively and under Wine.
#include <string>
#include <string_view>

using WideChar = char16_t;
using WideString = std::u16string;
using WideView = std::u16string_view;

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");
// Win32 takes wchar_t; our text is char16_t with the same representation.
inline const wchar_t* winText(const WideString& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
inline const wchar_t* winText(const char16_t* s) {
    return reinterpret_cast<const wchar_t*>(s);
}
inline wchar_t* winText(char16_t* s) {
    return reinterpret_cast<wchar_t*>(s);
}
#endif
