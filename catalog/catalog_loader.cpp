#include "catalog/catalog_loader.h"

#include "catalog/container_reader.h"
#include "platform/platform.h"

bool loadStateCatalog(int stateIndex, WideView unnamedName, RoadCatalog& catalog) {
    return loadStateCatalog(platform::catalogContainer(), stateIndex, unnamedName, catalog,
                            nullptr);
}

bool loadStateCatalog(std::span<const uint8_t> container, int stateIndex, WideView unnamedName,
                      RoadCatalog& catalog,
                      const std::function<void(const RoadSection&, size_t)>& read) {
    catalog.clear();
    if (container.data() == nullptr)
        return false;
    if (!readStateBlock(container, StateTable[stateIndex].fipsCode, unnamedName, catalog, read)) {
        catalog.clear();
        return false;
    }
    return true;
}
