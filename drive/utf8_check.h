#pragma once
// UTF-8 as a recording's bytes arrive: checked, and a kept text cut where a character starts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace recording {

// Checks UTF-8 as the bytes arrive, a sequence cut by a chunk's end carried over, and refuses
// the control characters that neither XML nor a CSV line may hold.
struct Utf8Check {
    uint32_t needed = 0;  // continuation bytes still to come
    uint32_t codePoint = 0;
    uint32_t minimum = 0;  // the least code point the sequence's length may carry

    // The offset of the first bad byte, or the size when every byte is good.
    size_t check(std::span<const uint8_t> bytes);
};

// Cuts a text to at most `limit` bytes at the start of a character.
void cutUtf8(std::string& text, size_t limit);

}  // namespace recording
