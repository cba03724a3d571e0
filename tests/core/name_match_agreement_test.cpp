// The two name tests decide alike: natively this writes the POSIX answers for every name of
// every state of the real catalog and a list of search texts; under Wine the same texts are
// run through FindNLSStringEx and every answer is compared with that file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/catalog_file.h"
#include "tests/support/name_match_table.h"
#include "tests/support/test_env.h"
#include "tests/support/wide_print.h"

namespace {

// Beside the catalog it answers for: wayledger-roads.gtr gets wayledger-roads.name-matches.txt.
std::string tablePath() {
    std::string path = testEnv("WAYLEDGER_TEST_CATALOG");
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos)
        path.erase(dot);
    return path.empty() ? path : path + ".name-matches.txt";
}

size_t listedPairs(const NameMatchTable& table) {
    size_t pairs = 0;
    for (const QueryMatches& q : table.queries)
        for (const auto& [state, positions] : q.positionsByState) pairs += positions.size();
    return pairs;
}

TEST(NameMatchTable, FormatReadsBack) {
    NameMatchTable table;
    table.catalogSize = 33076627;
    table.catalogHash = 0x0123456789abcdefu;
    table.queries = {
        {u"Peña Blvd", {{5, {0, 7, 9}}, {50, {3}}}}, {u" ", {}}, {u"\u0301", {{0, {1}}}}};
    NameMatchTable back;
    ASSERT_TRUE(parseNameMatches(formatNameMatches(table), back));
    EXPECT_EQ(back.catalogSize, table.catalogSize);
    EXPECT_EQ(back.catalogHash, table.catalogHash);
    ASSERT_EQ(back.queries.size(), table.queries.size());
    for (size_t i = 0; i < table.queries.size(); ++i) {
        EXPECT_EQ(back.queries[i].query, table.queries[i].query);
        EXPECT_EQ(back.queries[i].positionsByState, table.queries[i].positionsByState);
    }
    EXPECT_FALSE(parseNameMatches("something else\n", back));
}

#ifndef _WIN32

TEST(NameMatchAgreement, WritesThePosixAnswersForTheWindowsBuild) {
    const std::span<const uint8_t> container = realCatalog();
    ASSERT_FALSE(container.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    ASSERT_FALSE(tablePath().empty());
    const std::vector<RoadCatalog> states = allStates(container);
    const std::vector<WideString> queries = agreementQueries(states);
    ASSERT_GE(queries.size(), 40u);
    const NameMatchTable table = computeNameMatches(container, states, queries);
    const std::string text = formatNameMatches(table);
    {
        std::ofstream out(tablePath(), std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good()) << tablePath();
    }
    std::ifstream in(tablePath(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, text);
    std::printf("%zu search texts, %zu listed (state, position) pairs written to %s\n",
                queries.size(), listedPairs(table), tablePath().c_str());
}

#else

TEST(NameMatchAgreement, FindNLSStringExDecidesAsThePosixBuild) {
    const std::span<const uint8_t> container = realCatalog();
    ASSERT_FALSE(container.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    std::ifstream in(tablePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NameMatchTable posix;
    ASSERT_TRUE(parseNameMatches(text, posix))
        << "no table of the native build at " << tablePath() << ": run the native tests first";
    ASSERT_EQ(posix.catalogSize, container.size()) << "table made from another catalog";
    ASSERT_EQ(posix.catalogHash, fnv1a64(container)) << "table made from another catalog";

    const std::vector<RoadCatalog> states = allStates(container);
    const std::vector<WideString> queries = agreementQueries(states);
    ASSERT_EQ(posix.queries.size(), queries.size()) << "table made from another list";
    for (size_t i = 0; i < queries.size(); ++i) ASSERT_EQ(posix.queries[i].query, queries[i]);

    const NameMatchTable windows = computeNameMatches(container, states, queries);
    size_t differences = 0;
    for (size_t i = 0; i < queries.size(); ++i) {
        std::set<std::pair<int, uint32_t> > a, b;
        for (const auto& [state, positions] : posix.queries[i].positionsByState)
            for (uint32_t p : positions) a.insert({state, p});
        for (const auto& [state, positions] : windows.queries[i].positionsByState)
            for (uint32_t p : positions) b.insert({state, p});
        for (const auto& [state, p] : a) {
            if (b.count({state, p}))
                continue;
            if (++differences <= 40)
                ADD_FAILURE() << "[" << utf8(queries[i])
                              << "] listed natively only: " << utf8(StateTable[state].postalCode)
                              << " #" << p + 1 << " [" << utf8(states[state][p].name) << "]";
        }
        for (const auto& [state, p] : b) {
            if (a.count({state, p}))
                continue;
            if (++differences <= 40)
                ADD_FAILURE() << "[" << utf8(queries[i]) << "] listed by FindNLSStringEx only: "
                              << utf8(StateTable[state].postalCode) << " #" << p + 1 << " ["
                              << utf8(states[state][p].name) << "]";
        }
    }
    size_t names = 0;
    for (const RoadCatalog& s : states) names += s.size();
    std::printf("%zu search texts over %zu names of %d states: %zu listed pairs, %zu differences\n",
                queries.size(), names, STATE_COUNT, listedPairs(windows), differences);
    EXPECT_EQ(differences, 0u);
}

#endif

}  // namespace
