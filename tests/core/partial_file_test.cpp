#include <gtest/gtest.h>

#include <vector>

#include "gpx/partial_file.h"
#include "platform/platform.h"
#include "platform/platform_testing.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::testing::FileHooks;
using platform::testing::setFileHooks;

struct PartialFileTest : ::testing::Test {
    ScratchFolder scratch;
    fs::path temporary = scratch.path / "Wayledger-test.gpx.partial";
    fs::path final = scratch.path / "Wayledger-test.gpx";
    std::vector<uint32_t> writes;

    void TearDown() override { setFileHooks({}); }
    void open(PartialFile& file) {
        platform::CreateOutcome outcome;
        file.handle = platform::createNewFile(temporary.u16string(), outcome);
        ASSERT_EQ(outcome, platform::CreateOutcome::Created);
        ASSERT_NE(file.handle, platform::INVALID_FILE);
    }
    void recordWrites(int64_t budget = -1) {
        FileHooks hooks;
        hooks.beforeWrite = [this](uint32_t count) { writes.push_back(count); };
        hooks.writeBudget = budget;
        setFileHooks(std::move(hooks));
    }
};

TEST_F(PartialFileTest, StartsWithoutAFile) {
    const PartialFile file;
    EXPECT_EQ(file.handle, platform::INVALID_FILE);
    EXPECT_FALSE(file.committed);
    EXPECT_TRUE(file.pending.empty());
}

TEST_F(PartialFileTest, UncommittedFileIsRemovedOnDestruction) {
    {
        PartialFile file;
        open(file);
        file.pending = "half a document";
        ASSERT_TRUE(file.flushPending());
        EXPECT_TRUE(fs::exists(temporary));
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(final));
}

TEST_F(PartialFileTest, CommitWritesTheRestAndRenamesTheOpenFile) {
    recordWrites();
    {
        PartialFile file;
        open(file);
        file.pending = "first ";
        ASSERT_TRUE(file.flushPending());
        EXPECT_TRUE(file.pending.empty());
        file.pending = "and last";
        ASSERT_TRUE(file.commit(final.u16string()));
        EXPECT_TRUE(file.committed);
        EXPECT_TRUE(file.pending.empty());
        // Renamed while still open.
        EXPECT_TRUE(fs::exists(final));
        EXPECT_FALSE(fs::exists(temporary));
    }
    EXPECT_EQ(readBytes(final), "first and last");
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(writes, (std::vector<uint32_t>{6, 8}));
}

TEST_F(PartialFileTest, EmptyPendingStillMakesOneWriteOfZeroBytes) {
    recordWrites();
    PartialFile file;
    open(file);
    EXPECT_TRUE(file.flushPending());
    EXPECT_EQ(writes, std::vector<uint32_t>{0});
}

TEST_F(PartialFileTest, ShortWriteFailsAndKeepsPending) {
    recordWrites(5);
    {
        PartialFile file;
        open(file);
        file.pending = "more than five";
        EXPECT_FALSE(file.flushPending());
        EXPECT_EQ(file.pending, "more than five");
        // Not retried: the commit's own flush fails the same way, and nothing is renamed.
        EXPECT_FALSE(file.commit(final.u16string()));
        EXPECT_FALSE(file.committed);
    }
    EXPECT_EQ(writes.size(), 2u);
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(final));
}

TEST_F(PartialFileTest, NoFileMeansNoWrite) {
    recordWrites();
    PartialFile file;
    file.pending = "x";
    EXPECT_FALSE(file.flushPending());
    EXPECT_TRUE(writes.empty());
}

TEST_F(PartialFileTest, CommitNeverReplacesAnExistingFile) {
    writeBytes(final, "someone else's");
    {
        PartialFile file;
        open(file);
        file.pending = "ours";
        EXPECT_FALSE(file.commit(final.u16string()));
        EXPECT_FALSE(file.committed);
    }
    EXPECT_EQ(readBytes(final), "someone else's");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(PartialFileTest, CreateNeverOpensAnExistingFile) {
    writeBytes(temporary, "leftover");
    platform::CreateOutcome outcome;
    EXPECT_EQ(platform::createNewFile(temporary.u16string(), outcome), platform::INVALID_FILE);
    EXPECT_EQ(outcome, platform::CreateOutcome::AlreadyExists);
    EXPECT_EQ(readBytes(temporary), "leftover");
}

TEST_F(PartialFileTest, FileIsRemovedWhenAnExceptionPasses) {
    try {
        PartialFile file;
        open(file);
        file.pending = "interrupted";
        ASSERT_TRUE(file.flushPending());
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace
