#pragma once
// What a county equivalent is, from its five-digit FIPS code: the names alone cannot tell
// Baltimore County from the City of Baltimore, and Alaska and Louisiana have no counties.
#include <cstdint>

enum class CountyKind {
    County,
    Borough,     // Alaska's boroughs, city-and-boroughs and municipalities
    CensusArea,  // the rest of Alaska, which no borough covers
    Parish,      // Louisiana
    City,        // an independent city: Virginia's, Baltimore, St. Louis, Carson City
    District,    // the District of Columbia
};

CountyKind countyKindOf(int32_t fipsCode);
