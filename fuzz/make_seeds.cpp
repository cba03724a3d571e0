// Writes seed containers for the fuzzer with the project's own container writer.
#include <cstdio>
#include <random>
#include <string>

#include "catalog/container_writer.h"
#include "catalog/state_table.h"
#include "tests/support/random_sections.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    std::mt19937_64 random(1);
    for (int seed = 0; seed < 8; ++seed) {
        std::vector<StateSource> states;
        for (const StateInfo& state : StateTable) {
            states.push_back({state.fipsCode, randomSections(random, seed % 3, 4 + seed)});
        }
        if (seed == 7)
            states[0].sections.push_back({"", {{0, 0}, {0, 0}}});
        const std::vector<uint8_t> bytes = writeContainer(states);
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(seed) + ".gtr";
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return 1;
        std::fclose(file);
    }
    return 0;
}
