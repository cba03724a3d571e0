#include "platform/win32/resource_container.h"

#include "platform/platform.h"
#include "resources/resource_ids.h"

namespace platform {
namespace {
HMODULE resourceModule = nullptr;

std::span<const uint8_t> rcdataResource(HMODULE module, int id) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (!resource)
        return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    const DWORD size = SizeofResource(module, resource);
    return {static_cast<const uint8_t*>(bytes), size};
}

HMODULE currentModule() {
    return resourceModule ? resourceModule : GetModuleHandleW(nullptr);
}
}  // namespace

void setResourceModule(HMODULE module) {
    resourceModule = module;
}

std::span<const uint8_t> resourceContainer(HMODULE module) {
    return rcdataResource(module, CATALOG_RESOURCE_ID);
}

std::span<const uint8_t> catalogContainer() {
    return resourceContainer(currentModule());
}

std::span<const uint8_t> outlineResource() {
    return rcdataResource(currentModule(), OUTLINE_RESOURCE_ID);
}

std::span<const uint8_t> stateLineResource() {
    return rcdataResource(currentModule(), STATE_LINES_RESOURCE_ID);
}

}  // namespace platform
