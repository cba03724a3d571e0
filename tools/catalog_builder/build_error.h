#pragma once
// The one failure of the catalog builder: a message that names the file and the record, after
// which the build stops without writing a catalog.
#include <stdexcept>
#include <string>

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
