#pragma once
// Which sections of the real catalog each search text lists, as one build's name test decides
// it. The native build writes its answers to a file; the Windows build computes its own with
// FindNLSStringEx and compares them with that file.
//
// File format (text, one record a line):
//   wayledger-name-matches 1
//   catalog <size in bytes> <FNV-1a 64 of the bytes, hex>
//   query <UTF-16 units of the search text, four hex digits each, space separated>
//   state <state index> <position> <position> ...     (states with at least one match)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "sheet/road_search.h"

struct QueryMatches {
    WideString query;
    std::map<int, std::vector<uint32_t>> positionsByState;  // states with no match are absent
};

struct NameMatchTable {
    uint64_t catalogSize = 0;
    uint64_t catalogHash = 0;
    std::vector<QueryMatches> queries;
};

inline uint64_t fnv1a64(std::span<const uint8_t> bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

// The search texts of the comparison: fixed ones, the names of the states, and from every
// state of the catalog the name of its middle section, as stored and in capitals.
inline std::vector<WideString> agreementQueries(const std::vector<RoadCatalog>& states) {
    std::vector<WideString> queries = {
        u"pena",
        u"PEÑA",
        u"Peña Blvd",
        u"peña blvd",
        u"pEnA",
        u"PENA BLVD",
        u"Blvd",
        u"blvd ",
        u" blvd",
        u"main",
        u"MAIN ST",
        u"Main St",
        u"main st ",
        u"Main  St",
        u"st",
        u"ST ",
        u"Ave",
        u"avenue",
        u"Rd",
        u"road",
        u"hwy",
        u"US Hwy",
        u"us hwy 6",
        u"I- 80",
        u"I-80",
        u"i- 2",
        u"State Rte",
        u"state hwy 1",
        u"Co Rd",
        u"County Road 12",
        u"1",
        u"12",
        u"101",
        u"2 ",
        u" 3",
        u"#",
        u"#1",
        u"-",
        u"'",
        u".",
        u"Sr",
        u"Byp",
        u"Bus",
        u"Old",
        u"N ",
        u" E",
        u"martin luther king",
        u"MLK",
        u"cesar chavez",
        u"CÉSAR CHÁVEZ",
        u"Avénida",
        u"ñ",
        u"é",
        u"É",
        u"ç",
        u"Ærø",
        u"straße",
        u"Łake",
        u"Œ",
        u"ø",
        u"Ü",
        u"éxit",
        u"Frontage",
        u"Interstate",
        u"Turnpike",
        u"Pkwy",
        u"Expy",
        u"Fwy",
        u"loop",
        u"spur",
        u"Alt",
        u"Scenic",
        u"à",
        u"xyzzy",
        u"w",
        u"a",
        u"e",
        u"  ",
        u" ",
        u"\u0301",
        u"\u00AD",
    };
    for (int i = 0; i < STATE_COUNT; ++i) {
        WideString name = StateTable[i].englishName;
        // As typed by someone in a hurry: every third in capitals, every third in lower case.
        for (char16_t& c : name) {
            if (i % 3 == 1 && c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - 32);
            if (i % 3 == 2 && c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
        }
        queries.push_back(name);
    }
    for (const RoadCatalog& sections : states) {
        if (sections.empty())
            continue;
        WideString name = sections[sections.size() / 2].name;
        queries.push_back(name);
        for (char16_t& c : name)
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - 32);
        queries.push_back(name);
    }
    return queries;
}

// Every state's sections of the container; a state that can't be read is empty.
inline std::vector<RoadCatalog> allStates(std::span<const uint8_t> container) {
    std::vector<RoadCatalog> states(STATE_COUNT);
    for (int i = 0; i < STATE_COUNT; ++i)
        if (!readStateBlock(container, StateTable[i].fipsCode,
                            pick(UNNAMED_ROAD_TEXT, UiLanguage::English), states[i]))
            states[i].clear();
    return states;
}

// This build's answers. Each distinct name is tested once per query; the same name at other
// positions gets the same answer.
inline NameMatchTable computeNameMatches(std::span<const uint8_t> container,
                                         const std::vector<RoadCatalog>& states,
                                         const std::vector<WideString>& queries) {
    std::map<WideString, std::vector<std::pair<int, uint32_t>>> places;
    for (int i = 0; i < STATE_COUNT; ++i)
        for (size_t p = 0; p < states[i].size(); ++p)
            places[states[i][p].name].push_back({i, static_cast<uint32_t>(p)});
    NameMatchTable table;
    table.catalogSize = container.size();
    table.catalogHash = fnv1a64(container);
    for (const WideString& query : queries) {
        QueryMatches matches{query, {}};
        for (const auto& [name, at] : places) {
            if (!sectionMatches(name, query))
                continue;
            for (const auto& [state, position] : at)
                matches.positionsByState[state].push_back(position);
        }
        for (auto& [state, positions] : matches.positionsByState)
            std::sort(positions.begin(), positions.end());
        table.queries.push_back(std::move(matches));
    }
    return table;
}

inline std::string formatNameMatches(const NameMatchTable& table) {
    std::ostringstream out;
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(table.catalogHash));
    out << "wayledger-name-matches 1\ncatalog " << table.catalogSize << ' ' << hex << '\n';
    for (const QueryMatches& q : table.queries) {
        out << "query";
        for (char16_t c : q.query) {
            std::snprintf(hex, sizeof hex, " %04x", static_cast<unsigned>(c));
            out << hex;
        }
        out << '\n';
        for (const auto& [state, positions] : q.positionsByState) {
            out << "state " << state;
            for (uint32_t p : positions) out << ' ' << p;
            out << '\n';
        }
    }
    return out.str();
}

// False when the text is not such a table.
inline bool parseNameMatches(const std::string& text, NameMatchTable& table) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "wayledger-name-matches 1")
        return false;
    if (!std::getline(in, line))
        return false;
    {
        std::istringstream fields(line);
        std::string word, hash;
        if (!(fields >> word >> table.catalogSize >> hash) || word != "catalog")
            return false;
        table.catalogHash = std::stoull(hash, nullptr, 16);
    }
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "query") {
            QueryMatches q;
            std::string unit;
            while (fields >> unit)
                q.query.push_back(static_cast<char16_t>(std::stoul(unit, nullptr, 16)));
            table.queries.push_back(std::move(q));
        } else if (word == "state" && !table.queries.empty()) {
            int state = -1;
            if (!(fields >> state))
                return false;
            std::vector<uint32_t>& positions = table.queries.back().positionsByState[state];
            uint32_t p;
            while (fields >> p) positions.push_back(p);
        } else {
            return false;
        }
    }
    return true;
}
