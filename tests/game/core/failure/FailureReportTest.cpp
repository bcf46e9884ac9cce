#include "game/core/failure/Assert.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/failure/FatalFailure.h"
#include "game/core/containers/CriticalSectionLock.h"
#include "game/core/files/DataFolder.h"
#include "game/core/failure/MessageBoxes.h"
#include "support/Cp1251.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

class FailureReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The child must share the parent's temporary data folder.
        ::testing::FLAGS_gtest_death_test_style = "fast";
        SetDataFolderPath(dir.Folder());
    }
    void TearDown() override { SetDataFolderPath(""); }
    std::string LogText() const { return TempDir::Read(dir.File("log.htm")); }

    TempDir dir;
};

void FailingCheck(int size) { ASSERT(size > 0); }

struct ReportsInDestructor {
    ~ReportsInDestructor() noexcept(false) { ASSERT(1 == 2); }
};

} // namespace

// The build records a source's whole path, folders of the machine that built
// the program included: a report names the file alone.
TEST(FailureText, ComposedFromTitleTextSourceFileAndLine)
{
    struct Case {
        const char* file;
        const char* source;
    } cases[] = {
        {"/home/builder/corvale-zintra/src/game/app/frame/Window.cpp", "Window.cpp"},
        {"src/game/core/Thing.h", "Thing.h"},
        {"C:\\work\\src\\Thing.h", "Thing.h"},
        {"Thing.h", "Thing.h"},
        {nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeFailureText(FailureReport{"Assertion failed", "size > 0", c.file, 88}),
                  "Assertion failed: size > 0\n\n" + std::string(c.source) + ", line 88")
            << (c.file ? c.file : "no file");
}

TEST_F(FailureReportTest, FailedCheckLogsShowsAndExitsWithOne)
{
    EXPECT_EXIT(
        {
            FailingCheck(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "Assertion failed\nAssertion failed: size > 0\n\nFailureReportTest\\.cpp, line [0-9]+\n");
    // The child wrote the log before it ended; the source is named without
    // the folders this test was built in.
    std::string log = LogText();
    EXPECT_NE(log.find("ERROR : </B></Font>"), std::string::npos) << log;
    EXPECT_NE(log.find("Assertion failed: size &gt; 0\n\nFailureReportTest.cpp, line "), std::string::npos) << log;
}

TEST_F(FailureReportTest, ErrorReportCarriesCallersMessage)
{
    EXPECT_EXIT(REPORT_ERROR("Int variable " + std::string("Money") + " does not exist"), ::testing::ExitedWithCode(1),
                "^Error\nError: Int variable Money does not exist\n\n");
}

// A text made for the game on Windows comes in code page 1251 bytes: the box
// (here its stand-in on standard error) and the log both get UTF-8.
TEST_F(FailureReportTest, AMessageInTheLegacyCodePageIsShownAndLoggedInUtf8)
{
    EXPECT_EXIT(REPORT_ERROR("No level " + Cp1251("Риф") + " in caf\xC3\xA9.xml"), ::testing::ExitedWithCode(1),
                "^Error\nError: No level Риф in café.xml\n\n");
    EXPECT_NE(LogText().find("Error: No level Риф in café.xml"), std::string::npos) << LogText();
}

TEST_F(FailureReportTest, ExitSkipsDestructorsAndExitHandlers)
{
    static std::string marker;
    marker = dir.File("exit-handler-ran");
    EXPECT_EXIT(
        {
            std::atexit([] { TempDir::Write(marker, "ran"); });
            FailingCheck(-1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(TempDir::Read(marker).empty());
}

TEST_F(FailureReportTest, InsideNestedScopesFailureIsLoggedOnceAndThrownOnce)
{
    int caught = 0;
    {
        AssertionThrowScope outer;
        try {
            AssertionThrowScope inner;
            FailingCheck(0);
            FAIL() << "the check did not throw";
        } catch (const AssertionFailedException& e) {
            ++caught;
            EXPECT_EQ(e.GetText().rfind("Assertion failed: size > 0\n\n", 0), 0u);
        }
        EXPECT_EQ(assertionThrowCount(), 1);
    }
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(assertionThrowCount(), 0);
    EXPECT_EQ(CountOf(LogText(), "ERROR : "), 1);

    // With both scopes gone, failures end the program again.
    EXPECT_EXIT(FailingCheck(0), ::testing::ExitedWithCode(1), "");
}

// A failure thrown in a marked section that no handler takes ends the program
// as a failure outside a section does, once the program's entry asks for it:
// logged, said on standard error with its reason and exit code 1, never an
// abort.
TEST_F(FailureReportTest, AFailureNoHandlerTakesEndsWithItsReasonAndExitCode1)
{
    struct Road {
        const char* what;
        void (*run)();
    };
    const Road roads[] = {
        {"passed on past the last section",
         [] {
             try {
                 AssertionThrowScope scope;
                 FailingCheck(0);
             } catch (const AssertionFailedException& failure) {
                 PassOnFailure(failure);
             }
         }},
        {"thrown on a thread of its own",
         [] {
             std::thread([] {
                 AssertionThrowScope scope;
                 FailingCheck(0);
             }).join();
         }},
        {"thrown through a function that lets nothing out",
         [] {
             AssertionThrowScope scope;
             []() noexcept { FailingCheck(0); }();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        EXPECT_EXIT(
            {
                EndUncaughtFailuresAsReports();
                road.run();
            },
            ::testing::ExitedWithCode(1), "Assertion failed: size > 0");
    }
    EXPECT_EQ(CountOf(LogText(), "ERROR : "), 3);
}

// Memory that ran out where nothing catches it (the program under a limit of
// its address space) is said in words, on standard error and in the log, and
// ends the program with exit code 1, not with the exception's name alone.
TEST_F(FailureReportTest, MemoryThatRanOutIsSaidInWords)
{
    EXPECT_EXIT(
        {
            EndUncaughtFailuresAsReports();
            // Where nothing catches it: a thread's end lets nothing out.
            std::thread([] { throw std::bad_alloc(); }).join();
        },
        ::testing::ExitedWithCode(1), "Error: the program ran out of memory");
    EXPECT_EQ(CountOf(LogText(), "Error: the program ran out of memory (std::bad_alloc)"), 1) << LogText();
}

TEST_F(FailureReportTest, FailureWhileExceptionPropagatesIsIgnored)
{
    AssertionThrowScope scope;
    try {
        ReportsInDestructor reporter;
        throw std::runtime_error("already failing");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(LogText().empty());
}

TEST_F(FailureReportTest, FailureWhileExceptionPropagatesOutsideScopesDoesNotEndTheProgram)
{
    EXPECT_EXIT(
        {
            try {
                ReportsInDestructor reporter;
                throw std::runtime_error("already failing");
            } catch (const std::runtime_error&) {
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(LogText().empty());
}

TEST_F(FailureReportTest, DestructorReportInsideScopeIsCaught)
{
    AssertionThrowScope scope;
    bool caught = false;
    try {
        ReportsInDestructor reporter;
    } catch (const AssertionFailedException&) {
        caught = true;
    }
    EXPECT_TRUE(caught);
}

// The window procedure leaves input and drawing alone while the count is above
// zero, so it must be up for the whole time a box is open. Without a display
// the box is the text on standard error: with standard error a pipe that is
// not read, the call stays inside that write until the test drains the pipe.
TEST_F(FailureReportTest, MessageBoxIsCountedForAsLongAsItIsOpen)
{
    if (win32::HasDisplay())
        GTEST_SKIP() << "a real box would open";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::fflush(stderr);
    int savedStderr = dup(STDERR_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[1]);

    // More than a pipe holds, so the write cannot finish before it is drained.
    const std::string text(1 << 20, 'x');
    const int nestingBefore = messageBoxNesting();
    std::atomic<bool> closed{false};
    int answer = 0;
    std::thread box([&] {
        answer = ShowMessageBox(nullptr, text, "caption", win32::MB_OK);
        closed = true;
    });
    pollfd readable{pipeFds[0], POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, -1), 1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(messageBoxNesting(), nestingBefore + 1);

    // Drains what the box wrote, then puts standard error back.
    std::vector<char> buffer(1 << 16);
    std::size_t written = 0;
    while (!closed || poll(&readable, 1, 0) == 1) {
        if (poll(&readable, 1, 10) == 1)
            written += std::size_t(read(pipeFds[0], buffer.data(), buffer.size()));
    }
    box.join();
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    close(pipeFds[0]);

    EXPECT_EQ(answer, win32::ID_OK);
    EXPECT_EQ(messageBoxNesting(), nestingBefore);
    EXPECT_GT(written, text.size());
}

namespace {

// Whether another thread finds the lock's mutex taken.
bool HeldElsewhere(CriticalSectionLock& lock)
{
    bool held = false;
    std::thread other([&] {
        held = !lock._section.try_lock();
        if (!held)
            lock._section.unlock();
    });
    other.join();
    return held;
}

} // namespace

TEST(CriticalSectionLockTest, DisabledLockNeverTakesItsMutex)
{
    CriticalSectionLock lock;
    EXPECT_FALSE(lock._enabled);
    lock.Enter();
    EXPECT_FALSE(HeldElsewhere(lock));
    {
        ScopedLock scoped(lock);
        EXPECT_FALSE(HeldElsewhere(lock));
    }
    lock.Leave();
    EXPECT_FALSE(HeldElsewhere(lock));
}

TEST(CriticalSectionLockTest, EnabledLockHoldsOtherThreadsOffUntilEveryEnterIsLeft)
{
    CriticalSectionLock lock;
    lock._enabled = true;
    lock.Enter();
    lock.Enter();
    EXPECT_TRUE(HeldElsewhere(lock));
    lock.Leave();
    EXPECT_TRUE(HeldElsewhere(lock));
    lock.Leave();
    EXPECT_FALSE(HeldElsewhere(lock));
    {
        ScopedLock scoped(lock);
        EXPECT_TRUE(HeldElsewhere(lock));
    }
    EXPECT_FALSE(HeldElsewhere(lock));
}

} // namespace CZ_TEST_FILE
