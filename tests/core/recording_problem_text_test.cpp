// The reasons a recording is refused, as the user reads them.
#include "drive/recording_problem_text.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// None and WrittenByWayledger are not in this list; the second has its own test below, as it
// borrows its words from another text. A reason added to the enum is only checked once it is added
// here too.
constexpr RecordingProblem SHOWN[] = {
    RecordingProblem::NotARecording, RecordingProblem::Doctype,   RecordingProblem::Entity,
    RecordingProblem::OutOfRange,    RecordingProblem::BadNumber, RecordingProblem::BadTime,
    RecordingProblem::NoDrive,       RecordingProblem::NotUtf8,   RecordingProblem::BadMarkup,
    RecordingProblem::TooLong,
};
constexpr UiLanguage LANGUAGES[] = {UiLanguage::English, UiLanguage::Spanish, UiLanguage::French};

TEST(RecordingProblemText, EachReasonItsOwnInEachLanguage) {
    for (const UiLanguage language : LANGUAGES) {
        std::set<WideString> seen;
        for (const RecordingProblem problem : SHOWN) {
            const WideString text = recordingProblemText(problem, 0, language);
            EXPECT_FALSE(text.empty());
            // The second value of insert is false when the text was already in the set, which is
            // how a repeated text shows.
            EXPECT_TRUE(seen.insert(text).second) << static_cast<int>(problem);
        }
    }
}

TEST(RecordingProblemText, TheLineFollowsTheReason) {
    struct Case {
        UiLanguage language;
        // 3000000000 doesn't fit a signed 32-bit number and is written without thousands
        // separators; 0 stands for no known line and drops the brackets.
        uint64_t line;
        const char16_t* text;
    };
    const Case cases[] = {
        {UiLanguage::English, 12,
         u"a coordinate is out of range (latitude −90 to 90, longitude −180 to 180) (line 12)"},
        {UiLanguage::Spanish, 3000000000,
         u"una coordenada está fuera de rango (latitud de −90 a 90, longitud de −180 a 180) "
         u"(línea 3000000000)"},
        {UiLanguage::French, 1,
         u"une coordonnée est hors limites (latitude de −90 à 90, longitude de −180 à 180) "
         u"(ligne 1)"},
        {UiLanguage::English, 0,
         u"a coordinate is out of range (latitude −90 to 90, longitude −180 to 180)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordingProblemText(RecordingProblem::OutOfRange, c.line, c.language), c.text);
}

TEST(RecordingProblemText, ASavedSheetReadsAsChanged) {
    EXPECT_EQ(recordingProblemText(RecordingProblem::WrittenByWayledger, 4, UiLanguage::English),
              WideString(pick(TextId::Changed, UiLanguage::English)) + u" (line 4)");
}

}  // namespace
