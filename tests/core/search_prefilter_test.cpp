// The prefilter in front of the system's name comparison may rule a name out only where the
// system (FindNLSStringEx under Wine, the folding comparison natively) would not list it: the
// name test with it must list exactly what asking the system about every name lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "platform/platform.h"
#include "sheet/road_search.h"
#include "sheet/search_prefilter.h"
#include "tests/support/catalog_file.h"
#include "tests/support/name_match_table.h"
#include "tests/support/typed_letters.h"

#ifndef _WIN32
#include <utf8proc.h>
#endif

namespace {

// Runs work(i) for i in [0, count) on a few threads.
template <typename Work>
void inParallel(size_t count, Work work) {
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) work(i);
        });
    for (std::thread& thread : pool) thread.join();
}

// A text as its UTF-16 units, so that NUL, controls and lone surrogates show.
std::string units(const WideString& text) {
    std::string out;
    char hex[8];
    for (char16_t c : text) {
        std::snprintf(hex, sizeof hex, out.empty() ? "%04X" : " %04X", static_cast<unsigned>(c));
        out += hex;
    }
    return out;
}

// A pair the name test answers otherwise than the system.
std::string pairText(const WideString& name, const WideString& query, bool systemLists) {
    std::string text;
    text.append("[").append(units(name)).append("] for [").append(units(query));
    text.append(systemLists ? "]: the system lists it, the name test does not"
                            : "]: the name test lists it, the system does not");
    return text;
}

// Every printable ASCII character alone and every pair of them.
const std::vector<WideString>& shortAsciiNames() {
    static const std::vector<WideString> names = [] {
        std::vector<WideString> all;
        for (char16_t a = 0x20; a <= 0x7E; ++a) all.push_back(WideString(1, a));
        for (char16_t a = 0x20; a <= 0x7E; ++a)
            for (char16_t b = 0x20; b <= 0x7E; ++b) all.push_back(WideString{a, b});
        return all;
    }();
    return names;
}

// What the system's comparison makes of each unit of the 16-bit range alone, asked once.
const std::vector<SearchChar>& everyUnitsRole() {
    static const std::vector<SearchChar> roles = [] {
        std::vector<SearchChar> all(0x10000);
        inParallel(all.size(), [&](size_t u) {
            all[u] = classifySearchChar(WideString(1, static_cast<char16_t>(u)));
        });
        return all;
    }();
    return roles;
}

// The units beyond ASCII that stand for ASCII text.
std::vector<char16_t> everyPrefilterLetter() {
    std::vector<char16_t> letters;
    for (uint32_t u = 0x80; u <= 0xFFFF; ++u)
        if (everyUnitsRole()[u].role == SearchCharRole::Literal)
            letters.push_back(static_cast<char16_t>(u));
    return letters;
}

// What one table of queries against names gave.
struct Agreement {
    std::atomic<size_t> pairs{0};
    std::atomic<size_t> listed{0};   // by the system
    std::atomic<size_t> skipped{0};  // ruled out by the prefilter, the system not asked
    std::atomic<size_t> differ{0};
};

// Each query against each name: the name test against the system's answer alone.
void compareAll(const std::vector<WideString>& queries, const std::vector<WideString>& names,
                Agreement& result, const char* table) {
    std::vector<std::string> failures(queries.size());
    inParallel(queries.size(), [&](size_t i) {
        const WideString& query = queries[i];
        const NameQuery prepared = prepareNameQuery(query);
        size_t listed = 0, skipped = 0, differ = 0;
        for (const WideString& name : names) {
            const bool system = platform::nameContains(name, query);
            const bool ours = sectionMatches(name, prepared);
            listed += system;
            skipped += !mayContain(name, prepared.pieces);
            if (ours != system && ++differ == 1)
                failures[i] = pairText(name, query, system);
        }
        result.pairs += names.size();
        result.listed += listed;
        result.skipped += skipped;
        result.differ += differ;
    });
    size_t shown = 0;
    for (const std::string& failure : failures)
        if (!failure.empty() && ++shown <= 30)
            ADD_FAILURE() << table << ": " << failure;
    std::printf(
        "%s: %zu queries x %zu names = %zu pairs; the system lists %zu, the prefilter "
        "rules out %zu, %zu differ\n",
        table, queries.size(), names.size(), result.pairs.load(), result.listed.load(),
        result.skipped.load(), result.differ.load());
    EXPECT_EQ(result.differ.load(), 0u) << table;
}

TEST(SearchPrefilter, CutsTheTextIntoLiteralPiecesAndGaps) {
    using namespace std::literals;
    struct Case {
        std::u16string_view query;
        const char16_t* letters;
        std::vector<uint32_t> ends;
        std::vector<WideString> own;
        bool foreign = false;
    };
    const Case cases[] = {
        {u"Peña Blvd", u"pena blvd", {9}, {}},
        {u"ÀÉÎÕÜ", u"aeiou", {5}, {}},
        {u"\u00F8\u0142\u0111\u0131", u"oldi", {4}, {}},  // no decomposition, yet one letter
        {u"\u00C6r\u00F8", u"aero", {4}, {}},             // æ spells two
        {u"e\u0301e", u"ee", {1, 2}, {}},                 // a combining mark is a gap
        {u"a\u00DFb\u00DF\u00E6\u00DF", u"assbssaess", {10}, {}},
        {u"ab\0cd\u03B1"sv, u"ab", {2}, {}},             // the text ends at NUL
        {u"\u03B1\U00020BB7\u0436", u"", {}, {}, true},  // in no ASCII text
        {u"St \u03B1", u"st ", {3}, {}, true},
        {u"\u00E6\u03B1\u00DF\u0436", u"ae", {2}, {}, true},  // nothing asked after α
        {u"o\uFB03ce", u"office", {6}, {}},                   // ﬃ spells three
        {u"a\xD800"
         u"b\xDC00"sv,
         u"ab",
         {1, 2},
         {}},                                           // a lone surrogate is a gap
        {u"O'Neil-\u1E9Ez", u"o'neil-ssz", {10}, {}},   // ẞ spells "ss"
        {u"\u212Bngstr\u00F6m", u"angstrom", {8}, {}},  // the angstrom sign is Å
    };
    for (const Case& c : cases) {
        const WideString query(c.query);
        const SearchPieces pieces = cutSearchPieces(query);
        EXPECT_EQ(pieces.letters, WideString(c.letters)) << units(query);
        EXPECT_EQ(pieces.pieceEnds, c.ends) << units(query);
        EXPECT_EQ(pieces.own, c.own) << units(query);
        EXPECT_EQ(pieces.foreign, c.foreign) << units(query);
    }
}

TEST(SearchPrefilter, RulesOutOnlyNamesWithoutThePiecesInOrder) {
    struct Case {
        const char16_t* name;
        const char16_t* query;
        bool may;
    };
    const Case cases[] = {
        {u"Pena Blvd", u"PEÑA", true},
        {u"Penn Blvd", u"peña", false},
        {u"Main St", u"ma\u0301st", true},   // a gap may stand for "in "
        {u"St Main", u"ma\u0301st", false},  // pieces out of order
        {u"Mast", u"ma\u0301st", true},      // or for nothing
        {u"Mas", u"ma\u0301as", false},      // pieces may not overlap
        {u"Masas", u"ma\u0301as", true},
        {u"Main St", u"ma\u00E6st", false},  // æ spells "ae"
        {u"Maaest", u"ma\u00E6st", true},
        {u"Cross St", u"cro\u00DF", true},  // ß spells "ss"
        {u"Cros St", u"cro\u00DF", false},
        {u"Pe\u00F1a Blvd", u"xyz\u00E9", true},  // a name of other units: the system decides
        {u"Any Rd", u"\u03B1\u0436", false},      // letters no ASCII name holds
        {u"Any Rd", u"Rd\u03B1", false},
        {u"Pe\u00F1a Rd", u"\u03B1\u0436", true},
        {u"Any Rd", u"\u0301\u00AD", true},  // nothing that weighs: the system decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayContain(c.name, cutSearchPieces(c.query)), c.may)
            << units(c.name) << " for " << units(c.query);
    // A character whose spelling is not known must be found on its own by the system.
    SearchPieces own;
    own.letters = u"mast";
    own.pieceEnds = {2, 4};
    own.own = {u"\u00E6"};
    EXPECT_TRUE(mayContain(u"Maest", own));
    EXPECT_FALSE(mayContain(u"Mast", own));
    EXPECT_FALSE(mayContain(u"Aestm", own));  // the pieces first
}

#ifndef _WIN32
// Every letter whose canonical decomposition is an ASCII letter and marks stands for that
// letter: the system's answers, asked unit by unit, leave out none of them.
TEST(SearchPrefilter, LettersDecomposingToAnAsciiLetterAndMarksStandForIt) {
    size_t letters = 0;
    for (utf8proc_int32_t u = 0x80; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const utf8proc_property_t* property = utf8proc_get_property(u);
        const bool letter = property->category >= UTF8PROC_CATEGORY_LU &&
                            property->category <= UTF8PROC_CATEGORY_LO;
        utf8proc_int32_t parts[32];
        int last = 0;
        const utf8proc_ssize_t n = utf8proc_decompose_char(
            u, parts, 32, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE), &last);
        if (!letter || n < 2 || parts[0] >= 0x80 || !std::isalpha(parts[0]))
            continue;
        bool marks = true;
        for (utf8proc_ssize_t k = 1; k < n; ++k)
            marks = marks && utf8proc_get_property(parts[k])->category == UTF8PROC_CATEGORY_MN;
        if (!marks)
            continue;
        ++letters;
        const SearchChar role = everyUnitsRole()[static_cast<size_t>(u)];
        EXPECT_EQ(role.role, SearchCharRole::Literal) << std::hex << u;
        EXPECT_EQ(role.spelling, WideString(1, static_cast<char16_t>(std::tolower(parts[0]))))
            << std::hex << u;
    }
    EXPECT_EQ(letters, 489u);
}
#endif

TEST(SearchPrefilter, EveryLetterAgainstEveryPrintableCharacterAndPair) {
    std::vector<WideString> queries;
    for (char16_t letter : everyPrefilterLetter()) queries.push_back(WideString(1, letter));
    Agreement result;
    compareAll(queries, shortAsciiNames(), result, "each letter alone");
    EXPECT_GT(result.skipped.load(), result.pairs.load() / 2);
}

// The characters that equal no ASCII character alone: those that spell several (æ, ß, ﬃ),
// those in no ASCII text and those of neither kind; Latin, Greek, Cyrillic, Armenian, Hebrew and
// Arabic whole, the ligatures, a sample of the rest of the 16-bit range, and the typed letters'
// table (one beyond 16 bits); alone, doubled and between letters. The names: every printable
// character and pair, and each spelling whole, in capitals, between letters and with a space,
// hyphen or apostrophe put into it.
TEST(SearchPrefilter, CharactersOfTheirOwnAgainstEveryPrintableCharacterAndPair) {
    std::vector<WideString> characters;
    std::set<WideString> spellings;
    for (uint32_t u = 0x80; u <= 0xFFFF; ++u) {
        const SearchChar& role = everyUnitsRole()[u];
        const bool several = role.role == SearchCharRole::Literal && role.spelling.size() > 1;
        const bool own =
            several || role.role == SearchCharRole::Own || role.role == SearchCharRole::Foreign;
        if (own && (u < 0x800 || several || (u >= 0xFB00 && u < 0xFB50) || u % 97 == 0))
            characters.push_back(WideString(1, static_cast<char16_t>(u)));
        if (several)
            spellings.insert(role.spelling);
    }
    for (const TypedLetter& letter : TYPED_LETTERS) characters.push_back(letter.text);
    std::vector<WideString> queries;
    for (const WideString& c : characters) {
        queries.push_back(c);
        queries.push_back(c + c);
        queries.push_back(u"a" + c + u"e");
    }
    std::vector<WideString> names = shortAsciiNames();
    for (const WideString& spelling : spellings) {
        WideString capitals = spelling;
        for (char16_t& c : capitals) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        for (const WideString& name :
             {spelling, capitals, u"a" + spelling + u"e", spelling + spelling})
            names.push_back(name);
        for (const char16_t* between : {u" ", u"-", u"'"}) {
            for (size_t at = 1; at < spelling.size(); ++at) {
                WideString name = spelling;
                name.insert(at, between);
                names.push_back(name);
            }
        }
    }
    Agreement result;
    compareAll(queries, names, result, "characters on their own");
    EXPECT_GT(characters.size(), 1000u);
    EXPECT_GT(spellings.size(), 10u);
    EXPECT_GT(result.listed.load(), 0u);
    EXPECT_GT(result.skipped.load(), result.pairs.load() * 9 / 10);
}

TEST(SearchPrefilter, GapsNulControlsSurrogatesHyphensAndApostrophes) {
    // NUL, lone surrogates, every control character, and others that the system may weigh as
    // nothing, as letters, or as characters of their own.
    std::vector<char16_t> gaps = {0x0000, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x00AD, 0x0301,
                                  0x0338, 0x200B, 0x200F, 0xFEFF, 0xFFFD, 0x00F8, 0x00E6,
                                  0x00DF, 0x0131, 0x2010, 0x2019, 0xFF0D, 0xFF41};
    for (char16_t c = 0x01; c < 0x20; ++c) gaps.push_back(c);
    for (char16_t c = 0x7F; c < 0xA0; ++c) gaps.push_back(c);
    const WideString forms[] = {u"G",   u"aG", u"Ga", u"aGb", u"\u00E9G", u"G\u00C9",
                                u"eGe", u"-G", u"G-", u"'G",  u"G'",      u"\u00E9G'-"};
    std::vector<WideString> queries;
    for (char16_t gap : gaps) {
        for (WideString form : forms) {
            std::replace(form.begin(), form.end(), u'G', gap);
            queries.push_back(form);
        }
    }
    // Hyphens and apostrophes beside accented letters, with no gap at all.
    for (const char16_t* q : {u"-\u00E9", u"\u00E9-", u"'\u00E9", u"\u00E9'", u"\u00E9-\u00E9",
                              u"\u00E9'\u00E9", u"-\u00C9'", u"\u00F1-", u"'\u00D1", u"o'\u00F1",
                              u"\u00FC-b", u"--\u00E0", u"''\u00E0", u"-'\u0101", u"\u1EBF-'"})
        queries.push_back(q);
    Agreement result;
    compareAll(queries, shortAsciiNames(), result, "gaps, hyphens and apostrophes");
}

// Queries made from pieces of real names, their letters accented, their case changed and gap
// units put in, against real names; the same seed makes the same pairs in every run.
TEST(SearchPrefilter, RandomizedAgainstTheRealCatalogsNames) {
    const std::span<const uint8_t> container = realCatalog();
    ASSERT_FALSE(container.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    std::set<WideString> distinct;
    for (const RoadCatalog& state : allStates(container))
        for (const RoadSection& section : state) distinct.insert(section.name);
    const std::vector<WideString> names(distinct.begin(), distinct.end());
    ASSERT_GT(names.size(), 1000u);

    // The accented forms of each ASCII letter.
    std::vector<char16_t> accented[26];
    for (char16_t letter : everyPrefilterLetter()) {
        const WideString& spelling = everyUnitsRole()[letter].spelling;
        const char16_t ascii = spelling.size() == 1 ? spelling[0] : 0;
        if (ascii >= u'a' && ascii <= u'z')
            accented[ascii - u'a'].push_back(letter);
    }
    const char16_t gapUnits[] = {0x0301, 0x0308, 0x0327, 0x00F8, 0x00E6, 0x00DF, 0x0000,
                                 0xD800, 0xDC00, 0x0009, 0x001F, 0x200B, 0x00AD, 0x2019,
                                 0x0142, 0xFF45, 0x00B7, 0x00A0, 0x03B1, 0x0436, 0x05D0,
                                 0x4E2D, 0xFB01, 0x00FE, 0x0131, 0x1E9E};
    std::mt19937 random(23);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const size_t queryCount = 4000, namesPerQuery = 1000;
    std::vector<WideString> queries;
    std::vector<std::vector<WideString>> namesOf;
    for (size_t q = 0; q < queryCount; ++q) {
        const WideString& source = names[below(names.size())];
        if (source.empty())
            continue;
        const size_t length = 1 + below(std::min<size_t>(source.size(), 14));
        const WideString piece = source.substr(below(source.size() - length + 1), length);
        WideString query;
        for (char16_t c : piece) {
            const size_t roll = below(100);
            const bool isLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            const size_t base = isLetter ? static_cast<size_t>((c | 0x20) - u'a') : 0;
            if (isLetter && roll < 30 && !accented[base].empty())
                query += accented[base][below(accented[base].size())];
            else if (isLetter && roll < 35 && !accented[(base + 1) % 26].empty())
                query += accented[(base + 1) % 26][0];  // another letter
            else if (roll < 45)
                query += static_cast<char16_t>(c ^ 0x20 * isLetter);
            else
                query += c;
            if (below(100) < 12)
                query += gapUnits[below(std::size(gapUnits))];
        }
        queries.push_back(query);
        std::vector<WideString> sample = {source};
        for (size_t k = 1; k < namesPerQuery; ++k) sample.push_back(names[below(names.size())]);
        namesOf.push_back(std::move(sample));
    }

    Agreement result;
    std::vector<std::string> failures(queries.size());
    inParallel(queries.size(), [&](size_t i) {
        const NameQuery prepared = prepareNameQuery(queries[i]);
        for (const WideString& name : namesOf[i]) {
            const bool system = platform::nameContains(name, queries[i]);
            const bool ours = sectionMatches(name, prepared);
            result.listed += system;
            result.skipped += !mayContain(name, prepared.pieces);
            if (ours != system && ++result.differ <= 30)
                failures[i] = pairText(name, queries[i], system);
        }
        result.pairs += namesOf[i].size();
    });
    for (const std::string& failure : failures)
        if (!failure.empty())
            ADD_FAILURE() << "randomized: " << failure;
    std::printf(
        "randomized: %zu pairs; the system lists %zu, the prefilter rules out %zu, "
        "%zu differ\n",
        result.pairs.load(), result.listed.load(), result.skipped.load(), result.differ.load());
    EXPECT_EQ(result.differ.load(), 0u);
    // The comparison means something: many names listed, and many ruled out unasked.
    EXPECT_GT(result.listed.load(), queryCount);
    EXPECT_GT(result.skipped.load(), result.pairs.load() / 2);
}

}  // namespace
