#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win_text.h"

namespace platform {

WideString decimalSeparator() {
    wchar_t buffer[8] = {L'.'};
    GetLocaleInfoEx(nullptr, LOCALE_SDECIMAL, buffer, 8);  // on failure the "." stays
    buffer[7] = 0;
    return WideString(reinterpret_cast<const char16_t*>(buffer));
}

WideString thousandsSeparator() {
    wchar_t buffer[8] = {L','};
    GetLocaleInfoEx(nullptr, LOCALE_STHOUSAND, buffer, 8);  // on failure the "," stays
    buffer[7] = 0;
    return WideString(reinterpret_cast<const char16_t*>(buffer));
}

bool nameContains(const WideString& name, const WideString& query) {
    const DWORD flags = FIND_FROMSTART | NORM_IGNORECASE | NORM_IGNORENONSPACE;  // 0x00400003
    return FindNLSStringEx(LOCALE_NAME_INVARIANT, flags, winText(name), -1, winText(query), -1,
                           nullptr, nullptr, nullptr, 0) >= 0;
}

}  // namespace platform
