#pragma once
// The size of the full road catalog that the program is built for, which the catalog made from
// the road data of this workplace does not reach. The benchmarks run on a SYNTHETIC container
// of this size, made from the real catalog's names and shapes (bench/synthetic_catalog.cpp);
// it is a measuring fixture only and is never built into the program.
#include <cstdint>

constexpr uint64_t FULL_SECTIONS = 224'157;
constexpr uint64_t FULL_POINTS = 24'692'181;
constexpr uint32_t FULL_LONGEST_SECTION = 6'536;

// The state with the most sections, the worst case of the search and of a state switch.
constexpr int32_t FULL_MOST_SECTIONS_FIPS = 48;  // TX
constexpr uint64_t FULL_MOST_SECTIONS = 13'789;

// The largest block in bytes.
constexpr int32_t FULL_LARGEST_BLOCK_FIPS = 6;  // CA
constexpr uint64_t FULL_LARGEST_BLOCK_BYTES = 16'347'386;
constexpr uint64_t FULL_LARGEST_BLOCK_SECTIONS = 10'830;

// The smallest block.
constexpr int32_t FULL_SMALLEST_BLOCK_FIPS = 11;  // DC
constexpr uint64_t FULL_SMALLEST_BLOCK_BYTES = 64'353;
constexpr uint64_t FULL_SMALLEST_BLOCK_SECTIONS = 153;

// The file name says what it is wherever it is copied to.
constexpr char SYNTHETIC_CONTAINER_NAME[] = "wayledger-roads-SYNTHETIC-full-scale.gtr";
