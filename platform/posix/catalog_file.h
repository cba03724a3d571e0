#pragma once
#include <string>

// The native build has no executable resources: the container is a file mapped read-only.
// The default is the catalog the build made; tests may point elsewhere before the first use.
namespace platform {
void useCatalogFile(const std::string& path);
}
