// The background save on real controls: the Save button, the status box and the sheet list
// of a test window, saving into the Documents folder of the private prefix.
#include <gtest/gtest.h>

#include "gpx/save_to_documents.h"
#include <windows.h>

#include <memory>
#include <system_error>

#include "ui/save_job_win32.h"
#include "ui/save_job_testing_win32.h"
#include "platform/platform.h"
#include "platform/platform_testing.h"
#include "platform/win32/win_text.h"
#include "sheet/mileage_sheet.h"
#include "ui/sheet_controls_win32.h"
#include "ui/sheet_list_win32.h"
#include "sheet/sheet_row_text.h"
#include "ui/main_window_win32.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/sheet_window_win32.h"

namespace {

using platform::testing::FileHooks;
using platform::testing::setFileHooks;

const WideString STARTED_ENGLISH = u"Saving tracks\u2026";
const WideString FAILED_ENGLISH =
    u"Could not save the GPX file. Check Documents access and free space.";

int threadsStarted = 0;
void (*const realStarter)(SaveJob*) = startSaveThread;
void countingStarter(SaveJob* job) {
    ++threadsStarted;
    realStarter(job);
}
void failingStarter(SaveJob*) {
    ++threadsStarted;
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// Runs the message loop as the program's does, handing WM_APP_SAVE_DONE to onSaveDone as the
// main window procedure does, until the save has reported back. A timeout of 0 handles only
// what is queued already.
bool pumpUntilSaveDone(MainWindow& w, ULONGLONG timeoutMs = 300000) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_APP_SAVE_DONE && message.hwnd == w.window) {
                onSaveDone(w, message.lParam);
                return true;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } while (timeoutMs > 0 && GetTickCount64() < deadline &&
             MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT) != WAIT_FAILED);
    return false;
}

bool saveDoneQueued(MainWindow& w) {
    MSG message;
    return PeekMessageW(&message, w.window, WM_APP_SAVE_DONE, WM_APP_SAVE_DONE, PM_NOREMOVE) !=
           FALSE;
}

// The clock stands at a moment of these tests' own, so that their files are told apart from
// those other test programs save into the same Documents folder meanwhile.
constexpr platform::LocalTime JOB_TIME = {2031, 5, 6, 7, 8, 9};
const std::u16string JOB_STEM = u"Wayledger-20310506-070809";

struct SaveJobTest : ::testing::Test {
    SheetWindow window;
    MainWindow& w = window.state;
    SheetFixture sheet;
    WideString documents;
    FileHooks hooks;

    void SetUp() override {
        threadsStarted = 0;
        startSaveThread = countingStarter;
        ASSERT_TRUE(platform::documentsFolder(documents));
        clear();
        hooks.fixedTime = JOB_TIME;
        setFileHooks(hooks);
    }
    void TearDown() override {
        startSaveThread = realStarter;
        setFileHooks({});
        clear();
    }
    void clear() {
        for (const auto& name : newFiles()) fs::remove(pathOf(documents) / name);
    }
    // Puts rows in the sheet and its list as "Add section" would.
    void fill(SheetFixture fixture) {
        sheet = std::move(fixture);
        for (const SheetEntry& row : sheet.rows) {
            w.sheet.push_back(row);
            SendMessageW(w.sheetPanel.list, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(winText(sheetRowText(row))));
        }
        refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
        ASSERT_TRUE(isEnabled(w.sheetPanel.saveButton));
    }
    // The files of this test's stem: whatever its saves left.
    std::set<std::u16string> newFiles() { return namesStartingWith(pathOf(documents), JOB_STEM); }
};

TEST_F(SaveJobTest, EmptySheetDoesNothing) {
    setWindowText(w.status.edit, u"as it was");
    startSaveJob(w);
    EXPECT_FALSE(w.saving);
    EXPECT_EQ(threadsStarted, 0);
    EXPECT_EQ(windowText(w.status.edit), u"as it was");
    EXPECT_FALSE(saveDoneQueued(w));
}

TEST_F(SaveJobTest, SavesTheSnapshotWhileRowsAreRemoved) {
    // A large sheet: over a million points.
    fill(randomSheet(17, 1'050'000, 6536));
    const std::string expected = expectedGpx(sheet).bytes;

    startSaveJob(w);
    EXPECT_TRUE(w.saving);
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));
    EXPECT_EQ(windowText(w.status.edit), STARTED_ENGLISH);
    EXPECT_EQ(threadsStarted, 1);

    // A second click while saving does nothing, even if it reaches the job.
    startSaveJob(w);
    EXPECT_EQ(threadsStarted, 1);
    EXPECT_EQ(windowText(w.status.edit), STARTED_ENGLISH);

    // The user removes every row meanwhile; the interface stays usable.
    while (!w.sheet.empty()) {
        SendMessageW(w.sheetPanel.list, LB_SETCURSEL, 0, 0);
        removeSelectedRow(w.sheetPanel, w.sheet, w.saving);
    }
    EXPECT_TRUE(listRows(w.sheetPanel.list).empty());
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));

    ASSERT_TRUE(pumpUntilSaveDone(w));
    EXPECT_FALSE(w.saving);
    const WideString path = windowText(w.status.edit);
    // The status shows the full path alone.
    EXPECT_EQ(path, documents + u"\\" + JOB_STEM + u".gpx");
    EXPECT_TRUE(readBytes(pathOf(path)) == expected) << "the file holds the sheet as it was";
    EXPECT_EQ(newFiles(), std::set<std::u16string>{pathOf(path).filename().u16string()});
    // The sheet is empty now, so Save stays disabled.
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));
}

TEST_F(SaveJobTest, ThreadThatCannotBeCreatedShowsTheFailureAtOnce) {
    fill(buildSheet({{0, {"Main St", {{-86000000, 32000000}, {-86000100, 32000100}}}}}));
    startSaveThread = failingStarter;
    startSaveJob(w);
    EXPECT_EQ(threadsStarted, 1);
    // The failure is already queued: no thread has to run for it.
    EXPECT_TRUE(saveDoneQueued(w));
    ASSERT_TRUE(pumpUntilSaveDone(w, 0));
    EXPECT_FALSE(w.saving);
    EXPECT_EQ(windowText(w.status.edit), FAILED_ENGLISH);
    EXPECT_TRUE(isEnabled(w.sheetPanel.saveButton));
    EXPECT_TRUE(newFiles().empty());
}

TEST_F(SaveJobTest, FailedSaveShowsTheTextAndEnablesSaveAgain) {
    fill(randomSheet(18, 20'000, 2000));
    hooks.writeBudget = 1000;  // the disk is full
    setFileHooks(hooks);
    startSaveJob(w);
    ASSERT_TRUE(pumpUntilSaveDone(w));
    // The step and the system's words for a full disk.
    const WideString reason = platform::systemErrorText(ERROR_DISK_FULL);
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(windowText(w.status.edit),
              u"Could not save the GPX file. Writing the file: " + reason + u".");
    EXPECT_TRUE(isEnabled(w.sheetPanel.saveButton));
    EXPECT_FALSE(w.saving);
    EXPECT_TRUE(newFiles().empty()) << "neither a .gpx nor a .partial is left";
}

TEST_F(SaveJobTest, TextsInTheInterfaceLanguage) {
    struct Case {
        int32_t language;
        const char16_t* started;
        const char16_t* failed;
    };
    const Case cases[] = {
        {0, u"Saving tracks\u2026",
         u"Could not save the GPX file. Check Documents access and free space."},
        {1, u"Guardando trazados\u2026",
         u"No se pudo guardar el GPX. Comprueba el espacio y el acceso a Documentos."},
        {2, u"Enregistrement des trac\u00e9s\u2026",
         u"\u00c9chec de l\u2019enregistrement GPX. V\u00e9rifiez l\u2019espace et "
         u"l\u2019acc\u00e8s "
         u"\u00e0 Documents."},
        {7, u"Saving tracks\u2026",
         u"Could not save the GPX file. Check Documents access and free space."},
    };
    fill(buildSheet({{0, {"Main St", {{-86000000, 32000000}, {-86000100, 32000100}}}}}));
    startSaveThread = failingStarter;
    for (const Case& c : cases) {
        window.look.language = static_cast<UiLanguage>(c.language);
        startSaveJob(w);
        EXPECT_EQ(windowText(w.status.edit), c.started) << c.language;
        ASSERT_TRUE(pumpUntilSaveDone(w));
        EXPECT_EQ(windowText(w.status.edit), c.failed) << c.language;
    }
}

TEST_F(SaveJobTest, ExitRequestedWhileSavingEndsWhenTheSaveHasReported) {
    fill(buildSheet({{3, {"Main St", {{-92000000, 34000000}, {-92000100, 34000100}}}}}));
    startSaveJob(w);
    w.exitAfterSave = true;
    ASSERT_TRUE(pumpUntilSaveDone(w));
    EXPECT_FALSE(IsWindow(window.window));
    ASSERT_EQ(newFiles().size(), 1u);
    for (const auto& name : newFiles()) EXPECT_EQ(name.find(u".partial"), std::u16string::npos);
}

TEST_F(SaveJobTest, TheThreadPostsTheOutcomeInAHeapRecord) {
    fill(buildSheet({{3, {"Main St", {{-92000000, 34000000}, {-92000100, 34000100}}}}}));
    // Run on this thread, so the message is the only trace it leaves.
    runSaveJob(new SaveJob{w.sheet, w.window});
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, w.window, WM_APP_SAVE_DONE, WM_APP_SAVE_DONE, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
    std::unique_ptr<SaveOutcome> outcome(reinterpret_cast<SaveOutcome*>(message.lParam));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->failedStep, SaveStep::None);
    EXPECT_EQ(newFiles(), std::set<std::u16string>{pathOf(outcome->path).filename().u16string()});
    EXPECT_EQ(readBytes(pathOf(outcome->path)), expectedGpx(sheet).bytes);
}

}  // namespace
