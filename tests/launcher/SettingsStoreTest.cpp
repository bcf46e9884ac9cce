#include "launcher/SettingsStore.h"
#include "launcher/ShippedResources.h"
#include "platform/win32/registry/Registry.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace CZ_TEST_FILE {

using namespace launcher;
using namespace win32;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetNumber(const std::string& name, DWORD number)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, SETTINGS_KEY, KEY_WRITE, &key), LONG(ERROR_SUCCESS));
        EXPECT_EQ(RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const unsigned char*>(&number), 4),
                  LONG(ERROR_SUCCESS));
        RegCloseKey(key);
    }
    void SetText(const std::string& name, const std::string& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, SETTINGS_KEY, KEY_WRITE, &key), LONG(ERROR_SUCCESS));
        RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const unsigned char*>(text.c_str()), DWORD(text.size() + 1));
        RegCloseKey(key);
    }
    std::string RegistryText() const { return TempDir::Read(home.SettingsFile("registry.ini")); }

    TempHome home;
};

} // namespace

TEST_F(SettingsStoreTest, AnEmptyRegistryGivesTheDefaults)
{
    EXPECT_EQ(LoadRegistrySettings(ShippedDefaults()), ShippedDefaults());
    // Reading creates the key, as the system does, and writes no value.
    EXPECT_NE(RegistryText().find("Corvale Zintra - Screensaver]"), std::string::npos);
    EXPECT_EQ(RegistryText().find("ShowFPS"), std::string::npos);
}

TEST_F(SettingsStoreTest, EachValueReplacesItsField)
{
    struct Case {
        const char* name;
        DWORD number;
        void (*expect)(const LauncherSettings&);
    };
    const Case cases[] = {
        {"ShowFPS", 2, [](const LauncherSettings& s) { EXPECT_TRUE(s.showFps); }},
        {"ExitOnMouseMove", 1, [](const LauncherSettings& s) { EXPECT_TRUE(s.exitOnMouseMove); }},
        {"ShowTime", 0, [](const LauncherSettings& s) { EXPECT_FALSE(s.showTime); }},
        {"TimeStyle", 24, [](const LauncherSettings& s) { EXPECT_TRUE(s.clock24h); }},
        {"TimeStyle", 13, [](const LauncherSettings& s) { EXPECT_FALSE(s.clock24h); }},
        {"EnableMusic", 0, [](const LauncherSettings& s) { EXPECT_FALSE(s.enableMusic); }},
        {"EnableEnv", 0, [](const LauncherSettings& s) { EXPECT_FALSE(s.enableEnv); }},
        {"MusicVolume", 0, [](const LauncherSettings& s) { EXPECT_EQ(s.musicVolume, 0); }},
        {"MusicVolume", 100, [](const LauncherSettings& s) { EXPECT_EQ(s.musicVolume, 100); }},
        {"EnvVolume", 33, [](const LauncherSettings& s) { EXPECT_EQ(s.envVolume, 33); }},
        // Hand-edited volumes out of range would end the program at every start.
        {"MusicVolume", 250, [](const LauncherSettings& s) { EXPECT_EQ(s.musicVolume, 100); }},
        {"EnvVolume", 0xFFFFFFFF, [](const LauncherSettings& s) { EXPECT_EQ(s.envVolume, 0); }},
        {"EnvVolume", 0x80000000, [](const LauncherSettings& s) { EXPECT_EQ(s.envVolume, 0); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(home.SettingsFile("registry.ini"));
        SetNumber(c.name, c.number);
        LauncherSettings settings = LoadRegistrySettings(ShippedDefaults());
        SCOPED_TRACE(c.name);
        c.expect(settings);
    }
}

TEST_F(SettingsStoreTest, AValueThatCannotBeReadKeepsItsField)
{
    SetText("MusicVolume", "80");
    SetNumber("EnvVolume", 10);
    LauncherSettings settings = LoadRegistrySettings(ShippedDefaults());
    EXPECT_EQ(settings.musicVolume, 45);
    EXPECT_EQ(settings.envVolume, 10);
}

TEST_F(SettingsStoreTest, WritesAllValuesInTheirOrderAndReadsThemBack)
{
    LauncherSettings settings = ShippedDefaults();
    settings.clock24h = true;
    settings.exitOnMouseMove = true;
    settings.musicVolume = 1;
    EXPECT_TRUE(SaveRegistrySettings(settings).saved);
    std::string text = RegistryText();
    EXPECT_EQ(text.substr(text.find('[')),
              "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n"
              "\"ShowFPS\"=dword:00000000\n"
              "\"ShowTime\"=dword:00000001\n"
              "\"TimeStyle\"=dword:00000018\n"
              "\"ExitOnMouseMove\"=dword:00000001\n"
              "\"EnableMusic\"=dword:00000001\n"
              "\"EnableEnv\"=dword:00000001\n"
              "\"MusicVolume\"=dword:00000001\n"
              "\"EnvVolume\"=dword:0000004b\n");
    LauncherSettings other;
    EXPECT_EQ(LoadRegistrySettings(other), settings);

    settings.clock24h = false;
    SaveRegistrySettings(settings);
    EXPECT_NE(RegistryText().find("\"TimeStyle\"=dword:0000000c"), std::string::npos);
}

// A line that cannot be read costs its own value only: the rest are read,
// the line is named, and the first save keeps the file as it was beside the
// one it writes, naming where.
TEST_F(SettingsStoreTest, ALineThatCannotBeReadIsSkippedAndTheFileKeptBesideTheSavedOne)
{
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    struct Case {
        const char* what;
        const char* text;
        bool showFpsRead; // the file's ShowFPS=1 is read
        const char* skipped;
    } cases[] = {
        {"one unquoted line",
         "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n"
         "\"ShowFPS\"=dword:00000001\nShowTime = 0\n",
         true, "line 3: a quoted text was expected"},
        {"garbage", "\x7f\x45LF garbage\n\x01\x02\n", false,
         "line 1: a value stands before the first [key]; line 2: a value stands before the first [key]"},
    };
    const std::string file = home.SettingsFile("registry.ini");
    const std::string log = home.File(".local/state/corvale-zintra/launcher.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home.File(".config"));
        std::filesystem::remove(log);
        std::filesystem::create_directories(home.SettingsFile(""));
        TempDir::Write(file, c.text);

        LauncherSettings expected = ShippedDefaults();
        expected.showFps = c.showFpsRead;
        EXPECT_EQ(LoadRegistrySettings(ShippedDefaults()), expected);
        // A person started by a screensaver daemon finds the line named there.
        EXPECT_NE(TempDir::Read(log).find(
                      "settings on lines that cannot be read are skipped, the shipped ones are used for them: " + file +
                      ", " + c.skipped),
                  std::string::npos)
            << TempDir::Read(log);

        expected.exitOnMouseMove = true;
        SettingsSave save = SaveRegistrySettings(expected);
        EXPECT_TRUE(save.saved) << save.problem;
        EXPECT_EQ(TempDir::Read(file + ".unreadable"), c.text);
        EXPECT_NE(TempDir::Read(log).find("the settings file had lines that cannot be read: it is kept as " + file +
                                          ".unreadable, and the settings are written anew"),
                  std::string::npos)
            << TempDir::Read(log);
        EXPECT_EQ(LoadRegistrySettings(LauncherSettings()), expected);
    }
}

// A settings file that cannot be read at all is left as it is (a folder in
// its place stands in for a file of another user's, which root could read):
// the shipped settings are used, and a save says why it cannot be made.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeitherReadNorWrittenOver)
{
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    const std::string file = home.SettingsFile("registry.ini");
    std::filesystem::create_directories(file);
    EXPECT_EQ(LoadRegistrySettings(ShippedDefaults()), ShippedDefaults());
    SettingsSave save = SaveRegistrySettings(LauncherSettings());
    EXPECT_FALSE(save.saved);
    EXPECT_EQ(save.problem, file + " cannot be read: Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(file));
    std::string log = TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log"));
    EXPECT_NE(log.find("the settings are not read, the shipped ones are used: " + save.problem), std::string::npos)
        << log;
    EXPECT_NE(log.find("the settings are not saved: " + save.problem), std::string::npos) << log;
}

// A full disk (/dev/full in place of the file being written fails its writes
// so) keeps the settings saved before and says which file and why.
TEST_F(SettingsStoreTest, ASaveOnAFullDiskSaysWhyAndKeepsTheSavedSettings)
{
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    LauncherSettings saved = ShippedDefaults();
    saved.musicVolume = 7;
    SaveRegistrySettings(saved);
    const std::string file = home.SettingsFile("registry.ini");
    std::filesystem::create_symlink("/dev/full", file + ".new");

    LauncherSettings changed = saved;
    changed.musicVolume = 90;
    SettingsSave save = SaveRegistrySettings(changed);
    EXPECT_FALSE(save.saved);
    EXPECT_EQ(save.problem, file + " cannot be written: No space left on device");
    std::string log = TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log"));
    EXPECT_NE(log.find("the settings are not saved: " + file + " cannot be written: No space left on device"),
              std::string::npos)
        << log;

    std::filesystem::remove(file + ".new");
    EXPECT_EQ(LoadRegistrySettings(LauncherSettings()), saved);
}

// A home that is a file has no settings folder to make: the shipped settings
// are used and neither the read nor the save pretends there is just no folder.
TEST_F(SettingsStoreTest, AHomeThatIsAFileIsNamedWithTheReason)
{
    ScopedEnv state("XDG_STATE_HOME", home.File("state").c_str());
    TempDir::Write(home.File("home-file"), "not a folder");
    ScopedEnv fileHome("HOME", home.File("home-file").c_str());
    EXPECT_EQ(LoadRegistrySettings(ShippedDefaults()), ShippedDefaults());
    EXPECT_FALSE(SaveRegistrySettings(ShippedDefaults()).saved);
    std::string log = TempDir::Read(home.File("state/corvale-zintra/launcher.log"));
    const std::string why = "the folder " + home.File("home-file/.config") + " cannot be made: Not a directory";
    EXPECT_NE(log.find("the settings are not read, the shipped ones are used: " + why), std::string::npos) << log;
    EXPECT_NE(log.find("the settings are not saved: " + why), std::string::npos) << log;
    EXPECT_EQ(TempDir::Read(home.File("home-file")), "not a folder");
}

} // namespace CZ_TEST_FILE
