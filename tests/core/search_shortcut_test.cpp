// The name test answers plain ASCII pairs itself; it must list exactly the rows that asking the
// system about every name lists (FindNLSStringEx under Wine, the folding comparison natively).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "platform/platform.h"
#include "sheet/road_search.h"
#include "ui/control_layout.h"
#include "tests/support/catalog_file.h"
#include "tests/support/name_match_table.h"
#include "tests/support/typed_letters.h"
#include "tests/support/wide_print.h"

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

TEST(SearchShortcut, EveryPrintableAsciiCharacterAsTheSystemDecides) {
    // Each character of the name against each character of the query, alone and in context.
    size_t pairs = 0;
    for (char16_t n = 0x20; n <= 0x7E; ++n) {
        for (char16_t q = 0x20; q <= 0x7E; ++q) {
            const WideString names[] = {WideString(1, n), WideString(u"x") + n + u"Y"};
            const WideString queries[] = {WideString(1, q), WideString(u"X") + q,
                                          WideString(1, q) + u"y"};
            for (const WideString& name : names) {
                for (const WideString& query : queries) {
                    ++pairs;
                    EXPECT_EQ(sectionMatches(name, query), platform::nameContains(name, query))
                        << "[" << utf8(name) << "] for [" << utf8(query) << "]";
                }
            }
        }
    }
    EXPECT_EQ(pairs, 95u * 95u * 6u);
}

TEST(SearchShortcut, TypedQueriesListTheRowsOfTheSystemInEveryState) {
    const std::span<const uint8_t> container = realCatalog();
    ASSERT_FALSE(container.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    const std::vector<RoadCatalog> states = allStates(container);

    // Every search text of the agreement table, as it grows one character at a time.
    std::set<WideString> typed;
    for (const WideString& query : agreementQueries(states))
        for (size_t length = 1; length <= query.size(); ++length)
            typed.insert(query.substr(0, length));
    const std::vector<WideString> queries(typed.begin(), typed.end());

    // The system's answer for each distinct name; the same name elsewhere answers alike.
    std::map<WideString, size_t> nameIds;
    for (const RoadCatalog& sections : states)
        for (const RoadSection& section : sections) nameIds.emplace(section.name, 0);
    std::vector<const WideString*> names;
    for (auto& [name, id] : nameIds) {
        id = names.size();
        names.push_back(&name);
    }
    std::vector<std::vector<size_t>> idsByState(states.size());
    for (size_t s = 0; s < states.size(); ++s)
        for (const RoadSection& section : states[s]) idsByState[s].push_back(nameIds[section.name]);

    std::vector<std::string> failures(queries.size());
    std::atomic<size_t> listed{0};
    inParallel(queries.size(), [&](size_t i) {
        const WideString& query = queries[i];
        std::vector<char> system(names.size());
        for (size_t id = 0; id < names.size(); ++id)
            system[id] = platform::nameContains(*names[id], query) ? 1 : 0;
        for (size_t s = 0; s < states.size(); ++s) {
            std::vector<uint32_t> expected;
            for (size_t p = 0; p < idsByState[s].size(); ++p)
                if (system[idsByState[s][p]])
                    expected.push_back(static_cast<uint32_t>(p));
            const std::vector<uint32_t> rows = matchingPositions(states[s], query);
            listed += rows.size();
            if (rows != expected && failures[i].empty()) {
                std::string& failure = failures[i];
                failure.append("[").append(utf8(query)).append("] in ");
                failure.append(utf8(StateTable[s].postalCode)).append(": ");
                failure.append(std::to_string(rows.size())).append(" rows, the system lists ");
                failure.append(std::to_string(expected.size()));
            }
        }
    });
    size_t failed = 0;
    for (const std::string& failure : failures) {
        if (failure.empty())
            continue;
        if (++failed <= 40)
            ADD_FAILURE() << failure;
    }
    std::printf(
        "%zu typed search texts over %zu distinct names of %zu states: %zu rows listed, "
        "%zu texts differ\n",
        queries.size(), names.size(), states.size(), listed.load(), failed);
    EXPECT_EQ(failed, 0u);
    EXPECT_GE(queries.size(), 500u);
}

// Letters of other scripts and Latin letters with no decomposition, as a user types them: alone,
// repeated to the search box's limit, beside ASCII letters and after the start of real names.
TEST(SearchShortcut, LettersOfOtherScriptsListTheRowsOfTheSystemInEveryState) {
    const std::span<const uint8_t> container = realCatalog();
    ASSERT_FALSE(container.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    const std::vector<RoadCatalog> states = allStates(container);
    std::vector<WideString> queries;
    for (const TypedLetter& letter : TYPED_LETTERS) {
        const WideString l = letter.text;
        WideString limit;
        while (limit.size() + l.size() <= SEARCH_TEXT_LIMIT) limit += l;
        for (const WideString& query :
             {l, limit, u"s" + l + u"t", u"R" + l, l + u"r", u"Main " + l, u"ca" + l + u"sar",
              u"Cro" + l + u"ing", u"Mi" + l + u"i" + l + u"ippi", u"peña " + l})
            queries.push_back(query);
    }
    std::vector<std::string> failures(queries.size());
    std::atomic<size_t> listed{0};
    inParallel(queries.size(), [&](size_t i) {
        for (size_t s = 0; s < states.size(); ++s) {
            std::vector<uint32_t> expected;
            for (size_t p = 0; p < states[s].size(); ++p)
                if (platform::nameContains(states[s][p].name, queries[i]))
                    expected.push_back(static_cast<uint32_t>(p));
            const std::vector<uint32_t> rows = matchingPositions(states[s], queries[i]);
            listed += rows.size();
            if (rows != expected && failures[i].empty()) {
                std::string& failure = failures[i];
                failure.append("[").append(utf8(queries[i])).append("] in ");
                failure.append(utf8(StateTable[s].postalCode)).append(": ");
                failure.append(std::to_string(rows.size())).append(" rows, the system lists ");
                failure.append(std::to_string(expected.size()));
            }
        }
    });
    for (const std::string& failure : failures)
        if (!failure.empty())
            ADD_FAILURE() << failure;
    std::printf("%zu texts of other letters over %zu states: %zu rows listed\n", queries.size(),
                states.size(), listed.load());
    EXPECT_GT(listed.load(), 0u);  // "ß" and "æ" spell letters some names hold
}

}  // namespace
