// Writes seed state-line resources for the fuzzer with the project's own writer: a few states
// of random rings (with holes and islands) around one place, over grids of several cell sizes,
// one across the 180th meridian.
#include <cstdio>
#include <random>
#include <string>

#include "drive/state_line_writer.h"

namespace {

std::vector<RingPoint> randomRing(std::mt19937_64& random, int32_t x, int32_t y, int points,
                                  int32_t reach) {
    std::uniform_int_distribution<int32_t> step(-reach, reach);
    std::vector<RingPoint> ring;
    for (int i = 0; i + 1 < points; ++i) ring.push_back({x + step(random), y + step(random)});
    ring.push_back(ring.front());
    return ring;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_state_lines_seeds <folder>\n");
        return 2;
    }
    std::mt19937_64 random(27);
    const int32_t cellSizes[] = {1'000, 13'700, 100'000, 2'000'000};
    const int32_t places[][2] = {{-99'000'000, 41'000'000}, {179'900'000, 51'000'000}};
    int written = 0;
    for (int seed = 0; seed < 8; ++seed) {
        std::vector<StateRings> states(STATE_LINES_STATE_COUNT);
        const int32_t* place = places[seed % 2];
        const int32_t reach = seed % 4 == 0 ? 2'000 : 60'000;
        for (int s = 0; s < 3 + seed % 3; ++s)
            for (int r = 0; r < 1 + (seed + s) % 3; ++r)
                states[(s * 7 + seed) % STATE_LINES_STATE_COUNT].rings.push_back(
                    randomRing(random, place[0] - (place[0] > 179'000'000 ? s * 3'000 : 0),
                               place[1], 4 + (seed + r) % 9, reach));
        std::vector<uint8_t> bytes;
        try {
            bytes = writeStateLines(states, cellSizes[seed % 4]);
        } catch (const StateLinesWriteError&) {
            continue;  // a random ring no reference point could avoid: leave it out
        }
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(seed) + ".gsl";
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return 1;
        std::fclose(file);
        ++written;
    }
    return written > 0 ? 0 : 1;
}
