// Root's launcher (an administrator's, a daemon's) given a home that is
// another user's: whatever it is asked to do, it writes nothing there, says
// why and fails; files of root's left in that home would lock its user out
// of them.
#include "launcher/LauncherStarts.h"
#include "support/TempDir.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;

namespace {

constexpr uid_t OTHER_USER = 65534; // nobody, as on Debian
constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_NOT_UNDERSTOOD = 2;
constexpr char NOTHING_WRITTEN[] = "; nothing is written into a home that is not this user's own\n";
constexpr char NOT_INTO_FOLDER[] = "; nothing is written into a folder that is not this user's own\n";
constexpr char SETTINGS[] = "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n"
                            "\"ShowFPS\"=dword:00000001\n";
// A window id as a host passes it; no such window is ever looked for here.
constexpr char HOST_WINDOW[] = "0x200001";

class ForeignHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "not running as root: a home of another user's cannot be made (chown) without it";
    }

    // A home as its user's own starts leave it, but for the state folder
    // that none of them needed yet: an unpack, and the settings with the
    // backup of their last save.
    void FillHome()
    {
        PlaceStandInUnpack(home.Path());
        fs::create_directories(home.File(".config/corvale-zintra"));
        TempDir::Write(home.File(".config/corvale-zintra/registry.ini"), SETTINGS);
        TempDir::Write(home.File(".config/corvale-zintra/registry.ini.bak"), SETTINGS);
    }

    // Gives the entry, and all in a folder, to the other user; a link alone.
    static void GiveAway(const std::string& path)
    {
        std::error_code error;
        if (!fs::is_symlink(path)) {
            for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
                ASSERT_EQ(lchown(entry.path().c_str(), OTHER_USER, OTHER_USER), 0) << entry.path();
            }
        }
        ASSERT_EQ(lchown(path.c_str(), OTHER_USER, OTHER_USER), 0) << path;
    }

    // Runs the launcher as root to its end, with the variables (NAME=value)
    // beside a host's; its exit code, its standard error in errors.
    int RunLauncher(const std::vector<std::string>& arguments, std::string& errors,
                    const std::vector<std::string>& variables = {})
    {
        std::vector<std::string> environment = LauncherStarts::Environment(home.Path());
        environment.insert(environment.end(), variables.begin(), variables.end());
        LauncherStarts starts;
        const std::string file = outside.File("errors.txt");
        pid_t child = starts.Start(CZ_LAUNCHER_PROGRAM, arguments, environment, file, getuid(), getgid());
        starts.Open();
        int code = LauncherStarts::ExitCode(child);
        errors = TempDir::Read(file);
        return code;
    }

    TempDir home;
    TempDir outside;
};

} // namespace

// Every mode a host or a person may start, with the whole home another
// user's: the home is left as it was, entry for entry, and the launcher says
// whose it is. Help is answered all the same.
TEST_F(ForeignHomeTest, NoModeWritesIntoAHomeOfAnotherUser)
{
    FillHome();
    GiveAway(home.Path());
    const std::string before = TreeSnapshot::Of(home.Path());
    const std::string refused =
        "corvale-zintra-screensaver: " + home.Path() + " belongs to another user (uid 65534)" + NOTHING_WRITTEN;
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> variables;
    } cases[] = {
        {"the screen's root", {"-root"}, {}},
        {"a window of its own", {"-window"}, {}},
        {"the window named", {"-window-id", HOST_WINDOW}, {}},
        {"xscreensaver's window", {}, {std::string("XSCREENSAVER_WINDOW=") + HOST_WINDOW}},
        {"the settings dialog without a display", {"-c"}, {}},
        {"the preview", {"/p", "4711"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string errors;
        EXPECT_EQ(RunLauncher(c.arguments, errors, c.variables), EXIT_REFUSED);
        EXPECT_EQ(errors, refused);
        EXPECT_EQ(TreeSnapshot::Of(home.Path()), before);
    }
    std::string errors;
    EXPECT_EQ(RunLauncher({"--help"}, errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(TreeSnapshot::Of(home.Path()), before);
    // A line not understood is what is wrong, whoever runs it: named, with
    // the code a wrong command line has, the home left as it was.
    EXPECT_EQ(RunLauncher({"-bogus"}, errors), EXIT_NOT_UNDERSTOOD);
    EXPECT_EQ(errors.rfind("corvale-zintra-screensaver: argument not understood: \"-bogus\"; accepted: ", 0), 0u)
        << errors;
    EXPECT_EQ(errors.find("another user"), std::string::npos) << errors;
    EXPECT_EQ(TreeSnapshot::Of(home.Path()), before);
}

// A home of root's own with one folder on the launcher's way another user's:
// that folder is named (the home, root's own, is not called another's), and
// nothing is written anywhere in the home, not even the log in root's own
// state folder. A link is judged by its owner as well as by what it leads to,
// and named with where it leads and what to do; a folder a variable names
// that is not made yet, by the folder it would be made in.
TEST_F(ForeignHomeTest, AFolderOnTheWayThatIsAnotherUsersIsNamed)
{
    TempDir elsewhere;
    const std::string rootsOwn = elsewhere.File("cache");
    const std::string belongs = " belongs to another user (uid 65534)";
    struct Case {
        const char* what;
        const char* given;  // what is given to the other user
        const char* linked; // made a link to a folder of root's, or null
        std::vector<std::string> arguments;
        std::vector<std::string> variables;
        std::string said;
    } cases[] = {
        {"the settings folder",
         ".config/corvale-zintra",
         nullptr,
         {"-c"},
         {},
         home.File(".config/corvale-zintra") + belongs + NOT_INTO_FOLDER},
        {"the folder over the log's",
         ".local/state",
         nullptr,
         {"-root"},
         {},
         home.File(".local/state") + belongs + NOT_INTO_FOLDER},
        {"the cache, a link of the other user's",
         ".cache",
         ".cache",
         {"-root"},
         {},
         "the link " + home.File(".cache") + " to " + rootsOwn + belongs +
             "; make the link lead to a folder of this user's own, or remove it (the next start then unpacks "
             "anew)\n"},
        {"a settings folder named, to be made in the other user's",
         ".config",
         nullptr,
         {"-c"},
         {"XDG_CONFIG_HOME=" + home.File(".config/elsewhere/settings")},
         home.File(".config") + belongs + NOT_INTO_FOLDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home.Path());
        fs::create_directories(home.Path());
        fs::remove_all(rootsOwn);
        FillHome();
        fs::create_directories(home.File(".local/state/corvale-zintra"));
        if (c.linked) {
            fs::rename(home.File(c.linked), rootsOwn);
            fs::create_directory_symlink(rootsOwn, home.File(c.linked));
        }
        GiveAway(home.File(c.given));
        const std::string before = TreeSnapshot::Of(home.Path());
        const std::string beforeElsewhere = TreeSnapshot::Of(elsewhere.Path());
        std::string errors;
        EXPECT_EQ(RunLauncher(c.arguments, errors, c.variables), EXIT_REFUSED);
        EXPECT_EQ(errors, "corvale-zintra-screensaver: " + c.said);
        EXPECT_EQ(TreeSnapshot::Of(home.Path()), before);
        EXPECT_EQ(TreeSnapshot::Of(elsewhere.Path()), beforeElsewhere);
    }
}

} // namespace CZ_TEST_FILE
