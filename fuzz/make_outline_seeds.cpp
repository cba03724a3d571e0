// Writes seed outline resources for the fuzzer with the project's own outline writer: small
// states of random closed rings, counties with several rings and none, names with accents.
#include <cstdio>
#include <random>
#include <string>

#include "catalog/outline_writer.h"
#include "catalog/state_table.h"

namespace {

void addRandomRing(std::mt19937_64& random, StateOutlines& state, int points) {
    std::uniform_int_distribution<int32_t> start(-179'000'000, 179'000'000),
        lat(-89'000'000, 89'000'000), step(-50'000, 50'000);
    OutlineRing ring{static_cast<uint32_t>(state.points.size()), static_cast<uint32_t>(points)};
    OutlinePoint p{start(random), lat(random)};
    const OutlinePoint first = p;
    state.points.push_back(p);
    for (int i = 1; i + 1 < points; ++i) {
        p = {p.longitude + step(random), p.latitude + step(random)};
        state.points.push_back(p);
    }
    state.points.push_back(first);
    state.rings.push_back(ring);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_outline_seeds <folder>\n");
        return 2;
    }
    std::mt19937_64 random(20);
    const char16_t* const names[] = {u"Adams", u"Doña Ana", u"Yukon-Koyukuk", u"Ste. Genevieve"};
    for (int seed = 0; seed < 6; ++seed) {
        std::vector<StateOutlines> states;
        for (const StateInfo& info : StateTable) {
            StateOutlines state;
            state.fipsCode = info.fipsCode;
            // A few states with outlines, the rest empty, so that seeds stay small.
            if ((info.fipsCode + seed) % 17 == 0) {
                addRandomRing(random, state, 4 + seed * 3);
                state.stateRingCount = 1;
                for (int c = 0; c < 1 + seed % 3; ++c) {
                    CountyOutline county{info.fipsCode * 1000 + 1 + 2 * c, names[(seed + c) % 4],
                                         static_cast<uint32_t>(state.rings.size()),
                                         static_cast<uint32_t>((seed + c) % 3)};
                    for (uint32_t r = 0; r < county.ringCount; ++r)
                        addRandomRing(random, state, 4 + (seed + c) % 9);
                    state.counties.push_back(county);
                }
            }
            states.push_back(std::move(state));
        }
        const std::vector<uint8_t> bytes = writeOutlineResource(states);
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(seed) + ".gol";
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return 1;
        std::fclose(file);
    }
    return 0;
}
