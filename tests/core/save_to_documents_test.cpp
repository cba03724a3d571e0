#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "gpx/gpx_file_name.h"
#include "gpx/partial_file.h"
#include "gpx/save_to_documents.h"
#include "platform/platform.h"
#include "platform/platform_testing.h"
#include "tests/support/documents_folder.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/test_env.h"

namespace {

using platform::testing::FileHooks;
using platform::testing::setFileHooks;

// 14 March 2025, 09:30:05 local time, for every save that uses the fixed clock.
constexpr platform::LocalTime SAVE_TIME = {2025, 3, 14, 9, 30, 5};
const std::u16string STEM = u"Wayledger-20250314-093005";

std::u16string numbered(int n) {
    return STEM + u"-" + fs::path(std::to_string(n)).u16string() + u".gpx";
}

SheetFixture smallSheet() {
    return buildSheet({{0, {"Main St", {{-86000000, 32000000}, {-86000100, 32000100}}}},
                       {50, {"A & B", {{-105000000, 41000000}, {-105000001, 41000001}}}}});
}

// Saves into the test's Documents folder with the clock standing at SAVE_TIME. Under Wine the
// folder is the prefix's real Documents, so files of the fixed stem are cleared before and
// after.
struct SaveToDocuments : ::testing::Test {
    TestDocuments documents;
    FileHooks hooks;
    int creates = 0;
    std::vector<uint32_t> writes;

    void SetUp() override {
        clear();
        hooks.fixedTime = SAVE_TIME;
        hooks.beforeCreate = [this](const WideString&) { ++creates; };
        hooks.beforeWrite = [this](uint32_t count) { writes.push_back(count); };
        setFileHooks(hooks);
    }
    void TearDown() override {
        setFileHooks({});
        clear();
    }
    void clear() {
        for (const auto& name : namesStartingWith(documents.folder, STEM)) {
            std::error_code ignored;
            fs::remove_all(documents.folder / name, ignored);
        }
    }
    void apply() { setFileHooks(hooks); }
    fs::path file(const std::u16string& name) { return documents.folder / fs::path(name); }
    WideString expectedPath(const std::u16string& name) {
        return documents.folderText + platform::PATH_SEPARATOR + name;
    }
    std::set<std::u16string> saved() { return namesStartingWith(documents.folder, STEM); }
};

TEST_F(SaveToDocuments, NamesTheFileFromTheLocalTimeThenCountsUp) {
    const SheetFixture sheet = smallSheet();
    const std::string document = expectedGpx(sheet).bytes;
    const std::u16string names[] = {STEM + u".gpx", STEM + u"-1.gpx", STEM + u"-2.gpx"};
    for (const std::u16string& name : names) {
        EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, expectedPath(name));
        EXPECT_EQ(readBytes(file(name)), document) << fs::path(name);
    }
    EXPECT_EQ(saved(), std::set<std::u16string>(std::begin(names), std::end(names)));
    EXPECT_EQ(creates, 3);
}

TEST_F(SaveToDocuments, ReturnsTheFullPath) {
    const SheetFixture sheet = smallSheet();
    const WideString path = saveSheetToDocuments(sheet.rows).path;
    EXPECT_EQ(path, expectedPath(STEM + u".gpx"));
    EXPECT_TRUE(pathOf(path).is_absolute());
    EXPECT_TRUE(fs::is_regular_file(pathOf(path)));
#ifdef _WIN32
    // The prefix's own Documents folder, C:\users\<user>\Documents.
    EXPECT_EQ(path.rfind(u"C:\\users\\", 0), 0u) << pathOf(path);
    EXPECT_EQ(pathOf(path).parent_path().filename(), "Documents");
#endif
}

TEST_F(SaveToDocuments, FolderOfTheNameCountsAsTaken) {
    fs::create_directory(file(STEM + u".gpx"));
    writeBytes(file(STEM + u".gpx") / "inside", "kept");
    const SheetFixture sheet = smallSheet();
    EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, expectedPath(STEM + u"-1.gpx"));
    EXPECT_TRUE(fs::is_directory(file(STEM + u".gpx")));
    EXPECT_EQ(readBytes(file(STEM + u".gpx") / "inside"), "kept");
    EXPECT_EQ(creates, 1);
}

TEST_F(SaveToDocuments, LeftoverPartialIsSkippedAndLeftInPlace) {
    writeBytes(file(STEM + u".gpx.partial"), "interrupted");
    const SheetFixture sheet = smallSheet();
    EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, expectedPath(STEM + u"-1.gpx"));
    EXPECT_EQ(readBytes(file(STEM + u".gpx.partial")), "interrupted");
    EXPECT_EQ(saved(), (std::set<std::u16string>{STEM + u".gpx.partial", STEM + u"-1.gpx"}));
    EXPECT_EQ(creates, 2);
}

TEST_F(SaveToDocuments, LastOfTheThousandNamesIsUsed) {
    writeBytes(file(STEM + u".gpx"), "");
    for (int n = 1; n <= 998; ++n) writeBytes(file(numbered(n)), "");
    const SheetFixture sheet = smallSheet();
    EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, expectedPath(STEM + u"-999.gpx"));
}

TEST_F(SaveToDocuments, ThousandTakenNamesFailWithoutWriting) {
    writeBytes(file(STEM + u".gpx"), "");
    for (int n = 1; n <= 999; ++n) {
        // Taken both ways: finished files and leftovers of interrupted saves.
        writeBytes(file(n % 2 ? numbered(n) : numbered(n) + u".partial"), "");
    }
    const std::set<std::u16string> before = saved();
    ASSERT_EQ(before.size(), 1000u);
    const SheetFixture sheet = smallSheet();
    const SaveOutcome outcome = saveSheetToDocuments(sheet.rows);
    EXPECT_EQ(outcome.path, u"");
    EXPECT_EQ(outcome.failedStep, SaveStep::AllNamesTaken);
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(writes.empty());
    for (const auto& name : before) EXPECT_EQ(fs::file_size(file(name)), 0u);
}

TEST_F(SaveToDocuments, OnlyThePartialIsVisibleUntilTheRename) {
    const SheetFixture sheet = smallSheet();
    bool checked = false;
    hooks.beforeWrite = [&](uint32_t) {
        EXPECT_TRUE(fs::is_regular_file(file(STEM + u".gpx.partial")));
        EXPECT_FALSE(fs::exists(file(STEM + u".gpx")));
        checked = true;
    };
    apply();
    EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, expectedPath(STEM + u".gpx"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(saved(), std::set<std::u16string>{STEM + u".gpx"});
}

TEST_F(SaveToDocuments, LargeSheetIsWholeUnderItsFinalName) {
    const SheetFixture sheet = randomSheet(99, 100'000, 6536);
    const WideString path = saveSheetToDocuments(sheet.rows).path;
    ASSERT_EQ(path, expectedPath(STEM + u".gpx"));
    EXPECT_TRUE(readBytes(pathOf(path)) == expectedGpx(sheet).bytes);
    EXPECT_GT(writes.size(), 10u);
    EXPECT_EQ(saved(), std::set<std::u16string>{STEM + u".gpx"});
}

TEST_F(SaveToDocuments, UsesTheClock) {
    setFileHooks({});
    const SheetFixture sheet = smallSheet();
    const WideString before = gpxFileStem(platform::localTime());
    const WideString path = saveSheetToDocuments(sheet.rows).path;
    const WideString after = gpxFileStem(platform::localTime());
    ASSERT_FALSE(path.empty());
    const WideString stem = path.substr(documents.folderText.size(), before.size());
    EXPECT_LE(before, stem);
    EXPECT_LE(stem, after);
    EXPECT_EQ(path.substr(path.size() - 4), u".gpx");
    EXPECT_EQ(readBytes(pathOf(path)), expectedGpx(sheet).bytes);
    fs::remove(pathOf(path));
}

// Faults: whatever fails, neither a .gpx nor a .partial of the save is left.

TEST_F(SaveToDocuments, WriteThatFailsMidwayLeavesNothing) {
    const SheetFixture sheet = randomSheet(3, 20'000, 2000);
    hooks.writeBudget = 100'000;  // the disk fills during the second write
    apply();
    EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, u"");
    EXPECT_EQ(writes.size(), 2u);
    EXPECT_TRUE(saved().empty());
}

TEST_F(SaveToDocuments, FinalWriteThatFailsLeavesNothing) {
    const SheetFixture sheet = smallSheet();
    hooks.writeBudget = 10;
    apply();
    EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, u"");
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_TRUE(saved().empty());
}

// A row whose point bytes are damaged (a latitude of -468 degrees) is never written: the save
// fails wherever the row stands, also after earlier rows went to the file, and leaves nothing.
TEST_F(SaveToDocuments, RowWithAPointOutOfRangeFailsTheSaveAndLeavesNothing) {
    const RowSource damaged = {1, {"Damaged", {{-150000000, 61000000}, {-150000100, -468871307}}}};
    const RowSource whole = {1, {"Whole", {{-150000000, 61000000}, {-150000100, 61000100}}}};
    struct Case {
        const char* what;
        size_t rowsBefore;  // rows of a large random sheet ahead of the damaged one
        size_t rowsAfter;
        bool flushedFirst;
    };
    const Case cases[] = {
        {"the only row", 0, 0, false},
        {"first of three", 0, 2, false},
        {"last, after rows that already went to the file", 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SheetFixture random = randomSheet(5, 200 * 1000, 2000);
        ASSERT_GE(random.sources.size(), c.rowsBefore);
        std::vector<RowSource> sources(random.sources.begin(),
                                       random.sources.begin() + c.rowsBefore);
        sources.push_back(damaged);
        for (size_t i = 0; i < c.rowsAfter; ++i) sources.push_back(whole);
        const SheetFixture sheet = buildSheet(sources);
        writes.clear();
        EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, u"");
        EXPECT_EQ(!writes.empty(), c.flushedFirst);
        EXPECT_TRUE(saved().empty());
    }
}

TEST_F(SaveToDocuments, FinalNameThatAppearsMeanwhileIsNotReplaced) {
    const SheetFixture sheet = smallSheet();
    // Someone else creates the final name between the existence check and the rename.
    hooks.beforeWrite = [&](uint32_t) { writeBytes(file(STEM + u".gpx"), "someone else's"); };
    apply();
    EXPECT_EQ(saveSheetToDocuments(sheet.rows).path, u"");
    EXPECT_EQ(readBytes(file(STEM + u".gpx")), "someone else's");
    // No other number was tried and the temporary file is gone.
    EXPECT_EQ(saved(), std::set<std::u16string>{STEM + u".gpx"});
}

#ifdef _WIN32
constexpr uint32_t DISK_FULL = ERROR_DISK_FULL;
constexpr uint32_t NAME_EXISTS = ERROR_ALREADY_EXISTS;
#else
constexpr uint32_t DISK_FULL = ENOSPC;
constexpr uint32_t NAME_EXISTS = EEXIST;
#endif

// A failed save says where it stopped and the system's code for why, and leaves nothing.
TEST_F(SaveToDocuments, AFailureCarriesItsStepAndTheSystemsCode) {
    struct Case {
        const char* what;
        std::function<void(SaveToDocuments&)> arrange;
        SheetFixture sheet;
        SaveStep step;
        uint32_t error;
    };
    const RowSource damaged = {1, {"Damaged", {{-150000000, 61000000}, {-150000100, -468871307}}}};
    const Case cases[] = {
        {"the disk fills", [](SaveToDocuments& t) { t.hooks.writeBudget = 10; }, smallSheet(),
         SaveStep::WriteData, DISK_FULL},
        {"the final name appears meanwhile",
         [](SaveToDocuments& t) {
             t.hooks.beforeWrite = [&t](uint32_t) {
                 writeBytes(t.file(STEM + u".gpx"), "someone else's");
             };
         },
         smallSheet(), SaveStep::NameFile, NAME_EXISTS},
        {"a row the writer refuses", [](SaveToDocuments&) {}, buildSheet({damaged}),
         SaveStep::WriteData, 0},
    };
    for (const Case& c : cases) {
        clear();
        hooks = FileHooks{};
        hooks.fixedTime = SAVE_TIME;
        c.arrange(*this);
        apply();
        const SaveOutcome outcome = saveSheetToDocuments(c.sheet.rows);
        EXPECT_EQ(outcome.path, u"") << c.what;
        EXPECT_EQ(outcome.failedStep, c.step) << c.what;
        EXPECT_EQ(outcome.systemError, c.error) << c.what;
        const std::set<std::u16string> left = saved();
        for (const std::u16string& name : left)
            EXPECT_EQ(name.find(u".partial"), std::u16string::npos) << c.what;
    }
}

// The status text names the step and gives the system's words, in each language.
TEST(SaveFailedText, NamesTheStepAndTheSystemsReasonInEachLanguage) {
    const WideString reason = platform::systemErrorText(DISK_FULL);
    ASSERT_FALSE(reason.empty());
    SaveOutcome full;
    full.failedStep = SaveStep::WriteData;
    full.systemError = DISK_FULL;
    EXPECT_EQ(saveFailedText(UiLanguage::English, full),
              u"Could not save the GPX file. Writing the file: " + reason + u".");
    EXPECT_EQ(saveFailedText(UiLanguage::Spanish, full),
              u"No se pudo guardar el GPX. Al escribir el archivo: " + reason + u".");
    EXPECT_EQ(saveFailedText(UiLanguage::French, full),
              u"\u00c9chec de l\u2019enregistrement GPX. \u00c9criture du fichier\u00a0: " +
                  reason + u".");
    // Without a system code there is no reason to add; without a step, the general advice.
    SaveOutcome taken;
    taken.failedStep = SaveStep::AllNamesTaken;
    EXPECT_EQ(saveFailedText(UiLanguage::English, taken),
              u"Could not save the GPX file. Every file name for this second is taken.");
    SaveOutcome start;
    start.failedStep = SaveStep::Start;
    EXPECT_EQ(saveFailedText(UiLanguage::English, start),
              u"Could not save the GPX file. Check Documents access and free space.");
}

TEST_F(SaveToDocuments, OutOfMemoryWhileWritingRemovesTheTemporaryFile) {
    const SheetFixture sheet = randomSheet(4, 10'000, 2000);
    hooks.beforeWrite = [](uint32_t) { throw std::bad_alloc(); };
    apply();
    EXPECT_THROW(saveSheetToDocuments(sheet.rows), std::bad_alloc);
    EXPECT_TRUE(saved().empty());
}

// A Documents folder that is missing, is a file, or refuses new files. Natively HOME points at
// the arrangement; under Wine the shell folder is redirected, which would disturb the other
// test programs of the prefix, so those runs happen in a prefix of their own (CTest sets
// WAYLEDGER_DOCUMENTS_FAULTS there).
TEST(DocumentsFaults, SaveFailsAfterOneAttemptAndLeavesNothing) {
#ifdef _WIN32
    if (testEnv("WAYLEDGER_DOCUMENTS_FAULTS") != "1")
        GTEST_SKIP() << "runs in its own prefix: documents_faults_under_wine";
    using Redirect = ShellFolderRedirect;
#else
    using Redirect = HomeRedirect;
#endif
    struct Case {
        const char* what;
        DocumentsShape shape;
        int creates;  // 0 when the folder cannot even be looked up
    };
    const Case cases[] = {
        {"missing", DocumentsShape::Missing, -1},
        {"a file in its place", DocumentsShape::FileInTheWay, 1},
        {"refuses new files", DocumentsShape::Refusing, 1},
#ifndef _WIN32
        {"no home folder", DocumentsShape::NoHome, 0},
#endif
    };
    const SheetFixture sheet = smallSheet();
    for (const Case& c : cases) {
        Redirect redirect(c.shape);
        int creates = 0;
        FileHooks hooks;
        hooks.fixedTime = SAVE_TIME;
        hooks.beforeCreate = [&](const WideString&) { ++creates; };
        setFileHooks(hooks);
        // The redirection took effect: the lookup fails or gives the arranged folder.
        WideString folder;
        if (platform::documentsFolder(folder)) {
            EXPECT_EQ(pathOf(folder), redirect.documents) << c.what;
        }
        const SaveOutcome outcome = saveSheetToDocuments(sheet.rows);
        EXPECT_EQ(outcome.path, u"") << c.what;
        EXPECT_TRUE(outcome.failedStep == SaveStep::FindDocuments ||
                    outcome.failedStep == SaveStep::MakeFile)
            << c.what;
        EXPECT_NE(outcome.systemError, 0u) << c.what;
        setFileHooks({});
        // A missing folder may fail the lookup itself (Windows) or the create (HOME).
        if (c.creates >= 0) {
            EXPECT_EQ(creates, c.creates) << c.what;
        } else {
            EXPECT_LE(creates, 1) << c.what;
        }
        // Nothing was made anywhere near.
        for (auto& entry : fs::recursive_directory_iterator(redirect.scratch.path)) {
            const std::u16string name = entry.path().filename().u16string();
            EXPECT_NE(name.rfind(u"Wayledger-", 0), 0u) << c.what << ": " << entry.path();
        }
    }
}

}  // namespace
