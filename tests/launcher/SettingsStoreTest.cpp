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
    SaveRegistrySettings(settings);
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

TEST_F(SettingsStoreTest, ABrokenRegistryFileKeepsTheDefaultsAndIsNotOverwritten)
{
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    std::filesystem::create_directories(home.SettingsFile(""));
    const std::string broken = "; settings\n[Key]\n\"ShowFPS\"=dword:1\n[unclosed\n";
    TempDir::Write(home.SettingsFile("registry.ini"), broken);
    EXPECT_EQ(LoadRegistrySettings(ShippedDefaults()), ShippedDefaults());
    SaveRegistrySettings(LauncherSettings());
    EXPECT_EQ(RegistryText(), broken);
    // Both are told, naming the file and the line, where a person started by a
    // screensaver daemon can find it.
    std::string log = TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log"));
    const std::string where = home.SettingsFile("registry.ini") + ", line 4: a key line must be [name]";
    EXPECT_NE(log.find("the settings are not read, the shipped ones are used: " + where), std::string::npos) << log;
    EXPECT_NE(log.find("the settings are not saved: " + where), std::string::npos) << log;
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
    SaveRegistrySettings(changed);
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
    SaveRegistrySettings(ShippedDefaults());
    std::string log = TempDir::Read(home.File("state/corvale-zintra/launcher.log"));
    const std::string why = "the folder " + home.File("home-file/.config") + " cannot be made: Not a directory";
    EXPECT_NE(log.find("the settings are not read, the shipped ones are used: " + why), std::string::npos) << log;
    EXPECT_NE(log.find("the settings are not saved: " + why), std::string::npos) << log;
    EXPECT_EQ(TempDir::Read(home.File("home-file")), "not a folder");
}

} // namespace CZ_TEST_FILE
