#pragma once
// The one failure of the build-time tools: a message that names the file and the record or
// feature that broke a rule, after which the tool stops without writing its output.
#include <stdexcept>
#include <string>

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
