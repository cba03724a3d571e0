#include "sheet/search_prefilter.h"

namespace {

// The letters of U+00C0-U+024F and U+1E00-U+1EFF (and U+212B, the angstrom sign) whose
// canonical decomposition (Unicode 14) is one ASCII letter followed by combining marks only,
// each given as that letter; '.' is any other unit. The native tests rebuild this table from
// utf8proc's decompositions, so a wrong entry cannot stay unnoticed.
constexpr char16_t LATIN_FIRST = 0x00C0;
constexpr char LATIN_LETTERS[] =
    "aaaaaa.ceeeeiiii.nooooo..uuuuy..aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
    "aaaaaaccccccccdd..eeeeeeeeeegggggggghh..iiiiiiiii...jjkk.llllll."
    "...nnnnnn...oooooo..rrrrrrsssssssstttt..uuuuuuuuuuuuwwyyyzzzzzz."
    "................................oo.............uu..............."
    ".............aaiioouuuuuuuuuu.aaaa....ggkkoooo..j...gg..nnaa...."
    "aaaaeeeeiiiioooorrrruuuusstt..hh......aaeeooooooooyy............"
    "................";
constexpr char16_t ADDITIONAL_FIRST = 0x1E00;
constexpr char ADDITIONAL_LETTERS[] =
    "aabbbbbbccddddddddddeeeeeeeeeeffgghhhhhhhhhhiiiikkkkkkllllllllmm"
    "mmmmnnnnnnnnoooooooopppprrrrrrrrssssssssssttttttttuuuuuuuuuuvvvv"
    "wwwwwwwwwwxxxxyyzzzzzzhtwy......aaaaaaaaaaaaaaaaaaaaaaaaeeeeeeee"
    "eeeeeeeeiiiioooooooooooooooooooooooouuuuuuuuuuuuuuyyyyyyyy......";
constexpr char16_t ANGSTROM_SIGN = 0x212B;

bool isPrintableAscii(char16_t c) {
    return c >= 0x20 && c <= 0x7E;
}

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Where `piece` first occurs in `name` (A-Z folded) at or after `from`, or npos.
size_t findPiece(const WideString& name, size_t from, const char16_t* piece, size_t length) {
    if (length > name.size() || from > name.size() - length)
        return WideString::npos;
    const char16_t first = piece[0];
    for (size_t start = from; start + length <= name.size(); ++start) {
        if (asciiLower(name[start]) != first)
            continue;
        size_t k = 1;
        while (k < length && asciiLower(name[start + k]) == piece[k]) ++k;
        if (k == length)
            return start;
    }
    return WideString::npos;
}

}  // namespace

char16_t prefilterLetter(char16_t unit) {
    if (unit >= LATIN_FIRST && unit < LATIN_FIRST + sizeof LATIN_LETTERS - 1) {
        const char letter = LATIN_LETTERS[unit - LATIN_FIRST];
        return letter == '.' ? 0 : static_cast<char16_t>(letter);
    }
    if (unit >= ADDITIONAL_FIRST && unit < ADDITIONAL_FIRST + sizeof ADDITIONAL_LETTERS - 1) {
        const char letter = ADDITIONAL_LETTERS[unit - ADDITIONAL_FIRST];
        return letter == '.' ? 0 : static_cast<char16_t>(letter);
    }
    return unit == ANGSTROM_SIGN ? u'a' : 0;
}

SearchPieces cutSearchPieces(const WideString& query) {
    SearchPieces pieces;
    bool inPiece = false;
    for (char16_t unit : query) {
        if (unit == 0)
            break;
        const char16_t literal = isPrintableAscii(unit) ? asciiLower(unit) : prefilterLetter(unit);
        if (literal == 0) {
            if (inPiece)
                pieces.pieceEnds.push_back(static_cast<uint32_t>(pieces.letters.size()));
            inPiece = false;
            continue;
        }
        pieces.letters += literal;
        inPiece = true;
    }
    if (inPiece)
        pieces.pieceEnds.push_back(static_cast<uint32_t>(pieces.letters.size()));
    return pieces;
}

bool mayContain(const WideString& name, const SearchPieces& pieces) {
    if (pieces.pieceEnds.empty())
        return true;
    for (char16_t c : name)
        if (!isPrintableAscii(c))
            return true;
    // The leftmost place of each piece leaves the most room for the pieces after it.
    size_t at = 0;
    uint32_t begin = 0;
    for (uint32_t end : pieces.pieceEnds) {
        const size_t found = findPiece(name, at, pieces.letters.data() + begin, end - begin);
        if (found == WideString::npos)
            return false;
        at = found + (end - begin);
        begin = end;
    }
    return true;
}
