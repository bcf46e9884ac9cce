// Programs started together, one per screen (as xscreensaver starts them), over
// one home share one store: a first start's copy of the default store, the
// reads and the saves of each go through the same names beside the store file.
#include "game/storage/store/PermanentStorage.h"

#include "../StoreTestSupport.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "support/ChildGroups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace CZ_TEST_FILE {

namespace {

// A race shows in some rounds only.
constexpr int ROUNDS = 20;
constexpr int PROGRAMS = 3;
constexpr int COMMITS = 8;
// The commits of a program are numbered from its number times this.
constexpr int PROGRAM_STEP = 1000;
// A store of some size, so that writing it takes a while.
constexpr int PADDING_BYTES = 64 * 1024;

// A program's run: the first start's steps, then saves as a game makes them.
// Its exit code is 0 when all went through; a failed step ends it with the
// program's own failure report (exit code 1).
[[noreturn]] void RunProgram(int gate, const std::string& defaultFile, int program)
{
    char none;
    while (read(gate, &none, 1) < 0 && errno == EINTR) {
    }
    close(gate);
    PermanentStorage::Unload();
    PermanentStorage::PrepareFile(defaultFile);
    PermanentStorage::Load();
    const std::string padding(PADDING_BYTES, 'x');
    for (int commit = 1; commit <= COMMITS; ++commit) {
        int n = program * PROGRAM_STEP + commit;
        PermanentStorage::SetGlobalInt("Commit", n);
        PermanentStorage::SetGlobalString("Label", "commit " + std::to_string(n) + padding);
        PermanentStorage::Commit();
    }
    _exit(0);
}

// A memory-backed folder where the system has one: the flushes of each save
// would set the pace on a disk that other work keeps busy.
std::string MemoryFolder() { return access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : ""; }

class PermanentStorageSharedTest : public StoreTest {
protected:
    PermanentStorageSharedTest() : StoreTest(MemoryFolder()) {}

    // The failure's text when the store file is not one whole store.
    std::string ReadFailure()
    {
        try {
            AssertionThrowScope scope;
            ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(StoreFile()));
            if (document->GetRootElement()->NameRef() != "Storage")
                return "the root is not <Storage>";
        } catch (const AssertionFailedException& exception) {
            return exception.GetText();
        }
        return "";
    }
};

} // namespace

// Each round is a first start of several programs at one moment in a fresh
// data folder: each copies the default store where there is none, loads it and
// saves again and again. None fails, and afterwards the store file is one whole
// store, the last save of one of them, with nothing left beside it.
TEST_F(PermanentStorageSharedTest, ProgramsStartedTogetherCopyLoadAndSaveOneStoreInTurn)
{
    const std::string defaultFile = dir.File("StorageDefault.xml");
    // As large as a save, so that copying it takes as long.
    TempDir::Write(defaultFile, "<Storage><Globals><Variable name=\"Label\" type=\"string\" value=\"" +
                                    std::string(PADDING_BYTES, 'x') +
                                    "\"/></Globals><Player name=\"Ann\"/><ActivePlayer name=\"Ann\"/></Storage>");
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const char* suffix : {"", ".bak", ".new"})
            std::filesystem::remove(StoreFile() + suffix);

        int gate[2];
        ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
        ChildGroups children;
        pid_t programs[PROGRAMS];
        for (int program = 0; program < PROGRAMS; ++program) {
            programs[program] = fork();
            ASSERT_GE(programs[program], 0);
            if (programs[program] == 0) {
                ChildGroups::LeadOwnGroupInChild();
                close(gate[1]);
                RunProgram(gate[0], defaultFile, program + 1);
            }
            children.Adopt(programs[program]);
        }
        close(gate[0]);
        // All go at once.
        close(gate[1]);
        for (pid_t program : programs) {
            int status = 0;
            ASSERT_EQ(waitpid(program, &status, 0), program);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program ended with status " << status;
        }

        EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".new"));
        ASSERT_EQ(ReadFailure(), "");
        PermanentStorage::Unload();
        PermanentStorage::Load();
        int last = PermanentStorage::GetGlobalInt("Commit");
        EXPECT_EQ(last % PROGRAM_STEP, COMMITS) << last;
        EXPECT_EQ(PermanentStorage::GetGlobalString("Label"),
                  "commit " + std::to_string(last) + std::string(PADDING_BYTES, 'x'));
        if (HasFailure())
            return;
    }
}

} // namespace CZ_TEST_FILE
