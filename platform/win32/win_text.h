#pragma once
// Win32 takes wchar_t; the program's text is char16_t with the same representation.
#include "platform/wide_text.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

inline const wchar_t* winText(const WideString& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
inline const wchar_t* winText(const char16_t* s) {
    return reinterpret_cast<const wchar_t*>(s);
}
inline wchar_t* winText(char16_t* s) {
    return reinterpret_cast<wchar_t*>(s);
}
