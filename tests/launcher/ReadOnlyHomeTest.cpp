// A user whose home cannot be written: the launcher runs what an earlier start
// unpacked there, and where there is nothing to run it says why and fails.
#include "launcher/LauncherStarts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;

namespace {

// File modes do not hold for root, which the tests may run as: the launcher
// then runs as this user.
constexpr char UNPRIVILEGED_USER[] = "nobody";
constexpr int EXIT_NOT_RUN = 1;
constexpr mode_t WRITABLE = S_IWUSR | S_IWGRP | S_IWOTH;

class ReadOnlyHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uid = getuid();
        gid = getgid();
        if (uid == 0) {
            passwd* user = getpwnam(UNPRIVILEGED_USER);
            if (!user || access(LauncherStarts::SETPRIV, X_OK) != 0)
                GTEST_SKIP() << "running as root without the user \"" << UNPRIVILEGED_USER << "\" or "
                             << LauncherStarts::SETPRIV << ": root writes into a read-only home";
            uid = user->pw_uid;
            gid = user->pw_gid;
        }
        // The build tree may be closed to that user.
        ASSERT_EQ(chmod(programs.Path().c_str(), 0755), 0);
        fs::copy_file(CZ_LAUNCHER_PROGRAM, launcher);
    }

    // Writable again, so that the folder can be removed by a user who is not root.
    void TearDown() override { ChangeHome(0, S_IWUSR); }

    // Every file and folder of the home the user's own, with the write
    // permissions taken away or given back.
    void ChangeHome(mode_t away, mode_t back)
    {
        auto change = [&](const fs::path& path) {
            struct stat info;
            if (lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
                return;
            EXPECT_EQ(lchown(path.c_str(), uid, gid), 0) << path;
            EXPECT_EQ(chmod(path.c_str(), ((info.st_mode & 07777) & ~away) | back), 0) << path;
        };
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(home.Path(), error))
            change(entry.path());
        change(home.Path());
    }
    void MakeHomeReadOnly() { ChangeHome(WRITABLE, 0); }

    // Runs the launcher to its end in the screensaver's mode, as a host
    // without a window of its own starts it; its exit code.
    int RunLauncher(const std::vector<std::string>& arguments = {"/s"})
    {
        LauncherStarts starts;
        pid_t child = starts.Start(launcher, arguments, LauncherStarts::Environment(home.Path()), Errors(), uid, gid);
        starts.Open();
        return LauncherStarts::ExitCode(child);
    }
    std::string Errors() const { return outside.File("errors.txt"); }

    uid_t uid = 0;
    gid_t gid = 0;
    TempDir home;
    TempDir programs;
    TempDir outside;
    std::string launcher = programs.File("corvale-zintra-screensaver");
};

} // namespace

// Each thing that cannot be made is named with its own reason, and a launcher
// that shows nothing tells its host so.
TEST_F(ReadOnlyHomeTest, AnEmptyOneNamesWhatCannotBeMadeAndFails)
{
    MakeHomeReadOnly();
    EXPECT_EQ(RunLauncher(), EXIT_NOT_RUN);
    std::string errors = TempDir::Read(Errors());
    EXPECT_NE(errors.find("cannot make " + home.File(".cache") + ": Permission denied"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the settings are not read, the shipped ones are used: the folder " + home.File(".config") +
                          " cannot be made: Permission denied"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("No such file"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_empty(home.Path()));
}

// The program runs in its folder as the earlier start left it, with the
// settings that start read.
TEST_F(ReadOnlyHomeTest, AnEarlierUnpackIsRunAsItIs)
{
    PlaceStandInUnpack(home.Path());
    const std::string ran = std::string(SHIPPED_ARGUMENTS) + "window: \n";
    // The earlier start, in the home while it could still be written.
    ChangeHome(0, 0);
    ASSERT_EQ(RunLauncher(), 0);
    ASSERT_EQ(TempDir::Read(Errors()), ran);

    MakeHomeReadOnly();
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_EQ(TempDir::Read(Errors()), ran);
}

// Settings the user cannot write are no success: the launcher says which file
// and why, and its exit code says it failed (without a display, the
// configuration mode writes the settings it read, as a dialog ended at once
// would). The file is left as it was.
TEST_F(ReadOnlyHomeTest, SettingsThatCannotBeSavedFailTheConfigurationMode)
{
    const std::string folder = home.File(".config/corvale-zintra");
    const std::string file = folder + "/registry.ini";
    const std::string saved = "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n"
                              "\"ShowFPS\"=dword:00000001\n";
    struct Case {
        const char* what;
        const std::string* path; // made unreadable or read-only
        mode_t mode;
        const char* reason;
    } cases[] = {
        {"a file that cannot be read", &file, 0, " cannot be read: Permission denied"},
        {"a read-only settings folder", &folder, 0555, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(folder);
        TempDir::Write(file, saved);
        ChangeHome(0, 0);
        ASSERT_EQ(chmod(c.path->c_str(), c.mode), 0);
        EXPECT_EQ(RunLauncher({"-c"}), EXIT_NOT_RUN);
        std::string errors = TempDir::Read(Errors());
        EXPECT_NE(errors.find("the settings are not saved: " + file), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        ChangeHome(0, S_IWUSR | S_IRUSR);
        EXPECT_EQ(TempDir::Read(file), saved);
        fs::remove_all(home.File(".config"));
    }
}

} // namespace CZ_TEST_FILE
