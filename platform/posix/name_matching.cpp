// Culture-neutral containment: both texts are decomposed, case-folded and stripped of their
// combining marks, then compared byte for byte. Before that, the Latin letters that the
// Windows comparison treats as plain letters although Unicode gives them no decomposition
// (æ, ø, ł, đ, þ and the like) are spelled out, so that both builds find the same names.
#include <utf8proc.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

struct LetterSpelling {
    char16_t letter;
    const char16_t* spelling;  // empty: the character weighs nothing in a comparison
};

constexpr LetterSpelling LETTER_SPELLINGS[] = {
    {u'\u00AD', u""},   {u'\u00C6', u"ae"}, {u'\u00E6', u"ae"}, {u'\u00D0', u"d"},
    {u'\u00F0', u"d"},  {u'\u00D8', u"o"},  {u'\u00F8', u"o"},  {u'\u00DE', u"th"},
    {u'\u00FE', u"th"}, {u'\u0110', u"d"},  {u'\u0111', u"d"},  {u'\u0126', u"h"},
    {u'\u0127', u"h"},  {u'\u0131', u"i"},  {u'\u0132', u"ij"}, {u'\u0133', u"ij"},
    {u'\u0138', u"k"},  {u'\u013F', u"l"},  {u'\u0140', u"l"},  {u'\u0141', u"l"},
    {u'\u0142', u"l"},  {u'\u0149', u"n"},  {u'\u0152', u"oe"}, {u'\u0153', u"oe"},
    {u'\uFFFD', u""},
};

const char16_t* spellingOf(char16_t c) {
    if (c < 0x00AD)
        return nullptr;
    for (const LetterSpelling& entry : LETTER_SPELLINGS)
        if (entry.letter == c)
            return entry.spelling;
    return nullptr;
}

std::string foldForSearch(const WideString& text) {
    WideString spelled;
    spelled.reserve(text.size());
    for (char16_t c : text) {
        const char16_t* spelling = spellingOf(c);
        if (spelling)
            spelled += spelling;
        else
            spelled += c;
    }
    const std::string utf8 = wideToUtf8(spelled);
    utf8proc_uint8_t* folded = nullptr;
    const auto options =
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &folded, options);
    if (length < 0)
        return utf8;
    std::string result(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
    std::free(folded);
    return result;
}

}  // namespace

namespace platform {

bool nameContains(const WideString& name, const WideString& query) {
    // A query that weighs nothing (empty, or only marks) is found nowhere, as on Windows.
    const std::string folded = foldForSearch(query);
    if (folded.empty())
        return false;
    return foldForSearch(name).find(folded) != std::string::npos;
}

// The folded form of a printable-ASCII text is its lower case, and the folding works character
// by character: a character whose folding leaves any other byte is in no such text, and one
// that folds to ASCII equals exactly that.
AsciiEquivalent asciiEquivalent(const WideString& character) {
    AsciiEquivalent found;
    for (unsigned char byte : foldForSearch(character)) {
        if (byte >= 0x80 || byte < 0x20)
            return {byte < 0x80, {}};
        found.spelling += static_cast<char16_t>(byte);
    }
    return found;
}

}  // namespace platform
