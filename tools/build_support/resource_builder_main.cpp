#include "tools/build_support/resource_builder_main.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "tools/build_support/atomic_file.h"

int runResourceBuilder(int argc, char** argv, const ResourceBuilder& builder) {
    std::string in, out;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--in") == 0 && i + 1 < argc) {
            in = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fputs(builder.usage, stderr);
            return 2;
        }
    }
    if (in.empty() || out.empty()) {
        std::fputs(builder.usage, stderr);
        return 2;
    }
    try {
        std::string summary;
        const std::vector<uint8_t> bytes = builder.build(in, summary);
        writeFileAtomically(out, bytes);
        if (!quiet)
            std::fputs(summary.c_str(), stdout);
    } catch (const std::exception& error) {
        std::error_code ignored;
        std::filesystem::remove(out, ignored);
        std::fprintf(stderr, "%s: %s\n", builder.name, error.what());
        return 1;
    }
    return 0;
}
