#pragma once
// Wide text is UTF-16 in every build, so that a test means the same natively and under Wine.
#include <string>
#include <string_view>

using WideChar = char16_t;
using WideString = std::u16string;
using WideView = std::u16string_view;
