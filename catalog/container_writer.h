#pragma once
// Writes GTR1 containers: the catalog builder and the tests share this one writer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Coordinates in microdegrees. Running sums are 64-bit in the format; each step between two
// points must fit a signed 32-bit delta, or the writer throws std::invalid_argument.
struct MicroPoint {
    int64_t longitude;
    int64_t latitude;
};

struct SectionSource {
    std::string nameUtf8;
    std::vector<MicroPoint> points;
};

struct StateSource {
    int32_t fipsCode;
    std::vector<SectionSource> sections;
};

// Appends one section record (name length, point count, name, packed planes) to `out`.
void appendSectionRecord(std::vector<uint8_t>& out, const SectionSource& section);

// Encodes one state's block: its section count followed by the records.
std::vector<uint8_t> encodeStateBlock(const std::vector<SectionSource>& sections);

// The byte size of that block: 4, and per section 8, its name and 8 per point.
uint64_t stateBlockBytes(const std::vector<SectionSource>& sections);

// A whole container: the header, a directory with one entry per state in the given order,
// then the blocks in that order without gaps. Exactly 51 states give a readable container.
std::vector<uint8_t> writeContainer(const std::vector<StateSource>& states);

// The same bytes handed to `sink` in order, a piece at a time (the header and the directory,
// then each block from one reused buffer), so that a writer of a file never holds the whole
// container; returns its size. A container too large for the format is refused (as
// std::invalid_argument) before any byte.
uint64_t writeContainerTo(const std::vector<StateSource>& states,
                          const std::function<void(const uint8_t* bytes, size_t size)>& sink);
