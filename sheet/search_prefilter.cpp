#include "sheet/search_prefilter.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

bool isPrintableAscii(char16_t c) {
    return c >= 0x20 && c <= 0x7E;
}

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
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

SearchChar classifySearchChar(const WideString& character) {
    if (character.size() == 1 && isPrintableAscii(character[0]))
        return {SearchCharRole::Literal, WideString(1, asciiLower(character[0]))};
    const bool pair =
        character.size() == 2 && isHighSurrogate(character[0]) && isLowSurrogate(character[1]);
    if (!(character.size() == 1 && !isHighSurrogate(character[0]) &&
          !isLowSurrogate(character[0]) && character[0] != 0) &&
        !pair)
        return {};
    // Standing for nothing between two letters, it may stand for nothing anywhere.
    if (platform::nameContains(u"ab", u"a" + character + u"b"))
        return {};
    // The printable ASCII characters it equals on its own; the comparison ignores case, so a
    // letter comes with its capital.
    char16_t letter = 0;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        if (!platform::nameContains(WideString(1, c), character))
            continue;
        if (letter != 0 && letter != asciiLower(c))
            return {};
        letter = asciiLower(c);
    }
    if (letter != 0)
        return {SearchCharRole::Literal, WideString(1, letter)};
    // Equal to no ASCII character alone: the text of several its weights spell, if the
    // comparison agrees; none at all, or one not known.
    const platform::AsciiEquivalent equivalent = platform::asciiEquivalent(character);
    if (!equivalent.possible)
        return {SearchCharRole::Foreign, {}};
    if (equivalent.spelling.size() > 1 && platform::nameContains(equivalent.spelling, character))
        return {SearchCharRole::Literal, equivalent.spelling};
    return {SearchCharRole::Own, {}};
}

char16_t prefilterLetter(char16_t unit) {
    const SearchChar found = classifySearchChar(WideString(1, unit));
    return found.role == SearchCharRole::Literal && found.spelling.size() == 1 ? found.spelling[0]
                                                                               : 0;
}

SearchPieces cutSearchPieces(const WideString& query) {
    SearchPieces pieces;
    // Each distinct character is asked about once per text.
    std::vector<std::pair<WideString, SearchChar>> asked;
    bool inPiece = false;
    for (size_t i = 0; i < query.size() && query[i] != 0; ++i) {
        WideString character(1, query[i]);
        if (isHighSurrogate(query[i]) && i + 1 < query.size() && isLowSurrogate(query[i + 1]))
            character += query[++i];
        SearchChar found;
        if (character.size() == 1 && isPrintableAscii(character[0])) {
            found = {SearchCharRole::Literal, WideString(1, asciiLower(character[0]))};
        } else {
            auto known = std::find_if(asked.begin(), asked.end(),
                                      [&](const auto& entry) { return entry.first == character; });
            if (known == asked.end()) {
                asked.emplace_back(character, classifySearchChar(character));
                known = asked.end() - 1;
                if (known->second.role == SearchCharRole::Own)
                    pieces.own.push_back(character);
                pieces.foreign = pieces.foreign || known->second.role == SearchCharRole::Foreign;
            }
            found = known->second;
        }
        if (found.role == SearchCharRole::Literal) {
            pieces.letters += found.spelling;
            inPiece = true;
            continue;
        }
        if (inPiece)
            pieces.pieceEnds.push_back(static_cast<uint32_t>(pieces.letters.size()));
        inPiece = false;
        // No printable-ASCII name holds the text now, whatever follows: a text of many
        // different such letters is not asked about every one.
        if (pieces.foreign)
            break;
    }
    if (inPiece)
        pieces.pieceEnds.push_back(static_cast<uint32_t>(pieces.letters.size()));
    return pieces;
}

bool mayContain(const WideString& name, const SearchPieces& pieces) {
    if (pieces.pieceEnds.empty() && pieces.own.empty() && !pieces.foreign)
        return true;
    for (char16_t c : name)
        if (!isPrintableAscii(c))
            return true;
    if (pieces.foreign)
        return false;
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
    // Where the whole text is found, each of its characters that weighs something is found
    // alone: asking that of the system costs far less than asking the whole text.
    for (const WideString& character : pieces.own)
        if (!platform::nameContains(name, character))
            return false;
    return true;
}
