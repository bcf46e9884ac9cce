#include "platform/win32/files/SafeSave.h"
#include "support/ChildGroups.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace CZ_TEST_FILE {

using namespace win32;

// A failing step of the sequence leaves the old content under the name, or
// the new one when the failing step was not needed; nothing half-done is left
// beside it, and the next save puts things right.
TEST(SafeSaveTest, AFailingStepLosesNoContentAndTheNextSaveRecovers)
{
    struct Case {
        int step;
        SafeSaveResult result;
        const char* atName; // what the name holds afterwards
    } cases[] = {
        {SAFE_SAVE_RESTORE_BACKUP, SAFE_SAVE_DONE, "new"},    {SAFE_SAVE_DELETE_BACKUP, SAFE_SAVE_DONE, "new"},
        {SAFE_SAVE_KEEP_BACKUP, SAFE_SAVE_DONE, "new"},       {SAFE_SAVE_WRITE_NEW, SAFE_SAVE_WRITE_FAILED, "old"},
        {SAFE_SAVE_FLUSH_NEW, SAFE_SAVE_FLUSH_FAILED, "old"}, {SAFE_SAVE_RENAME_NEW, SAFE_SAVE_RENAME_FAILED, "old"},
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
        // The name is never missing, even after a failure.
        ASSERT_TRUE(std::filesystem::exists(name));
        EXPECT_EQ(TempDir::Read(name), c.atName);
        EXPECT_FALSE(std::filesystem::exists(name + ".new"));
        // Where the new content did not take the name, the old one is also the backup.
        if (c.result != SAFE_SAVE_DONE) {
            EXPECT_EQ(TempDir::Read(name + ".bak"), "old");
        }

        RestoreInterruptedSave(name);
        ASSERT_EQ(WriteFileSafely(name, "newest"), SAFE_SAVE_DONE);
        EXPECT_EQ(TempDir::Read(name), "newest");
        EXPECT_FALSE(std::filesystem::exists(name + ".new"));
    }
}

// Processes saving one file at once (two programs started together, one per
// screen): the saves run one after the other, so each goes through, and the
// file is always one whole content, with nothing left beside it.
TEST(SafeSaveTest, SavesOfOneFileByProcessesAtOnceRunInTurn)
{
    constexpr int ROUNDS = 10;
    constexpr int PROCESSES = 3;
    constexpr int SAVES = 10;
    // Large enough that writing it takes a while.
    constexpr std::size_t CONTENT_BYTES = 64 * 1024;
    // What a process saves: its number throughout.
    auto content = [](int process) { return std::string(CONTENT_BYTES, char('a' + process)); };
    TempDir dir(access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "");
    const std::string name = dir.File("Storage.xml");
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int gate[2];
        ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
        ChildGroups children;
        pid_t processes[PROCESSES];
        for (int process = 0; process < PROCESSES; ++process) {
            processes[process] = fork();
            ASSERT_GE(processes[process], 0);
            if (processes[process] == 0) {
                ChildGroups::LeadOwnGroupInChild();
                close(gate[1]);
                char none;
                while (read(gate[0], &none, 1) < 0 && errno == EINTR) {
                }
                // The exit code is the number of saves that failed.
                int failed = 0;
                for (int save = 0; save < SAVES; ++save)
                    failed += WriteFileSafely(name, content(process)) != SAFE_SAVE_DONE;
                _exit(failed);
            }
            children.Adopt(processes[process]);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t process : processes) {
            int status = 0;
            ASSERT_EQ(waitpid(process, &status, 0), process);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of " << SAVES << " failed";
        }

        std::string saved = TempDir::Read(name);
        EXPECT_TRUE(saved.size() == CONTENT_BYTES && saved == content(saved[0] - 'a')) << saved.size();
        EXPECT_FALSE(std::filesystem::exists(name + ".new"));
        if (HasFailure())
            return;
    }
}

} // namespace CZ_TEST_FILE
