#include <langinfo.h>
#include <locale.h>

#include "platform/platform.h"

namespace platform {

WideString thousandsSeparator() {
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return u",";
    const char* grouping = nl_langinfo_l(THOUSEP, user);
    WideString separator = (grouping && *grouping)
                               ? utf8ToWide(grouping, std::char_traits<char>::length(grouping))
                               : WideString(u",");
    freelocale(user);
    return separator;
}

WideString decimalSeparator() {
    // The user's default locale as the environment names it, never the process's C locale.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return u".";
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    WideString separator = (radix && *radix)
                               ? utf8ToWide(radix, std::char_traits<char>::length(radix))
                               : WideString(u".");
    freelocale(user);
    return separator;
}

}  // namespace platform
