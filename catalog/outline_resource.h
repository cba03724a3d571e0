#pragma once
// The outline resource: a read-only GOL1 container with one block per state holding the state's
// outline and its counties' outlines as closed rings of whole microdegrees, and the records a
// block is read into. Made at build time by tools/outline_builder; the reader checks every
// count, size and coordinate against the bytes that remain, as the catalog's reader does.
//
// Layout, little-endian throughout:
//   header    u32 magic "GOL1", u32 state count (51)
//   directory 51 x { u32 state FIPS code, u32 block offset, u32 block size }, in state-table
//             order; a block lies after the directory and inside the resource
//   block     u32 state ring count, u32 county count, the state's rings, then per county
//             { u32 county FIPS code, u16 name length in UTF-16 units, the name's units,
//               u32 ring count, its rings }, consumed exactly
//   ring      u32 point count (4..), the first point as two i32 (longitude, latitude), then
//             per further point two zigzag LEB128 varints (at most 5 bytes each) of the steps;
//             the last point equals the first
#include <cstdint>
#include <span>
#include <vector>

#include "text/text_catalogue.h"
#include "platform/wide_text.h"

constexpr uint32_t OUTLINE_MAGIC = 0x314C4F47;  // "GOL1" read as a little-endian word
constexpr uint32_t OUTLINE_STATE_COUNT = 51;
constexpr uint64_t OUTLINE_DIRECTORY_ENTRY_SIZE = 12;
constexpr uint64_t OUTLINE_HEADER_SIZE = 8 + OUTLINE_STATE_COUNT * OUTLINE_DIRECTORY_ENTRY_SIZE;
// Bounds no real state comes near (Texas has 254 counties, Alaska's coast a few thousand
// islands); past them the block is damaged.
constexpr uint32_t OUTLINE_MAX_COUNTIES = 1000;
constexpr uint32_t OUTLINE_MAX_RINGS = 100000;
constexpr uint32_t OUTLINE_MIN_RING_POINTS = 4;
constexpr uint32_t OUTLINE_MAX_NAME_UNITS = 64;

// A point of an outline in whole microdegrees, as stored (longitude -180..180, latitude
// -90..90).
struct OutlinePoint {
    int32_t longitude;
    int32_t latitude;
};

// A closed ring: pointCount points from firstPoint of StateOutlines::points, last == first.
struct OutlineRing {
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
};

// A county: ringCount rings from firstRing of StateOutlines::rings. Its area is what an odd
// number of its rings enclose (holes and islands alike), so ring roles need not be stored. A
// county too small for the outlines' detail has no ring (and so is never found at a point).
struct CountyOutline {
    int32_t fipsCode = 0;  // five digits: the state's two, then the county's three
    WideString name;       // "San Benito", without "County"
    uint32_t firstRing = 0;
    uint32_t ringCount = 0;
};

// One state's block: the state's own rings are rings[0 .. stateRingCount), then the counties'
// in the order of `counties` (ascending FIPS code).
struct StateOutlines {
    int32_t fipsCode = 0;
    std::vector<OutlinePoint> points;
    std::vector<OutlineRing> rings;
    uint32_t stateRingCount = 0;
    std::vector<CountyOutline> counties;
};

// Why a resource or a block was refused.
enum class OutlineFault : int32_t {
    None = 0,
    Missing,        // no resource at all (empty span)
    BadHeader,      // too short for the header, wrong magic or state count
    BadDirectory,   // an entry's FIPS code out of order, or its block outside the resource
    UnknownState,   // the FIPS code asked for is not in the directory
    BadCount,       // a county or ring count past its bound or past the bytes that remain
    BadRing,        // a ring too short, cut off, an overlong varint, or not closed
    BadCoordinate,  // a point outside longitude -180..180 or latitude -90..90
    BadCounty,      // a county FIPS code not of this state or not ascending
    BadName,        // empty, too long, a control character or an unpaired surrogate
    TrailingBytes,  // the block holds more than its records
};

struct OutlineReadResult {
    OutlineFault fault = OutlineFault::None;
    uint64_t offset = 0;  // from the start of the resource, where the fault was found
    bool ok() const { return fault == OutlineFault::None; }
};

// Checks the header and the directory of `resource`.
OutlineReadResult checkOutlineResource(std::span<const uint8_t> resource);

// Reads the block of state `fipsCode` into `outlines` (replacing what it held), checking the
// header and directory first. After a fault `outlines` is empty.
OutlineReadResult readStateOutlines(std::span<const uint8_t> resource, int32_t fipsCode,
                                    StateOutlines& outlines);

// What the user reads about a refused resource, as a row of the text catalogue ("The county
// outlines are damaged (bad ring at byte 1234)" is built by the caller from this and the offset).
TextId outlineFaultText(OutlineFault fault);
