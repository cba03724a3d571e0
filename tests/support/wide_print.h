#pragma once
// Wide texts in test failure messages, as UTF-8.
#include <ostream>
#include <string>

#include "platform/platform.h"

inline std::string utf8(const WideString& text) {
    return wideToUtf8(text);
}
