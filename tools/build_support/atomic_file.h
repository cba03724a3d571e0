#pragma once
// A tool's output written through a ".partial" file renamed into place, so that a failed or
// interrupted run never leaves a truncated file under the final name.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// `write` puts the bytes into the stream; when it throws, the partial file goes too. Throws
// BuildError when the file cannot be written or put in place.
void writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
