// The temporary file is held exclusively: no other process or thread can open it while the
// document is written, under either of its names.
#include <gtest/gtest.h>
#include <windows.h>

#include "gpx/partial_file.h"
#include "platform/win32/scope_objects.h"
#include "tests/support/scratch_folder.h"

namespace {

DWORD openError(const fs::path& file) {
    const OwnedHandle other(CreateFileW(file.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return other ? ERROR_SUCCESS : GetLastError();
}

TEST(PartialFileSharing, NobodyElseOpensTheFileWhileItIsHeld) {
    ScratchFolder scratch;
    const fs::path temporary = scratch.path / "Wayledger-test.gpx.partial";
    const fs::path final = scratch.path / "Wayledger-test.gpx";
    {
        PartialFile file;
        platform::CreateOutcome outcome;
        file.handle = platform::createNewFile(temporary.u16string(), outcome);
        ASSERT_EQ(outcome, platform::CreateOutcome::Created);
        EXPECT_EQ(openError(temporary), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        file.pending = "<gpx/>\n";
        ASSERT_TRUE(file.commit(final.u16string()));
        EXPECT_EQ(openError(final), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(GetFileAttributesW(temporary.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(openError(final), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(readBytes(final), "<gpx/>\n");
}

}  // namespace
