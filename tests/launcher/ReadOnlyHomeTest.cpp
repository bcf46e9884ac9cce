// A user whose home cannot be written: the launcher runs what an earlier start
// unpacked there, and where there is nothing to run it says why and fails.
#include "launcher/GameFolder.h"
#include "launcher/LauncherStarts.h"
#include "launcher/UnpackRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_NOT_RUN = 1;
constexpr mode_t WRITABLE = S_IWUSR | S_IWGRP | S_IWOTH;

class ReadOnlyHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!LauncherStarts::OrdinaryUser(uid, gid))
            GTEST_SKIP() << "running as root without the user \"" << LauncherStarts::UNPRIVILEGED_USER << "\" or "
                         << LauncherStarts::SETPRIV << ": root writes into a read-only home";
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
    // Variables (NAME=value) go beside a host's.
    int RunLauncher(const std::vector<std::string>& arguments = {"/s"}, const std::vector<std::string>& variables = {})
    {
        std::vector<std::string> environment = LauncherStarts::Environment(home.Path());
        environment.insert(environment.end(), variables.begin(), variables.end());
        LauncherStarts starts;
        pid_t child = starts.Start(launcher, arguments, environment, Errors(), uid, gid);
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

// A folder the variables name that is this user's own but cannot be written:
// the start says so with the system's reason, not as a folder of another's.
TEST_F(ReadOnlyHomeTest, AFolderOfTheUsersOwnThatCannotBeWrittenIsSaidSo)
{
    const std::string cache = home.File("read-only cache");
    fs::create_directories(cache);
    ChangeHome(0, 0);
    constexpr mode_t READ_ONLY = 0555;
    ASSERT_EQ(chmod(cache.c_str(), READ_ONLY), 0);
    EXPECT_EQ(RunLauncher({"/s"}, {"XDG_CACHE_HOME=" + cache}), EXIT_NOT_RUN);
    const std::string errors = TempDir::Read(Errors());
    EXPECT_EQ(errors, "corvale-zintra-screensaver: cannot make " + cache + "/corvale-zintra: Permission denied\n");
    EXPECT_TRUE(fs::is_empty(cache));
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

// A file of the unpack damaged while the home could still be written, and
// the home read-only since: nothing can be put back, and only that is said,
// with its reason first; no repair or whole unpack is claimed. That the log
// cannot be written either is said once.
TEST_F(ReadOnlyHomeTest, ADamagedFileThatCannotBePutBackIsSaidAsThatFailure)
{
    PlaceStandInUnpack(home.Path());
    const std::string app = home.File(".cache/corvale-zintra");
    const std::string game = app + "/" + launcher::GAME_FOLDER_NAME + "/";
    const std::string screen = "base/screens/Screensaver.xml";
    constexpr std::size_t WHOLE = 400, CUT = 100;
    fs::create_directories(game + "base/screens");
    TempDir::Write(game + screen, std::string(WHOLE, 'x'));
    // The record of an unpack that made the program and the screen.
    const std::string record =
        launcher::UnpackRecord::OfFolder(game, ShippedPackageHash(), [](const std::string& path) {
            return path == launcher::COMPLETION_MARKER_NAME;
        }).Text();
    TempDir::Write(game + launcher::COMPLETION_MARKER_NAME, record);
    // The earlier start, which leaves its lock behind.
    ChangeHome(0, 0);
    ASSERT_EQ(RunLauncher({"-root"}), 0) << TempDir::Read(Errors());

    fs::resize_file(game + screen, CUT);
    // Its folders read-only, as under a read-only mount: the files keep
    // their modes, which the record holds, and the folders stay closed to
    // others (the launcher would close one that is open, and so write it).
    constexpr mode_t READ_ONLY_FOLDER = 0500;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path(), error)) {
        if (entry.is_directory() && !entry.is_symlink()) {
            ASSERT_EQ(chmod(entry.path().c_str(), READ_ONLY_FOLDER), 0) << entry.path();
        }
    }
    ASSERT_EQ(chmod(home.Path().c_str(), READ_ONLY_FOLDER), 0);

    EXPECT_EQ(RunLauncher({"-root"}), EXIT_NOT_RUN);
    const std::string errors = TempDir::Read(Errors());
    const std::string reason = "corvale-zintra-screensaver: cannot make the module's file in " + app +
                               ": Permission denied; what is no longer as unpacked in " + game +
                               " is not put back: " + screen + "\n";
    EXPECT_EQ(errors.substr(0, reason.size()), reason) << errors;
    EXPECT_EQ(errors.find("put back what"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("unpacked the package whole"), std::string::npos) << errors;
    const std::string noLog = "corvale-zintra-screensaver: cannot write the log " +
                              home.File(".local/state/corvale-zintra/launcher.log") + ": Permission denied";
    EXPECT_NE(errors.find(noLog), std::string::npos) << errors;
    EXPECT_EQ(errors.find(noLog), errors.rfind(noLog)) << errors;
    EXPECT_EQ(fs::file_size(game + screen), CUT);
    EXPECT_EQ(errors.find("arguments:"), std::string::npos) << "the program ran:\n" << errors;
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
