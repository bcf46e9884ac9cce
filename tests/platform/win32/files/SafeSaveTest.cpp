#include "platform/win32/files/SafeSave.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

using namespace win32;

// A failing step of the sequence leaves the old or the new content under the
// name or in its backup, and the next save puts things right.
TEST(SafeSaveTest, AFailingStepLosesNoContentAndTheNextSaveRecovers)
{
    struct Case {
        int step;
        SafeSaveResult result;
        const char* atName; // what the name holds afterwards ("" for no file)
    } cases[] = {
        {SAFE_SAVE_RESTORE_BACKUP, SAFE_SAVE_DONE, "new"},
        {SAFE_SAVE_DELETE_BACKUP, SAFE_SAVE_RENAME_FAILED, "old"},
        {SAFE_SAVE_KEEP_BACKUP, SAFE_SAVE_RENAME_FAILED, "old"},
        {SAFE_SAVE_WRITE_NEW, SAFE_SAVE_WRITE_FAILED, ""},
        {SAFE_SAVE_FLUSH_NEW, SAFE_SAVE_FLUSH_FAILED, ""},
        {SAFE_SAVE_RENAME_NEW, SAFE_SAVE_RENAME_FAILED, ""},
        {SAFE_SAVE_FLUSH_FOLDER, SAFE_SAVE_DONE, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TempDir dir;
        const std::string name = dir.File("settings.ini");
        ASSERT_EQ(WriteFileSafely(name, "older"), SAFE_SAVE_DONE);
        ASSERT_EQ(WriteFileSafely(name, "old"), SAFE_SAVE_DONE);
        EXPECT_EQ(TempDir::Read(name + ".bak"), "older");

        EXPECT_EQ(WriteFileSafely(name, "new", [&](int step) { return step == c.step; }), c.result);
        EXPECT_EQ(std::filesystem::exists(name) ? TempDir::Read(name) : "", c.atName);
        // The old content is kept: under the name or as the backup.
        EXPECT_TRUE(TempDir::Read(name) == "old" || TempDir::Read(name + ".bak") == "old" ||
                    TempDir::Read(name) == "new");

        RestoreInterruptedSave(name);
        ASSERT_EQ(WriteFileSafely(name, "newest"), SAFE_SAVE_DONE);
        EXPECT_EQ(TempDir::Read(name), "newest");
        EXPECT_FALSE(std::filesystem::exists(name + ".new"));
    }
}

} // namespace CZ_TEST_FILE
