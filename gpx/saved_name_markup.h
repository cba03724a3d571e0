#pragma once
// The XML markup of a saved track's name, undone or checked against what the writer makes of
// a stored name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wide_text.h"

namespace saved_sheet {

// Markup undone and control characters made spaces, so the name can be shown on one line.
WideString displayName(std::string_view escaped);

// The text of element content with all of XML's markup undone: the five predefined entities
// and character references. Nothing for any other entity, a bare '&' or a reference to no
// character.
std::optional<std::string> unescapedXml(std::string_view escaped);

// Whether the record's bytes are all ASCII, which every platform's conversion widens unit
// for unit, and back.
bool isAscii(const uint8_t* bytes, size_t count);

// Whether `written` is what escapeXmlUtf8 makes of the ASCII bytes of `name`.
bool isEscapedAscii(std::string_view written, const uint8_t* name, size_t count);

// The bytes escapeXmlUtf8 makes of the ASCII bytes of `name`.
size_t escapedAsciiSize(const uint8_t* name, size_t count);

}  // namespace saved_sheet
