#pragma once
// The builder's account of a catalog: one line per state, the totals and the rule that picked
// each state's source.
#include <string>

#include "tools/catalog_builder/catalog_build.h"

// The rule, in one sentence, as the summary and the README state it.
extern const char* const SOURCE_RULE;

// `seconds` is the builder's run time; `containerBytes` the size of the whole container.
std::string summaryText(const CatalogBuild& build, size_t containerBytes, double seconds);
