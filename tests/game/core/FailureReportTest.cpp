/*
 * Follows a failed check through each situation: normally it is logged, shown and ends the program
 * with code 1; inside an AssertionThrowScope it is logged and thrown; while another exception is
 * propagating it is ignored. Cases that end the program run in a child process of gtest, which
 * writes its log into the parent's temporary folder for the parent to read. The last two tests
 * look at the message box counters and a disabled lock.
 */
#include "game/core/Assert.h"
#include "game/core/AssertionFailedException.h"
#include "game/core/AssertionThrowScope.h"
#include "game/core/CriticalSectionLock.h"
#include "game/core/DataFolder.h"
#include "game/core/MessageBoxes.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FailureReportTest : public ::testing::Test {
protected:
    // The fast style forks without running the test again from the start, so dir keeps its path in
    // the child; a re-executed child would make a folder of its own.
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
    // A destructor is noexcept by default, and a throw from it would end the program;
    // noexcept(false) lets the report leave as an exception.
    ~ReportsInDestructor() noexcept(false) { ASSERT(1 == 2); }
};

} // namespace

TEST(FailureText, ComposedFromTitleTextFileAndLine)
{
    FailureReport report{"Assertion failed", "size > 0", "src/game/core/Thing.h", 88};
    EXPECT_EQ(ComposeFailureText(report), "Assertion failed: size > 0\n\nsrc/game/core/Thing.h, line 88");
}

TEST_F(FailureReportTest, FailedCheckLogsShowsAndExitsWithOne)
{
    // The exit with 0 is reached only if the check returns, and then the code 1 expected below
    // isn't met.
    EXPECT_EXIT(
        {
            FailingCheck(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "Assertion failed\nAssertion failed: size > 0\n\n.*FailureReportTest.cpp, line [0-9]+");
    // The child wrote the log before it ended.
    std::string log = LogText();
    EXPECT_NE(log.find("ERROR : </B></Font>"), std::string::npos) << log;
    // The log is HTML, so the greater-than sign of the expression is written as an entity.
    EXPECT_NE(log.find("Assertion failed: size &gt; 0\n\n"), std::string::npos) << log;
}

TEST_F(FailureReportTest, ErrorReportCarriesCallersMessage)
{
    EXPECT_EXIT(REPORT_ERROR("Int variable " + std::string("Money") + " does not exist"), ::testing::ExitedWithCode(1),
                "^Error\nError: Int variable Money does not exist\n\n");
}

TEST_F(FailureReportTest, ExitSkipsDestructorsAndExitHandlers)
{
    // The handler can't capture, as atexit takes a plain function, so the path has to be static.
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
        // The inner scope ended during unwinding, before the handler ran, so one is left.
        EXPECT_EQ(assertionThrowCount(), 1);
    }
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(assertionThrowCount(), 0);
    EXPECT_EQ(CountOf(LogText(), "ERROR : "), 1);

    // With both scopes gone, failures end the program again.
    EXPECT_EXIT(FailingCheck(0), ::testing::ExitedWithCode(1), "");
}

TEST_F(FailureReportTest, FailureWhileExceptionPropagatesIsIgnored)
{
    AssertionThrowScope scope;
    try {
        // The reporter is destroyed while the runtime_error is on its way; a second exception
        // leaving the destructor then would call std::terminate.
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
        // No exception is on its way when the block ends, so this report may be thrown from the
        // destructor.
        ReportsInDestructor reporter;
    } catch (const AssertionFailedException&) {
        caught = true;
    }
    EXPECT_TRUE(caught);
}

TEST_F(FailureReportTest, MessageBoxNestingCountsAndOwnerIsKept)
{
    EXPECT_EQ(messageBoxOwner(), nullptr);
    EXPECT_EQ(ShowMessageBox(nullptr, "text", "caption", win32::MB_OK), win32::ID_OK);
    EXPECT_EQ(messageBoxNesting(), 0);
}

TEST(CriticalSectionLockTest, DisabledLockDoesNothing)
{
    // The Enter and Leave calls balance, with the scoped pair nested in one Enter.
    CriticalSectionLock lock;
    EXPECT_FALSE(lock._enabled);
    lock.Enter();
    lock.Enter();
    lock.Leave();
    { ScopedLock scoped(lock); }
    lock.Leave();
    SUCCEED();
}
