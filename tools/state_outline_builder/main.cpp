// state_outline_builder: builds the GSL1 state-line resource, with which recorded drives are
// cut at state lines, from the Census Bureau's state outlines (a shapefile; inside its zip
// through /vsizip/).
//
//   state_outline_builder --in <cb_2018_us_state_500k.shp or /vsizip/...zip> --out <file.gsl>
//                         [--quiet]
//
// Reads the 51 states' outlines, writes the resource with its index, reads it back with the
// program's own reader, and prints a per-state summary. When the input is bad it names the file
// and the feature, writes nothing and removes an older resource of the same name.
#include <string>

#include "drive/state_line_resource.h"
#include "tools/build_support/build_error.h"
#include "tools/build_support/resource_builder_main.h"
#include "tools/state_outline_builder/state_outline_read.h"

int main(int argc, char** argv) {
    return runResourceBuilder(
        argc, argv,
        {"state_outline_builder",
         "usage: state_outline_builder --in <state outlines shapefile> --out <file.gsl> "
         "[--quiet]\n",
         [](const std::string& in, std::string& summary) {
             const std::vector<StateRings> states = readStateOutlines(in);
             std::vector<uint8_t> bytes = writeStateLines(states);
             StateLines back;
             const StateLinesReadResult read = readStateLines(bytes, back);
             if (!read.ok())
                 throw BuildError(in + ": the state lines break the format (fault " +
                                  std::to_string(static_cast<int>(read.fault)) + " at byte " +
                                  std::to_string(read.offset) + ")");
             summary = stateOutlineSummary(states, bytes.size());
             return bytes;
         }});
}
