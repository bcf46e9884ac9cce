#include "platform/win32/process/LastError.h"
#include "platform/win32/registry/Registry.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CZ_TEST_FILE {

using namespace win32;

namespace {

constexpr char KEY[] = "Software\\Vandrel Software\\Corvale Zintra - Screensaver";

LONG SetText(HKEY key, const std::string& name, const std::string& text)
{
    return RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const unsigned char*>(text.c_str()),
                         DWORD(text.size() + 1));
}

LONG SetNumber(HKEY key, const std::string& name, DWORD number)
{
    return RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const unsigned char*>(&number), sizeof number);
}

// The text of a REG_SZ value read with the two-step query; "(error n)" when a step fails.
std::string QueryText(HKEY key, const std::string& name)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (LONG error = RegQueryValueEx(key, name, &type, nullptr, &size))
        return "(error " + std::to_string(error) + ")";
    EXPECT_EQ(type, DWORD(REG_SZ));
    std::string buffer(size, '?');
    if (LONG error = RegQueryValueEx(key, name, &type, reinterpret_cast<unsigned char*>(&buffer[0]), &size))
        return "(error " + std::to_string(error) + ")";
    EXPECT_EQ(buffer.back(), '\0');
    return buffer.substr(0, size - 1);
}

class RegistryTest : public ::testing::Test {
protected:
    std::string RegistryFile() const { return home.SettingsFile("registry.ini"); }

    // A key of the launcher, created, with the given access.
    HKEY Create(DWORD access = KEY_READ | KEY_WRITE)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, KEY, access, &key), LONG(ERROR_SUCCESS));
        return key;
    }

    TempHome home;
};

} // namespace

TEST_F(RegistryTest, ValuesSurviveInTheUsersFileAndAreFoundWhateverTheirCase)
{
    EXPECT_EQ(GetRegistryFilePath(), RegistryFile());
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, KEY, 0, KEY_READ, &missing), LONG(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(missing, nullptr);

    HKEY key = Create();
    // Awkward bytes survive: quotes, backslashes, line ends, a tab, a control byte.
    const std::string awkward = "C:\\Games\\\"Zintra\"\nsecond line\t\x01 end";
    EXPECT_EQ(SetText(key, "InstallPath", awkward), LONG(ERROR_SUCCESS));
    EXPECT_EQ(SetNumber(key, "MusicVolume", 45), LONG(ERROR_SUCCESS));
    EXPECT_EQ(SetNumber(key, "TimeStyle", 0xFFFFFFFFu), LONG(ERROR_SUCCESS));
    EXPECT_EQ(SetNumber(key, "musicvolume", 46), LONG(ERROR_SUCCESS)); // the same value
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));

    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\VANDREL SOFTWARE\\corvale zintra - screensaver\\", 0,
                           KEY_QUERY_VALUE, &opened),
              LONG(ERROR_SUCCESS));
    EXPECT_EQ(QueryText(opened, "installpath"), awkward);
    DWORD number = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof number;
    EXPECT_EQ(RegQueryValueEx(opened, "MusicVolume", &type, reinterpret_cast<unsigned char*>(&number), &size),
              LONG(ERROR_SUCCESS));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(number, 46u);
    EXPECT_EQ(QueryText(opened, "ShowFPS"), "(error 2)");
    EXPECT_EQ(RegCloseKey(opened), LONG(ERROR_SUCCESS));

    EXPECT_EQ(TempDir::Read(RegistryFile()),
              "; Settings of this user, kept as the program's registry. Names in quotes;\n"
              "; values are \"text\" or dword:<8 hexadecimal digits>.\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n"
              "\"InstallPath\"=\"C:\\\\Games\\\\\\\"Zintra\\\"\\nsecond line\\t\\x01 end\"\n"
              "\"MusicVolume\"=dword:0000002e\n"
              "\"TimeStyle\"=dword:ffffffff\n");
}

TEST_F(RegistryTest, TheCallsKeepTheSystemsRules)
{
    HKEY key = Create(KEY_READ);
    // Opened for reading only.
    EXPECT_EQ(SetNumber(key, "ShowFPS", 1), LONG(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));

    key = Create(KEY_WRITE);
    EXPECT_EQ(SetText(key, "Name", "Zintra"), LONG(ERROR_SUCCESS));
    // A buffer too small answers the size it needs, counting the zero.
    char small[3];
    DWORD size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, reinterpret_cast<unsigned char*>(small), &size),
              LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 7u);
    // A number is four bytes; other types are not kept.
    unsigned char two[2] = {1, 0};
    EXPECT_EQ(RegSetValueEx(key, "Short", REG_DWORD, two, sizeof two), LONG(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegSetValueEx(key, "Binary", 3, two, sizeof two), LONG(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegCloseKey(nullptr), LONG(ERROR_INVALID_HANDLE));
    // The predefined root is never closed for good.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), LONG(ERROR_SUCCESS));
    HKEY again = Create();
    EXPECT_EQ(QueryText(again, "Name"), "Zintra");
    EXPECT_EQ(RegCloseKey(again), LONG(ERROR_SUCCESS));

    // The calls leave the last error alone.
    SetLastError(ERROR_DISK_FULL);
    HKEY missing = nullptr;
    RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &missing);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
}

// A line not in the registry's form loses its own value only, as a damaged
// value of the registry does: it is named, the rest are read, and the first
// change keeps the file as it was beside the one it writes anew.
TEST_F(RegistryTest, ALineNotInTheFormIsSkippedNamedAndKeptBesideWhenTheFileIsWritten)
{
    struct Case {
        const char* text;
        const char* skipped;
        bool goodIsRead; // "Good", on a line that can be read, in key A
    } cases[] = {
        {"[HKEY_CURRENT_USER\\A]\n\"Name\"=\"open\n\"Good\"=dword:00000007\n", "line 2: the closing quote is missing",
         true},
        {"\"Name\"=\"x\"\n[HKEY_CURRENT_USER\\A]\n\"Good\"=dword:00000007\n",
         "line 1: a value stands before the first [key]", true},
        {"; fine\n[HKEY_CURRENT_USER\\A]\n\"Name\"=hex:01,02\n\"Good\"=dword:00000007\n",
         "line 3: a value must be \"text\" or dword:<hexadecimal digits>", true},
        {"[HKEY_CURRENT_USER\\A]\n\"N\"=dword:123456789\n\"Good\"=dword:00000007\n",
         "line 2: dword: must be followed by one to eight hexadecimal digits", true},
        {"[HKEY_CURRENT_USER\\A]\nName=\"x\"\n\"Good\"=dword:00000007\n", "line 2: a quoted text was expected", true},
        {"[HKEY_CURRENT_USER\\A]\n\"N\"=\"\\q\"\n\"Good\"=dword:00000007\n", "line 2: unknown escape \\q", true},
        // The values below a key line that cannot be read belong to no key.
        {"[HKEY_CURRENT_USER\\A\n\"Good\"=dword:00000007\n[HKEY_CURRENT_USER\\C]\n\"Other\"=dword:00000001\n",
         "line 1: a key line must be [name]; line 2: its key line (line 1) cannot be read", false},
    };
    std::filesystem::create_directories(std::filesystem::path(RegistryFile()).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove(RegistryFile() + ".unreadable");
        TempDir::Write(RegistryFile(), c.text);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key),
                  LONG(c.goodIsRead ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(GetRegistrySkippedLines(), RegistryFile() + ", " + c.skipped);
        if (key) {
            DWORD number = 0;
            DWORD size = sizeof number;
            EXPECT_EQ(RegQueryValueEx(key, "Good", nullptr, reinterpret_cast<unsigned char*>(&number), &size),
                      LONG(ERROR_SUCCESS));
            EXPECT_EQ(number, 7u);
            RegCloseKey(key);
        }
        // Reading writes nothing.
        EXPECT_EQ(TempDir::Read(RegistryFile()), c.text);
        EXPECT_EQ(GetRegistryKeptFile(), "");

        HKEY made = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "B", KEY_WRITE, &made), LONG(ERROR_SUCCESS));
        EXPECT_EQ(GetRegistryKeptFile(), RegistryFile() + ".unreadable");
        EXPECT_EQ(TempDir::Read(RegistryFile() + ".unreadable"), c.text);
        std::string written = TempDir::Read(RegistryFile());
        EXPECT_NE(written.find("[HKEY_CURRENT_USER\\B]"), std::string::npos) << written;
        EXPECT_EQ(written.find("\"Good\"=dword:00000007") != std::string::npos, c.goodIsRead) << written;
        // The file written anew has nothing to skip, and keeps nothing more.
        EXPECT_EQ(SetNumber(made, "Next", 1), LONG(ERROR_SUCCESS));
        EXPECT_EQ(GetRegistrySkippedLines(), "");
        EXPECT_EQ(GetRegistryKeptFile(), "");
        RegCloseKey(made);
    }
    // A file kept earlier is never written over.
    TempDir::Write(RegistryFile(), "garbage\n");
    HKEY again = Create();
    EXPECT_EQ(GetRegistryKeptFile(), RegistryFile() + ".unreadable-2");
    EXPECT_EQ(TempDir::Read(RegistryFile() + ".unreadable-2"), "garbage\n");
    EXPECT_NE(TempDir::Read(RegistryFile() + ".unreadable"), "garbage\n");
    RegCloseKey(again);
}

// A file that cannot be kept aside is not written over: here every name it
// could be kept under is taken by an earlier one.
TEST_F(RegistryTest, AFileWithUnreadableLinesThatCannotBeKeptIsNotWrittenOver)
{
    const int KEPT_NAMES = 99;
    std::filesystem::create_directories(std::filesystem::path(RegistryFile()).parent_path());
    TempDir::Write(RegistryFile(), "garbage\n");
    TempDir::Write(RegistryFile() + ".unreadable", "earlier");
    for (int number = 2; number <= KEPT_NAMES; ++number)
        TempDir::Write(RegistryFile() + ".unreadable-" + std::to_string(number), "earlier");
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, KEY, KEY_WRITE, &key), LONG(ERROR_BADDB));
    EXPECT_EQ(GetRegistryProblem(), RegistryFile() + " has lines that cannot be read and cannot be kept: " +
                                        RegistryFile() + ".unreadable and the 98 names after it are taken");
    EXPECT_EQ(TempDir::Read(RegistryFile()), "garbage\n");
    EXPECT_EQ(TempDir::Read(RegistryFile() + ".unreadable-99"), "earlier");
}

// What stands in the file's place and is no file: refused at once, never
// read without end (a link to /dev/zero), and left as it is.
TEST_F(RegistryTest, SomethingOtherThanAFileInItsPlaceIsNamedAndKept)
{
    const unsigned READ_SECONDS = 5;
    std::filesystem::create_directories(std::filesystem::path(RegistryFile()).parent_path());
    struct Case {
        const char* what;
        void (*make)(const std::string& file);
        const char* reason;
    } cases[] = {
        {"a link to /dev/zero", [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "it is not a file"},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(RegistryFile());
        HKEY key = nullptr;
        // A read without end fails the test in seconds, not at its time limit.
        alarm(READ_SECONDS);
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A", KEY_WRITE, &key), LONG(ERROR_BADDB));
        alarm(0);
        EXPECT_EQ(GetRegistryProblem(), RegistryFile() + " cannot be read: " + c.reason);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(RegistryFile())));
        std::filesystem::remove(RegistryFile());
    }
}

// A home where the settings folder cannot be made: the first folder of the two
// that cannot be made is named with its own reason, never the second with
// "No such file or directory".
TEST_F(RegistryTest, AFolderThatCannotBeMadeIsNamedWithItsOwnReason)
{
    // File modes do not hold for root, which the tests may run as: the key is
    // then made by a child running as this user.
    const char* const UNPRIVILEGED_USER = "nobody";
    constexpr mode_t READ_ONLY = 0555;
    constexpr mode_t OPEN = 0755;
    const passwd* user = getuid() == 0 ? getpwnam(UNPRIVILEGED_USER) : nullptr;
    if (getuid() == 0 && !user)
        GTEST_SKIP() << "running as root without the user \"" << UNPRIVILEGED_USER << "\"";
    const std::string homeFolder = home.File("");
    const std::string config = home.File(".config");
    struct Case {
        const char* what;
        void (*make)(const std::string& home, const std::string& config);
        std::string named;
        const char* reason;
    } cases[] = {
        {"a home that is a file", [](const std::string&, const std::string&) {}, home.File("home-file/.config"),
         "Not a directory"},
        {"a read-only home", [](const std::string& home, const std::string&) { chmod(home.c_str(), READ_ONLY); },
         config, "Permission denied"},
        {"a read-only .config",
         [](const std::string& home, const std::string& config) {
             std::filesystem::create_directory(config);
             chmod(config.c_str(), READ_ONLY);
             chmod(home.c_str(), OPEN);
         },
         config + "/corvale-zintra", "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool isFile = c.named.find("home-file") != std::string::npos;
        TempDir::Write(home.File("home-file"), "not a folder");
        std::optional<ScopedEnv> fileHome;
        if (isFile)
            fileHome.emplace("HOME", home.File("home-file").c_str());
        c.make(homeFolder, config);

        int answer[2];
        ASSERT_EQ(pipe(answer), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(answer[0]);
            if (!isFile && user &&
                (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0))
                _exit(2);
            HKEY key = nullptr;
            bool failed = RegCreateKeyEx(HKEY_CURRENT_USER, KEY, KEY_WRITE, &key) != ERROR_SUCCESS;
            std::string problem = failed ? GetRegistryProblem() : "(the key was made)";
            bool told = write(answer[1], problem.data(), problem.size()) == ssize_t(problem.size());
            _exit(told ? 0 : 3);
        }
        close(answer[1]);
        std::string problem;
        char buffer[256];
        for (ssize_t got; (got = read(answer[0], buffer, sizeof buffer)) > 0;)
            problem.append(buffer, std::size_t(got));
        close(answer[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(problem, "the folder " + c.named + " cannot be made: " + c.reason);

        // Writable again, for the next case and the home's removal.
        chmod(homeFolder.c_str(), OPEN);
        std::filesystem::remove_all(config);
    }
}

TEST_F(RegistryTest, ChangesUseTheSafeSaveAndKeepThePreviousFileAsItsBackup)
{
    HKEY key = Create();
    EXPECT_EQ(SetNumber(key, "ShowFPS", 1), LONG(ERROR_SUCCESS));
    std::string first = TempDir::Read(RegistryFile());
    EXPECT_EQ(SetNumber(key, "ShowFPS", 0), LONG(ERROR_SUCCESS));
    EXPECT_EQ(TempDir::Read(RegistryFile() + ".bak"), first);
    EXPECT_FALSE(std::filesystem::exists(RegistryFile() + ".new"));
    // A save cut short after keeping the backup: the next call reads the backup.
    std::filesystem::rename(RegistryFile(), RegistryFile() + ".bak");
    EXPECT_EQ(SetNumber(key, "ShowTime", 1), LONG(ERROR_SUCCESS));
    DWORD number = 7;
    DWORD size = sizeof number;
    EXPECT_EQ(RegQueryValueEx(key, "ShowFPS", nullptr, reinterpret_cast<unsigned char*>(&number), &size),
              LONG(ERROR_SUCCESS));
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
}

} // namespace CZ_TEST_FILE
