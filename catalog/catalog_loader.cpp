#include "catalog/road_catalog.h"
#include "platform/platform.h"

bool loadStateCatalog(int stateIndex, RoadCatalog& catalog) {
    catalog.clear();
    const std::span<const uint8_t> container = platform::catalogContainer();
    if (container.data() == nullptr)
        return false;
    RoadCatalog loaded;
    if (!readStateBlock(container, StateTable[stateIndex].fipsCode, loaded))
        return false;
    catalog.swap(loaded);
    return true;
}
