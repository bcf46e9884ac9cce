#include "game/storage/store/PermanentStorage.h"

#include "../StoreTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace CZ_TEST_FILE {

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

void Report(int reportFd, int n)
{
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
        _exit(3);
}

// Arms a timer that kills this process with SIGKILL after the delay. The kill
// comes from the kernel wherever the process then is, so a busy machine that
// keeps the parent waiting for the processor does not hold it back.
void KillSelfAfter(long delayNanoseconds)
{
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    itimerspec when{};
    when.it_value.tv_sec = delayNanoseconds / 1000000000;
    when.it_value.tv_nsec = delayNanoseconds % 1000000000;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 || timer_settime(timer, 0, &when, nullptr) != 0)
        _exit(4);
}

// Runs the step again and again, telling the parent the number each finished
// run answered, until its timer kills it. The first run of a forked child is
// slow (its memory is copied as it is touched), so the clock starts after it.
template <class Step>
[[noreturn]] void RepeatUntilKilled(int reportFd, long delayNanoseconds, Step step)
{
    for (bool first = true;; first = false) {
        Report(reportFd, step());
        if (first)
            KillSelfAfter(delayNanoseconds);
    }
}

// Forks a child that repeats the step until it is killed after the delay, and
// waits for it to go. finished: the number the child reported last, left as it
// was when the child reported none.
template <class Step>
void RunUntilKilled(long delayNanoseconds, int& finished, Step step)
{
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        RepeatUntilKilled(report[1], delayNanoseconds, step);
    }
    close(report[1]);
    // Until the child is gone and the pipe with it.
    int n = 0;
    while (read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        finished = n;
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
}

// A memory-backed folder where the system has one. The kills stand for a crash
// of the program, not a power cut: the disk flushes of each save buy nothing
// here, and on a disk that other work keeps busy they would set the pace.
std::string MemoryFolder() { return access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : ""; }

class PermanentStorageCrashTest : public StoreTest {
protected:
    PermanentStorageCrashTest() : StoreTest(MemoryFolder()) {}
};

} // namespace

TEST_F(PermanentStorageCrashTest, StoreKilledDuringCommitsHoldsTheLastOrThePreviousCommit)
{
    LoadStore("<Storage><Globals/><Player name=\"Ann\"/><ActivePlayer name=\"Ann\"/></Storage>");
    WriteCommit(0);
    PermanentStorage::Commit();

    std::mt19937 random(20240611);
    // Some commits take a millisecond; a kill may come within a few of them.
    std::uniform_int_distribution<long> delayNanoseconds(1, 4000000);
    int held = 0;
    int interrupted = 0;
    const int kills = 200;
    for (int kill = 0; kill < kills; ++kill) {
        // Commits from the store it inherited loaded.
        int finished = held;
        RunUntilKilled(delayNanoseconds(random), finished, [n = held]() mutable {
            WriteCommit(++n);
            PermanentStorage::Commit();
            return n;
        });
        if (HasFatalFailure())
            return;

        // The store file is there after every kill, whole: a save replaces it
        // in one step, so there is no moment without it.
        ASSERT_TRUE(std::filesystem::exists(StoreFile())) << "kill " << kill << " left no store file";
        // A new content still on its way in: the kill landed inside a save.
        if (std::filesystem::exists(StoreFile() + ".new"))
            ++interrupted;
        // What a restart finds; the next child starts from it.
        PermanentStorage::Unload();
        PermanentStorage::Load();
        int now = ReadCommit();
        // The commit it finished last, or the one it was writing when killed.
        ASSERT_TRUE(now == finished || now == finished + 1)
            << "kill " << kill << ": the store holds commit " << now << ", the child had finished " << finished;
        held = now;
    }
    // The kills did land inside saves, after the new content was begun.
    EXPECT_GT(interrupted, 0);
}

// A first start killed while it copies the default store: the next start finds
// no store file or a whole copy, never a short one it could not read.
TEST_F(PermanentStorageCrashTest, FirstStartKilledDuringTheDefaultCopyLeavesNoShortStore)
{
    // Large enough that a kill often lands inside the copy.
    std::string defaultText = "<Storage><Globals>";
    for (int i = 0; i < 5000; ++i)
        defaultText +=
            "<Variable name=\"v" + std::to_string(i) + "\" type=\"int\" value=\"" + std::to_string(i) + "\"/>";
    defaultText += "</Globals></Storage>";
    const std::string defaultFile = dir.File("StorageDefault.xml");
    TempDir::Write(defaultFile, defaultText);

    std::mt19937 random(20240612);
    std::uniform_int_distribution<long> delayNanoseconds(1, 2000000);
    int cutShort = 0;
    const int kills = 40;
    for (int kill = 0; kill < kills; ++kill) {
        // Every run is a first start.
        int finished = 0;
        RunUntilKilled(delayNanoseconds(random), finished, [&, n = 0]() mutable {
            std::filesystem::remove(StoreFile());
            PermanentStorage::PrepareFile(defaultFile);
            return ++n;
        });
        if (HasFatalFailure())
            return;

        if (!std::filesystem::exists(StoreFile()))
            ++cutShort;
        else
            ASSERT_EQ(StoreText().size(), defaultText.size()) << "kill " << kill << " left a short store file";
        PermanentStorage::PrepareFile(defaultFile);
        ASSERT_EQ(StoreText(), defaultText) << "kill " << kill;
    }
    // The kills did land inside copies.
    EXPECT_GT(cutShort, 0);

    PermanentStorage::Load();
    EXPECT_EQ(PermanentStorage::GetGlobalInt("v4999"), 4999);
}

} // namespace CZ_TEST_FILE
