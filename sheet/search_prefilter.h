#pragma once
// A quick test in front of the system's name comparison: it says when a name of printable ASCII
// cannot contain a search text, so that the comparison is asked only about the names that may.
// It never rules out a name the comparison would accept; the comparison decides every other.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"

// The search text cut into literal pieces and gaps. A literal unit is printable ASCII (A-Z
// folded to a-z) or a letter whose canonical decomposition is an ASCII letter and combining
// marks (taken as that letter, lower case); it stands for itself in a printable-ASCII name.
// Any other unit is a gap, which may stand for any run of the name or for nothing. The text
// ends at its first NUL, as it does for the system.
struct SearchPieces {
    WideString letters;               // the pieces' folded units, one piece after the other
    std::vector<uint32_t> pieceEnds;  // where each piece ends in `letters`
};

SearchPieces cutSearchPieces(const WideString& query);

// The ASCII letter (lower case) a unit stands for in a printable-ASCII name, or 0 when it is
// not one of the accented letters that stand for an ASCII letter.
char16_t prefilterLetter(char16_t unit);

// False only when `name` is printable ASCII and the pieces do not occur in it in their order,
// without overlapping: then the name cannot contain the text. True otherwise (the system
// decides).
bool mayContain(const WideString& name, const SearchPieces& pieces);
