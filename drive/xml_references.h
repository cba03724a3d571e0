#pragma once
// XML's references in a recording's text and attribute values: XML's five entities and
// references to the characters XML allows, undone; anything else refused.
#include <cstddef>
#include <string>
#include <string_view>

namespace recording {

// Undoes the references of a text or attribute value into `out` (when given). False for a
// reference to anything but XML's five entities or a character XML allows, whose '&' is then
// at `*failedAt` (when given).
bool undoReferences(std::string_view text, std::string* out, size_t* failedAt = nullptr);

}  // namespace recording
