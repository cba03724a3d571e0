#include "catalog/catalog_loader.h"

#include "catalog/container_reader.h"
#include "platform/platform.h"

bool loadStateCatalog(int stateIndex, WideView unnamedName, RoadCatalog& catalog) {
    catalog.clear();
    const std::span<const uint8_t> container = platform::catalogContainer();
    if (container.data() == nullptr)
        return false;
    RoadCatalog loaded;
    if (!readStateBlock(container, StateTable[stateIndex].fipsCode, unnamedName, loaded))
        return false;
    catalog.swap(loaded);
    return true;
}
