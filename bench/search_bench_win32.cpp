// The search and a state switch under Wine, in the real main window on the SYNTHETIC
// full-scale catalog: refreshResults for a search text matching every row, one matching a few
// and one matching none, and the switch to the state with most sections (reloadCatalog, which
// reads the block, refreshes the results and makes the first row the candidate) with each of
// the three texts. Measured side by side with the baseline every refresh is held to: filling
// the same list box with all rows of that state and nothing else (labels made beforehand,
// redraw off, one invalidation). Also the longest texts the search box takes, and what checking
// the range of every point of the state at load would add to a switch.
// Usage: search_bench.exe <module whose RCDATA 2 is the container> [rounds]
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_results.h"
#include "bench/full_scale.h"
#include "catalog/catalog_loader.h"
#include "catalog/packed_points.h"
#include "catalog/point_decoder.h"
#include "ui/results_win32.h"
#include "catalog/unnamed_road.h"
#include "paint/route_projection.h"
#include "platform/platform.h"
#include "platform/win32/resource_container.h"
#include "platform/win32/win_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "ui/window_state_win32.h"
#include "ui/control_layout.h"
#include "ui/main_window_win32.h"
#include "sheet/mileage_sheet.h"
#include "tests/support/typed_letters.h"

namespace {

struct SearchCase {
    const char* key;
    const char16_t* text;
};

// Every name of the state contains a space; "state loop 288" is a handful of its sections.
const SearchCase GOAL_TEXTS[] = {
    {"all", u" "},
    {"few", u"state loop 288"},
    {"none", u"xyzzy"},
};
// Beside them, for the record: the empty text (every row, no name test) and texts with an
// accent, which no shortcut can answer, so FindNLSStringEx sees every name: one that matches
// none, and one accented letter alone, which matches most.
const SearchCase OTHER_TEXTS[] = {
    {"empty", u""},
    {"accented", u"peña"},
    {"one_accent", u"\u00e9"},
};

// The longest texts the search box takes. Those the keystroke goal holds, made of letters,
// digits, spaces and ASCII punctuation, accented or not: every unit a literal of the
// prefilter, which rules out every name before FindNLSStringEx is asked. For the record, texts
// with units the prefilter leaves to the system (gaps), so that FindNLSStringEx compares all
// of it with most names: a letter followed by nonspacing marks (which the comparison ignores,
// so it matches as that letter alone), and a mix of accents, emoji, combining marks and
// right-to-left marks. Then each typed letter (tests/support/typed_letters.h) repeated to the
// limit, which the keystroke goal holds too.
struct LimitText {
    std::string key;
    WideString text;
    bool goal;
    std::string letter = {};  // for a typed letter repeated: what it is, for the table
};
WideString repeatedToLimit(const WideString& piece) {
    WideString text;
    while (text.size() < SEARCH_TEXT_LIMIT) text += piece;
    text.resize(SEARCH_TEXT_LIMIT);
    return text;
}
std::vector<LimitText> limitTexts() {
    WideString marks = u"e";
    while (marks.size() < SEARCH_TEXT_LIMIT) marks += u'\u0301';
    WideString mixed;
    const WideString piece = u"\u00e9\U0001F600e\u0301\u200F";
    while (mixed.size() + piece.size() <= SEARCH_TEXT_LIMIT) mixed += piece;
    while (mixed.size() < SEARCH_TEXT_LIMIT) mixed += u'\u00e9';
    return {
        {"accented", WideString(SEARCH_TEXT_LIMIT, u'\u00e9'), true},
        {"capitals", repeatedToLimit(u"\u00C0\u00C9\u00CE\u00D5\u00DC\u00C7\u00D1\u1EBE"), true},
        {"latin",
         repeatedToLimit(u"Pe\u00f1a Blvd 12-A, O'Neil Rd. Saint-\u00c9mile Ave; "
                         u"\u00d1and\u00fa #7 (\u1ea0) "),
         true},
        {"spaces_accent", WideString(SEARCH_TEXT_LIMIT - 1, u' ') + u'\u00e9', true},
        {"marks", marks, false},
        {"mixed", mixed, false},
    };
}

// Each letter of the typed letters' table repeated to the limit: Latin letters with no
// decomposition, ligatures, letters of other scripts (the keystroke goal holds for each).
std::vector<LimitText> letterTexts() {
    std::vector<LimitText> texts;
    for (const TypedLetter& letter : TYPED_LETTERS) {
        const WideString one = letter.text;
        WideString text;
        while (text.size() + one.size() <= SEARCH_TEXT_LIMIT) text += one;
        const std::string shown = std::to_string(text.size() / one.size()) + " × \"" +
                                  wideToUtf8(one) + "\" (" + letter.kind + ")";
        texts.push_back({std::string("letter_") + letter.key, text, false, shown});
    }
    return texts;
}

int stateIndexOf(int32_t fipsCode) {
    for (int i = 0; i < STATE_COUNT; ++i)
        if (StateTable[i].fipsCode == fipsCode)
            return i;
    return -1;
}

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The search box's text changes as if typed; its EN_CHANGE refreshes the results already.
void setSearchText(MainWindow& w, const char16_t* text) {
    SetWindowTextW(w.results.searchEdit, winText(text));
    pumpMessages();
}

LRESULT listedRows(const MainWindow& w) {
    return SendMessageW(w.results.resultList, LB_GETCOUNT, 0, 0);
}

// The baseline: the list box filled with every row of the state and nothing else.
void fillBaseline(const MainWindow& w, const std::vector<WideString>& labels) {
    HWND list = w.results.resultList;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (size_t p = 0; p < labels.size(); ++p) {
        const LRESULT row =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winText(labels[p])));
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(p));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void switchState(MainWindow& w, int stateIndex) {
    w.catalog.stateIndex = stateIndex;
    reloadCatalog(w);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_bench.exe <module with the container> [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(3, _wtoi(argv[2])) : 15;
    HMODULE module =
        LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        std::fprintf(stderr, "search_bench: cannot load the catalog module\n");
        return 1;
    }
    platform::setResourceModule(module);

    InterfaceLook look;
    LoadedCatalog catalog;
    MileageSheet sheet;
    prepareProcess(look, GetModuleHandleW(nullptr));
    HWND window = createMainWindow(look, catalog, sheet);
    if (!window) {
        std::fprintf(stderr, "search_bench: no main window\n");
        return 1;
    }
    MainWindow& w = *mainWindowOf(window);
    const int most = stateIndexOf(FULL_MOST_SECTIONS_FIPS);
    const int other = stateIndexOf(FULL_LARGEST_BLOCK_FIPS);
    switchState(w, most);
    const size_t rows = w.catalog.roads.size();
    if (rows != FULL_MOST_SECTIONS) {
        std::fprintf(stderr,
                     "search_bench: %zu sections in the largest state; not the full-scale "
                     "container?\n",
                     rows);
        return 1;
    }
    std::vector<WideString> labels;
    for (const RoadSection& section : w.catalog.roads) labels.push_back(sectionLabel(section));

    // Each text lists what it is meant to.
    for (const SearchCase& c : GOAL_TEXTS) {
        setSearchText(w, c.text);
        const LRESULT listed = listedRows(w);
        const bool right = std::string(c.key) == "all"    ? listed == static_cast<LRESULT>(rows)
                           : std::string(c.key) == "none" ? listed == 0
                                                          : listed > 0 && listed <= 100;
        std::printf("text %-6s [%s] lists %ld of %zu rows\n", c.key, wideToUtf8(c.text).c_str(),
                    static_cast<long>(listed), rows);
        if (!right) {
            std::fprintf(stderr, "search_bench: unexpected row count for [%s]\n",
                         wideToUtf8(c.text).c_str());
            return 1;
        }
    }

    const std::string state = wideToUtf8(StateTable[most].postalCode);
    const std::string note = state + " SYNTHETIC, " + std::to_string(rows) + " sections";
    Samples fill{"wine.fill_ms", note};
    // The same fill where the list held the other state's rows, as it does before a switch:
    // the baseline of the switch, which empties that state's rows.
    Samples fillAfterOther{
        "wine.fill_after_other_ms",
        note + ", the list holding " + wideToUtf8(StateTable[other].postalCode) + "'s rows"};
    Samples findEveryName{"wine.findnls_every_name_ms", note};
    Samples readBlock{"wine.read_block_ms", note};
    // What refusing a block with a point out of range would add to every switch: the range of
    // every point of the state checked at load, at its cheapest (no decoded list).
    uint64_t statePoints = 0;
    for (const RoadSection& section : w.catalog.roads) statePoints += section.pointCount;
    Samples checkPoints{"wine.check_points_ms",
                        note + ", " + std::to_string(statePoints) + " points"};
    // Parts of a refresh on their own, to see where its time goes.
    Samples makeLabels{"wine.part.labels_ms", note};
    Samples candidate{"wine.part.candidate_ms",
                      note + ", " + std::to_string(w.catalog.roads[0].pointCount) + " points"};
    Samples decode{"wine.part.decode_ms", candidate.note};
    Samples length{"wine.part.length_ms", candidate.note};
    Samples project{"wine.part.project_ms", candidate.note};
    std::vector<Samples> refresh, switches;
    for (const SearchCase& c : GOAL_TEXTS) {
        refresh.push_back({std::string("wine.refresh.") + c.key + "_ms", note});
        switches.push_back({std::string("wine.switch.") + c.key + "_ms",
                            note + ", from " + wideToUtf8(StateTable[other].postalCode)});
    }
    for (const SearchCase& c : OTHER_TEXTS)
        refresh.push_back({std::string("wine.refresh.") + c.key + "_ms", note});
    std::vector<LimitText> atLimit = limitTexts();
    for (LimitText& t : letterTexts()) atLimit.push_back(std::move(t));
    std::vector<Samples> limit;
    for (const LimitText& t : atLimit) {
        setSearchText(w, t.text.c_str());
        const std::string rows = "lists " + std::to_string(listedRows(w)) + " rows";
        // A letter's note is its row's text in the table.
        limit.push_back({std::string("wine.refresh.limit_") + t.key + "_ms",
                         t.letter.empty()
                             ? note + ", " + std::to_string(t.text.size()) + " units, " + rows
                             : t.letter + ", " + rows});
    }

    std::vector<SearchCase> everyText(std::begin(GOAL_TEXTS), std::end(GOAL_TEXTS));
    everyText.insert(everyText.end(), std::begin(OTHER_TEXTS), std::end(OTHER_TEXTS));

    // Round 0 warms up and is not kept.
    for (int round = 0; round <= rounds; ++round) {
        const bool keep = round > 0;
        setSearchText(w, u"");
        const double f = secondsOf([&] { fillBaseline(w, labels); });
        pumpMessages();
        if (keep)
            fill.add(f);
        switchState(w, other);
        setSearchText(w, u" ");
        pumpMessages();
        const double fo = secondsOf([&] { fillBaseline(w, labels); });
        pumpMessages();
        switchState(w, most);
        pumpMessages();
        if (keep)
            fillAfterOther.add(fo);

        size_t k = 0;
        for (const SearchCase& c : everyText) {
            setSearchText(w, c.text);
            const double t = secondsOf([&] { refreshResults(w); });
            pumpMessages();
            if (keep)
                refresh[k].add(t);
            ++k;
        }
        for (size_t i = 0; i < atLimit.size(); ++i) {
            setSearchText(w, atLimit[i].text.c_str());
            const double t = secondsOf([&] { refreshResults(w); });
            pumpMessages();
            if (keep)
                limit[i].add(t);
        }
        k = 0;
        for (const SearchCase& c : GOAL_TEXTS) {
            switchState(w, other);
            setSearchText(w, c.text);
            pumpMessages();
            const double t = secondsOf([&] { switchState(w, most); });
            pumpMessages();
            if (keep)
                switches[k].add(t);
            ++k;
        }

        const WideString space = u" ";
        size_t found = 0;
        const double n = secondsOf([&] {
            for (const RoadSection& section : w.catalog.roads)
                found += platform::nameContains(section.name, space) ? 1 : 0;
        });
        if (found != rows)
            std::fprintf(stderr, "search_bench: FindNLSStringEx found %zu\n", found);
        RoadCatalog scratch;
        const double r = secondsOf(
            [&] { loadStateCatalog(most, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), scratch); });
        size_t inRange = 0;
        const double x = secondsOf([&] {
            for (const RoadSection& section : scratch)
                inRange += walkPackedPoints(section, [](int64_t, int64_t) {}) ? 1 : 0;
        });
        if (inRange != rows)
            std::fprintf(stderr, "search_bench: %zu sections out of range\n", rows - inRange);
        setSearchText(w, u"");
        size_t labelUnits = 0;
        const double l = secondsOf([&] {
            for (const RoadSection& section : w.catalog.roads)
                labelUnits += sectionLabel(section).size();
        });
        const double c = secondsOf([&] { updateCandidate(w); });
        std::vector<GeoPoint> points;
        const double d = secondsOf([&] { points = decodePoints(w.catalog.roads[0]); });
        double miles = 0;
        const double m = secondsOf([&] { miles = routeLengthMiles(points); });
        size_t projected = 0;
        const double j = secondsOf([&] { projected = projectRoute(points, 1.0).size(); });
        if (projected != points.size())
            std::fprintf(stderr, "search_bench: the projection lost points\n");
        if (miles != w.results.candidate.miles)
            std::fprintf(stderr, "search_bench: the candidate's length differs\n");
        pumpMessages();
        if (keep) {
            makeLabels.add(l);
            candidate.add(c);
            decode.add(d);
            length.add(m);
            project.add(j);
            findEveryName.add(n);
            readBlock.add(r);
            checkPoints.add(x);
        }
    }

    fill.print();
    fillAfterOther.print();
    for (const Samples& s : refresh) s.print();
    for (const Samples& s : switches) s.print();
    // The keystroke goal holds for the slowest of the goal's texts at the limit.
    double slowest = 0.0;
    std::string slowestNote;
    for (size_t i = 0; i < limit.size(); ++i) {
        limit[i].print();
        if (atLimit[i].goal && median(limit[i].ms) >= slowest) {
            slowest = median(limit[i].ms);
            slowestNote = limit[i].key + ": " + limit[i].note;
        }
    }
    printResult("wine.refresh.limit_ms", slowest, "ms", slowestNote);
    // And for the slowest of the typed letters, each repeated to the limit.
    double slowestLetter = 0.0;
    std::string slowestLetterNote;
    for (size_t i = 0; i < limit.size(); ++i) {
        if (!atLimit[i].letter.empty() && median(limit[i].ms) >= slowestLetter) {
            slowestLetter = median(limit[i].ms);
            slowestLetterNote = limit[i].note;
        }
    }
    printResult("wine.refresh.limit_letters_ms", slowestLetter, "ms", slowestLetterNote);
    findEveryName.print();
    readBlock.print();
    checkPoints.print();
    makeLabels.print();
    candidate.print();
    decode.print();
    length.print();
    project.print();
    DestroyWindow(w.window);
    return 0;
}
