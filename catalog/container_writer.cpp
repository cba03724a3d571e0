#include "catalog/container_writer.h"

#include <functional>
#include <limits>
#include <stdexcept>

#include "catalog/byte_appending.h"
#include "catalog/road_catalog.h"
#include "catalog/zigzag_coding.h"

namespace {

[[noreturn]] void refuseDelta() {
    throw std::invalid_argument("coordinate step does not fit a 32-bit delta");
}

// Called for every coordinate of a catalog; the throw is kept out of line so that this stays
// small enough to be inlined into the loop.
inline uint32_t checkedDelta(int64_t from, int64_t to) {
    const int64_t delta = to - from;
    if (delta < std::numeric_limits<int32_t>::min() || delta > std::numeric_limits<int32_t>::max())
        refuseDelta();
    return zigzagEncode(static_cast<int32_t>(delta));
}

}  // namespace

void appendSectionRecord(std::vector<uint8_t>& out, const SectionSource& section) {
    const uint64_t n = section.points.size();
    if (section.nameUtf8.size() > std::numeric_limits<uint32_t>::max() ||
        n > std::numeric_limits<uint32_t>::max() / 8)
        throw std::invalid_argument("section too large for the container format");
    appendU32(out, static_cast<uint32_t>(section.nameUtf8.size()));
    appendU32(out, static_cast<uint32_t>(n));
    out.insert(out.end(), section.nameUtf8.begin(), section.nameUtf8.end());

    const size_t at = out.size();
    out.resize(at + 8 * n);
    // Plane k holds byte k of every value, the values in the order longitude, latitude of
    // point 0, then of point 1, and so on.
    uint8_t* const planes[4] = {out.data() + at, out.data() + at + 2 * n, out.data() + at + 4 * n,
                                out.data() + at + 6 * n};
    int64_t previousLongitude = 0;
    int64_t previousLatitude = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const MicroPoint& point = section.points[i];
        const uint32_t longitude = checkedDelta(previousLongitude, point.longitude);
        const uint32_t latitude = checkedDelta(previousLatitude, point.latitude);
        previousLongitude = point.longitude;
        previousLatitude = point.latitude;
        // Written out plane by plane: as a loop over the planes the compiler kept the loop.
        planes[0][2 * i] = static_cast<uint8_t>(longitude);
        planes[0][2 * i + 1] = static_cast<uint8_t>(latitude);
        planes[1][2 * i] = static_cast<uint8_t>(longitude >> 8);
        planes[1][2 * i + 1] = static_cast<uint8_t>(latitude >> 8);
        planes[2][2 * i] = static_cast<uint8_t>(longitude >> 16);
        planes[2][2 * i + 1] = static_cast<uint8_t>(latitude >> 16);
        planes[3][2 * i] = static_cast<uint8_t>(longitude >> 24);
        planes[3][2 * i + 1] = static_cast<uint8_t>(latitude >> 24);
    }
}

namespace {

// Appends one state's block to `out`: its section count followed by the records.
void appendStateBlock(std::vector<uint8_t>& out, const std::vector<SectionSource>& sections) {
    if (sections.size() > std::numeric_limits<uint32_t>::max())
        throw std::invalid_argument("too many sections for one block");
    appendU32(out, static_cast<uint32_t>(sections.size()));
    for (const SectionSource& section : sections) appendSectionRecord(out, section);
}

}  // namespace

uint64_t stateBlockBytes(const std::vector<SectionSource>& sections) {
    uint64_t bytes = 4;
    for (const SectionSource& s : sections) bytes += 8 + s.nameUtf8.size() + 8 * s.points.size();
    return bytes;
}

std::vector<uint8_t> encodeStateBlock(const std::vector<SectionSource>& sections) {
    std::vector<uint8_t> block;
    appendStateBlock(block, sections);
    return block;
}

uint64_t writeContainerTo(const std::vector<StateSource>& states,
                          const std::function<void(const uint8_t*, size_t)>& sink) {
    // Every block is sized first, so that the directory goes out before the blocks and a
    // container too large for the format is refused before any byte.
    std::vector<uint8_t> head;
    appendU32(head, CONTAINER_MAGIC);
    appendU32(head, static_cast<uint32_t>(states.size()));
    uint64_t offset = 8 + states.size() * DIRECTORY_ENTRY_SIZE;
    for (const StateSource& state : states) {
        const uint64_t size = stateBlockBytes(state.sections);
        if (offset + size > std::numeric_limits<uint32_t>::max())
            throw std::invalid_argument("container larger than 4 GiB");
        appendU32(head, static_cast<uint32_t>(state.fipsCode));
        appendU32(head, static_cast<uint32_t>(offset));
        appendU32(head, static_cast<uint32_t>(size));
        offset += size;
    }
    sink(head.data(), head.size());
    // One buffer for every block, as large as the largest.
    std::vector<uint8_t> block;
    for (const StateSource& state : states) {
        block.clear();
        appendStateBlock(block, state.sections);
        sink(block.data(), block.size());
    }
    return offset;
}

std::vector<uint8_t> writeContainer(const std::vector<StateSource>& states) {
    std::vector<uint8_t> out;
    uint64_t total = 8 + states.size() * DIRECTORY_ENTRY_SIZE;
    for (const StateSource& state : states) total += stateBlockBytes(state.sections);
    if (total <= std::numeric_limits<uint32_t>::max())
        out.reserve(total);  // a full catalog is hundreds of megabytes: grown, it would move
    writeContainerTo(states, [&](const uint8_t* bytes, size_t size) {
        out.insert(out.end(), bytes, bytes + size);
    });
    return out;
}
