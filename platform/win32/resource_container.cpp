#include "platform/win32/resource_container.h"

#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace platform {
namespace {
HMODULE resourceModule = nullptr;
}

void setResourceModule(HMODULE module) {
    resourceModule = module;
}

std::span<const uint8_t> resourceContainer(HMODULE module) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(CATALOG_RESOURCE_ID), RT_RCDATA);
    if (!resource)
        return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    const DWORD size = SizeofResource(module, resource);
    return {static_cast<const uint8_t*>(bytes), size};
}

std::span<const uint8_t> catalogContainer() {
    return resourceContainer(resourceModule ? resourceModule : GetModuleHandleW(nullptr));
}

}  // namespace platform
