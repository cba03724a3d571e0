#include "catalog/county_kind.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t ALASKA = 2;
constexpr int32_t DISTRICT_OF_COLUMBIA = 11;
constexpr int32_t LOUISIANA = 22;
constexpr int32_t VIRGINIA = 51;

// Alaska's census areas of the 2017 outlines; every other Alaskan code is a borough.
constexpr int32_t ALASKA_CENSUS_AREAS[] = {2016, 2050, 2070, 2105, 2158,
                                           2180, 2198, 2240, 2261, 2290};

// The independent cities outside Virginia, whose own are its codes 510 and up.
constexpr int32_t OTHER_INDEPENDENT_CITIES[] = {24510, 29510, 32510};

}  // namespace

CountyKind countyKindOf(int32_t fipsCode) {
    const int32_t state = fipsCode / 1000;
    if (state == ALASKA)
        return std::find(std::begin(ALASKA_CENSUS_AREAS), std::end(ALASKA_CENSUS_AREAS),
                         fipsCode) != std::end(ALASKA_CENSUS_AREAS)
                   ? CountyKind::CensusArea
                   : CountyKind::Borough;
    if (state == DISTRICT_OF_COLUMBIA)
        return CountyKind::District;
    if (state == LOUISIANA)
        return CountyKind::Parish;
    if ((state == VIRGINIA && fipsCode % 1000 >= 510) ||
        std::find(std::begin(OTHER_INDEPENDENT_CITIES), std::end(OTHER_INDEPENDENT_CITIES),
                  fipsCode) != std::end(OTHER_INDEPENDENT_CITIES))
        return CountyKind::City;
    return CountyKind::County;
}
