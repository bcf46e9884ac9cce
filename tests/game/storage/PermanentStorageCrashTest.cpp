#include "game/storage/PermanentStorage.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

namespace {

// One commit writes the number n into several places at once, so that a store
// mixed from two commits shows.
void WriteCommit(int n)
{
    std::string text = std::to_string(n);
    PermanentStorage::SetGlobalInt("Commit", n);
    PermanentStorage::SetGlobalString("Label", "commit " + text);
    PermanentStorage::SetLocalInt("Commit", n);
    ObjectSmartPointer<XmlElement> tree(new XmlElement("State"));
    tree->SetAttribute("commit", text);
    PermanentStorage::SetLocalXml("State", tree);
    PermanentStorage::SetLocalFloat("Half", n / 2.0f);
}

// The commit the store holds; every place must agree.
int ReadCommit()
{
    int n = PermanentStorage::GetGlobalInt("Commit");
    std::string text = std::to_string(n);
    EXPECT_EQ(PermanentStorage::GetGlobalString("Label"), "commit " + text);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Commit"), n);
    EXPECT_EQ(PermanentStorage::GetLocalXml("State")->GetStringAttribute("commit"), text);
    EXPECT_EQ(PermanentStorage::GetLocalFloat("Half"), n / 2.0f);
    return n;
}

const int READY = -1;

void Report(int reportFd, int n)
{
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
        _exit(3);
}

// Loads the store and commits forever, telling the parent each commit it
// finished. The first commit of a forked child runs slowly (its memory is
// copied as it is touched), so the parent starts its clock after it.
[[noreturn]] void CommitUntilKilled(int reportFd)
{
    PermanentStorage::Unload();
    PermanentStorage::Load();
    int n = PermanentStorage::GetGlobalInt("Commit");
    for (bool first = true;; first = false) {
        WriteCommit(++n);
        PermanentStorage::Commit();
        Report(reportFd, n);
        if (first)
            Report(reportFd, READY);
    }
}

class PermanentStorageCrashTest : public StoreTest {};

} // namespace

TEST_F(PermanentStorageCrashTest, StoreKilledDuringCommitsHoldsTheLastOrThePreviousCommit)
{
    LoadStore("<Storage><Globals/><Player name=\"Ann\"/><ActivePlayer name=\"Ann\"/></Storage>");
    WriteCommit(0);
    PermanentStorage::Commit();
    PermanentStorage::Unload();

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 5000);
    int held = 0;
    int interrupted = 0;
    const int kills = 250;
    for (int kill = 0; kill < kills; ++kill) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            CommitUntilKilled(report[1]);
        }
        close(report[1]);
        int finished = held;
        for (int n = 0; n != READY;) {
            ASSERT_EQ(read(report[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the child ended early";
            if (n != READY)
                finished = n;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

        int n = 0;
        while (read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            finished = n;
        close(report[0]);

        if (!std::filesystem::exists(StoreFile()))
            ++interrupted;
        PermanentStorage::Load();
        int now = ReadCommit();
        PermanentStorage::Unload();
        // The commit it finished last, or the one it was writing when killed.
        ASSERT_TRUE(now == finished || now == finished + 1)
            << "kill " << kill << ": the store holds commit " << now << ", the child had finished " << finished;
        held = now;
    }
    // The kills did land inside saves, where the store file is briefly missing.
    EXPECT_GT(interrupted, 0);
}
