#include "launcher/LauncherLog.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace CZ_TEST_FILE {

using namespace launcher;
namespace fs = std::filesystem;

// What a launcher started by a daemon reports is kept where the user can find it.
TEST(LauncherLogTest, ProblemsAreKeptDatedInTheStateFolder)
{
    TempHome home;
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    const std::string path = home.File(".local/state/corvale-zintra/launcher.log");
    EXPECT_EQ(LauncherLogPath(), path);
    ReportProblem("first");
    ReportProblem("second");
    std::string log = TempDir::Read(path);
    EXPECT_NE(log.find(" corvale-zintra-screensaver: first\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" corvale-zintra-screensaver: second\n"), std::string::npos) << log;
    EXPECT_EQ(log.substr(0, 2), "20") << "each line starts with its date";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_all, fs::perms::none);

    ScopedEnv own("XDG_STATE_HOME", home.File("elsewhere").c_str());
    ReportProblem("third");
    EXPECT_NE(TempDir::Read(home.File("elsewhere/corvale-zintra/launcher.log")).find("third"), std::string::npos);
}

// A daemon restarts a failing launcher again and again: the log starts over
// past its limit, the last one kept beside it, so the disk never fills.
TEST(LauncherLogTest, AFullLogStartsOver)
{
    TempHome home;
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    const std::string path = home.File(".local/state/corvale-zintra/launcher.log");
    ReportProblem("before");
    TempDir::Write(path, std::string(100 * 1024, 'x'));
    ReportProblem("after");
    EXPECT_EQ(TempDir::Read(path).find('x'), std::string::npos);
    EXPECT_NE(TempDir::Read(path).find("after"), std::string::npos);
    EXPECT_EQ(TempDir::Read(path + ".old").size(), 100u * 1024);
    for (int i = 0; i < 2000; ++i)
        ReportProblem("again and again");
    EXPECT_LT(fs::file_size(path), 70u * 1024);
}

} // namespace CZ_TEST_FILE
