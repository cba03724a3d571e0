#pragma once
// A cursor over the bytes of a resource that answers false, and remembers where, at the first
// rule broken: the outlines' and the state lines' readers walk their resources with it.
// `Result` is the reader's outcome, a fault and the offset where it was found.
#include <cstdint>

#include "catalog/byte_order.h"

template <typename Result>
struct ByteCursor {
    using Fault = decltype(Result{}.fault);

    const uint8_t* base;
    uint64_t cursor;
    uint64_t end;
    Result result;

    bool fail(Fault fault) {
        result = {fault, cursor};
        return false;
    }
    uint64_t remaining() const { return end - cursor; }
    bool u8(uint32_t& v, Fault fault) {
        if (remaining() < 1)
            return fail(fault);
        v = base[cursor++];
        return true;
    }
    bool u16(uint32_t& v, Fault fault) {
        if (remaining() < 2)
            return fail(fault);
        v = static_cast<uint32_t>(base[cursor]) | static_cast<uint32_t>(base[cursor + 1]) << 8;
        cursor += 2;
        return true;
    }
    bool u32(uint32_t& v, Fault fault) {
        if (remaining() < 4)
            return fail(fault);
        v = loadU32(base + cursor);
        cursor += 4;
        return true;
    }
    // An unsigned LEB128 value of at most 32 bits in at most 5 bytes.
    bool varint(uint32_t& v, Fault fault) {
        uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (cursor == end)
                return fail(fault);
            const uint8_t byte = base[cursor++];
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                if (value > UINT32_MAX)
                    return fail(fault);
                v = static_cast<uint32_t>(value);
                return true;
            }
        }
        return fail(fault);
    }
};
