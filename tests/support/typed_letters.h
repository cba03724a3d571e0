#pragma once
// Letters a user may type into the search box beyond the accented Latin ones, one of each
// script or kind: Latin letters with no decomposition, ligatures and letters that spell two,
// and letters of other scripts, one beyond the 16-bit range. The search tests hold the name
// test to the system's answer for each of them, and the search benchmark times each repeated
// to the box's limit.
#include "platform/wide_text.h"

struct TypedLetter {
    const char* key;       // for result names: ASCII
    const char16_t* text;  // one letter: one unit, or a surrogate pair
    const char* kind;      // what it is, for the reader of a table
};

inline constexpr TypedLetter TYPED_LETTERS[] = {
    {"o_stroke", u"\u00F8", "Danish and Norwegian"},
    {"l_stroke", u"\u0142", "Polish"},
    {"d_stroke", u"\u0111", "Croatian"},
    {"dotless_i", u"\u0131", "Turkish"},
    {"ae", u"\u00E6", "a ligature"},
    {"sharp_s", u"\u00DF", "German"},
    {"thorn", u"\u00FE", "Icelandic"},
    {"alpha", u"\u03B1", "Greek"},
    {"zhe", u"\u0436", "Cyrillic"},
    {"ayb", u"\u0561", "Armenian"},
    {"alef", u"\u05D0", "Hebrew"},
    {"arabic_alef", u"\u0627", "Arabic"},
    {"ka", u"\u0915", "Devanagari"},
    {"ko_kai", u"\u0E01", "Thai"},
    {"zhong", u"\u4E2D", "Chinese"},
    {"hiragana_a", u"\u3042", "Japanese kana"},
    {"ga", u"\uAC00", "Korean"},
    {"fi_ligature", u"\uFB01", "a typographic ligature"},
    {"cjk_b", u"\U00020BB7", "Chinese, beyond 16 bits"},
};
