// Culture-neutral containment: both texts are decomposed, case-folded and stripped of their
// combining marks, then compared byte for byte.
#include <utf8proc.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

std::string foldForSearch(const WideString& text) {
    const std::string utf8 = wideToUtf8(text);
    utf8proc_uint8_t* folded = nullptr;
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD |
                                                        UTF8PROC_STRIPMARK);
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &folded, options);
    if (length < 0) return utf8;
    std::string result(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
    std::free(folded);
    return result;
}

}  // namespace

namespace platform {

bool nameContains(const WideString& name, const WideString& query) {
    return foldForSearch(name).find(foldForSearch(query)) != std::string::npos;
}

}  // namespace platform
