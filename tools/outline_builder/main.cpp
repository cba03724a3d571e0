// outline_builder: builds the GOL1 outline resource of the state map from a TopoJSON file of
// county and state outlines (us-atlas' counties-10m.json).
//
//   outline_builder --in <counties-10m.json> --out <file.gol> [--quiet]
//
// Reads every state's outline and counties, writes the resource, reads every block back with
// the program's own reader, and prints a per-state summary. When the input is bad it names the
// file and the feature, writes nothing and removes an older resource of the same name.
#include <string>

#include "catalog/outline_writer.h"
#include "catalog/state_table.h"
#include "tools/build_support/build_error.h"
#include "tools/build_support/resource_builder_main.h"
#include "tools/outline_builder/outline_build.h"

int main(int argc, char** argv) {
    return runResourceBuilder(
        argc, argv,
        {"outline_builder",
         "usage: outline_builder --in <counties-10m.json> --out <file.gol> [--quiet]\n",
         [](const std::string& in, std::string& summary) {
             const std::vector<StateOutlines> states = readOutlines(in);
             std::vector<uint8_t> bytes = writeOutlineResource(states);
             for (const StateInfo& info : StateTable) {
                 StateOutlines back;
                 const OutlineReadResult read = readStateOutlines(bytes, info.fipsCode, back);
                 if (!read.ok())
                     throw BuildError(in + ": the outlines of FIPS " +
                                      std::to_string(info.fipsCode) + " break the format (fault " +
                                      std::to_string(static_cast<int>(read.fault)) + " at byte " +
                                      std::to_string(read.offset) + ")");
             }
             summary = outlineSummary(states, bytes.size());
             return bytes;
         }});
}
