#pragma once
#include <string>

// The native build has no executable resources: the catalog container, the outline resource
// and the state-line resource are files mapped read-only. The defaults are the files the build
// made; tests may point elsewhere before the first use.
namespace platform {
void useCatalogFile(const std::string& path);
void useOutlineFile(const std::string& path);
void useStateLineFile(const std::string& path);
}  // namespace platform
