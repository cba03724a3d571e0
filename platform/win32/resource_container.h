#pragma once
#include <windows.h>

#include <cstdint>
#include <span>

namespace platform {
// The catalog resource (RT_RCDATA, CATALOG_RESOURCE_ID) of `module` as a read-only span; empty when
// it is missing.
std::span<const uint8_t> resourceContainer(HMODULE module);
// The module whose resources are the catalog and the outlines; the program's own module
// unless set.
void setResourceModule(HMODULE module);
}  // namespace platform
