#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "catalog/container_writer.h"

// Sections of random names and courses whose steps reach both ends of the 32-bit delta range.
inline std::vector<SectionSource> randomSections(std::mt19937_64& random, size_t count,
                                                 size_t maxPoints) {
    std::uniform_int_distribution<int> nameLength(0, 100);
    std::uniform_int_distribution<int> byte(0x20, 0x7E);
    std::uniform_int_distribution<size_t> pointCount(2, maxPoints);
    std::uniform_int_distribution<int64_t> step(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int> extreme(0, 9);
    std::vector<SectionSource> sections(count);
    for (SectionSource& section : sections) {
        section.nameUtf8.resize(nameLength(random));
        for (char& c : section.nameUtf8) c = static_cast<char>(byte(random));
        section.points.resize(pointCount(random));
        int64_t longitude = 0, latitude = 0;
        for (MicroPoint& point : section.points) {
            auto next = [&](int64_t& sum) {
                const int pick = extreme(random);
                const int64_t delta = pick == 0 ? INT32_MIN : pick == 1 ? INT32_MAX : step(random);
                sum += delta;
            };
            next(longitude);
            next(latitude);
            point = {longitude, latitude};
        }
    }
    return sections;
}
