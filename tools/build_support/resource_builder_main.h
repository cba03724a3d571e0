#pragma once
// The frame of a tool that builds one resource from one input file:
//
//   <name> --in <input> --out <resource> [--quiet]
//
// It builds, writes the resource atomically and prints the summary unless quiet. When the
// input is bad it prints the reason, writes nothing and removes an older resource of the same
// name; bad arguments print the usage. Exit codes 0, 1 (failed) and 2 (usage).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ResourceBuilder {
    const char* name;   // the tool's name, in front of its messages
    const char* usage;  // the usage line, with its line end
    // Reads `input`, builds the resource and reads it back with the program's own reader;
    // throws BuildError naming what broke. `summary` gets what was read and written.
    std::function<std::vector<uint8_t>(const std::string& input, std::string& summary)> build;
};

int runResourceBuilder(int argc, char** argv, const ResourceBuilder& builder);
