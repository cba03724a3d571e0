#pragma once
// A quick test in front of the system's name comparison: it says when a name of printable ASCII
// cannot contain a search text, so that the comparison is asked the whole text only about the
// names that may. It never rules out a name the comparison would accept; the comparison decides
// every other.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"

// What a character of the search text (one unit, or a surrogate pair) stands for in a name of
// printable ASCII, as the system's comparison itself answers for it alone: no table of ours
// says which letters fold to which.
enum class SearchCharRole : uint8_t {
    Literal,  // equals one printable ASCII text (A-Z taken as a-z): `spelling`, one
              // character (é "e", ø "o" in some comparisons) or several (æ "ae", ß "ss")
    Own,      // weighs something but equals no printable ASCII character, and what text it
              // spells is not known: a name holding the text holds it
    Foreign,  // weighs what no printable ASCII text weighs (Greek, Cyrillic, CJK...): no
              // printable-ASCII name holds a text with it
    Gap,      // may weigh nothing (a mark, a soft hyphen), a lone surrogate, or equals several
              // different ASCII characters: it may stand for any run of the name
};

struct SearchChar {
    SearchCharRole role = SearchCharRole::Gap;
    WideString spelling;  // for Literal
};

// Asks the system's comparison (platform::nameContains) about `character` against every
// printable ASCII character alone and between two letters, and what ASCII text its weights
// could be (platform::asciiEquivalent, a spelling confirmed by nameContains). Printable ASCII
// stands for itself without asking.
SearchChar classifySearchChar(const WideString& character);

// The search text cut into literal pieces and gaps. Literal characters stand for themselves in
// a printable-ASCII name, one piece after the other; a gap may stand for any run of the name or
// for nothing. An Own character is a gap too, and must also be found on its own in the name.
// The text ends at its first NUL, as it does for the system.
struct SearchPieces {
    WideString letters;               // the pieces' folded units, one piece after the other
    std::vector<uint32_t> pieceEnds;  // where each piece ends in `letters`
    std::vector<WideString> own;      // the distinct Own characters
    bool foreign = false;             // a Foreign character: in no printable-ASCII name
};

SearchPieces cutSearchPieces(const WideString& query);

// The ASCII character (A-Z as a-z) a unit stands for in a printable-ASCII name, or 0 when it
// stands for no single one: classifySearchChar of the unit alone.
char16_t prefilterLetter(char16_t unit);

// False only when `name` is printable ASCII and the text has a Foreign character, or the pieces
// do not occur in the name in their order, without overlapping, or the system finds one of the
// Own characters nowhere in it: then the name cannot contain the text. True otherwise (the
// system decides).
bool mayContain(const WideString& name, const SearchPieces& pieces);
