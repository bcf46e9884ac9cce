#include "launcher/ConfigTable.h"
#include "launcher/SettingsStore.h"
#include "launcher/ShippedResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

using namespace launcher;

namespace {

struct Report {
    std::string text;
    std::string caption;
};

// A table whose faults are collected instead of shown.
class ConfigTableTest : public ::testing::Test {
protected:
    ConfigTable table{[this](const std::string& text, const std::string& caption) {
        reports.push_back({text, caption});
    }};
    std::vector<Report> reports;
};

} // namespace

TEST_F(ConfigTableTest, LinesAreCleanedBeforeAnythingElse)
{
    struct Case {
        const char* line;
        const char* cleaned;
    };
    const Case cases[] = {
        {"MusicVolume = 45", "MusicVolume=45"},
        {" \tMusicVolume\t=\t45 ; the music", "MusicVolume=45"},
        {"; only a comment", ""},
        {"key=value;comment;more", "key=value"},
        {"Ke y=Va\x01lu\x7F"
         "e",
         "Key=Valu\x7F"
         "e"},
        {"caf\xC3\xA9=\xD0\xB4\xD0\xB0", "caf="},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigTable::StripConfigLine(c.line), c.cleaned) << c.line;
}

TEST_F(ConfigTableTest, LinesEndWithCrLfOrEitherAlone)
{
    std::string data = "a=1\r\nb=2\rc=3\nd=4\r\n\r\ne=5";
    std::size_t cursor = 0;
    std::vector<std::string> lines;
    while (cursor < data.size())
        lines.push_back(ConfigTable::ReadConfigLine(data, cursor));
    // A lone LF does not end a line: it is removed with the other control bytes.
    EXPECT_EQ(lines, (std::vector<std::string>{"a=1", "b=2", "c=3\nd=4", "", "e=5"}));
}

TEST_F(ConfigTableTest, EntriesInFileOrderWithFaultsReported)
{
    table.ParseConfigResource("; comment\r\n\r\n ShowFPS = TRUE \r\nbroken line\r\nURL=http://a=b;c\r\nShowFPS=0\r\n");
    ASSERT_EQ(table.Size(), 4u);
    EXPECT_EQ(table.Entry(0), std::make_pair(std::string("ShowFPS"), std::string("TRUE")));
    // The line without "=" is kept whole as key and value, and parsing goes on.
    EXPECT_EQ(table.Entry(1), std::make_pair(std::string("brokenline"), std::string("brokenline")));
    EXPECT_EQ(table.Entry(2), std::make_pair(std::string("URL"), std::string("http://a=b")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "The file def_settings.txt is in the wrong format");
    EXPECT_EQ(reports[0].caption, "");

    // The first entry of a key answers, lower-cased, whatever the key's case.
    EXPECT_EQ(table.GetConfigValue("showfps"), "true");
    EXPECT_EQ(table.GetConfigValue("SHOWFPS"), "true");
    EXPECT_EQ(table.GetConfigInt("ShowFps"), 1);
    EXPECT_EQ(reports.size(), 1u);

    EXPECT_EQ(table.GetConfigValue("Missing_Key"), "");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].text, "A setting is not found in the file def_settings.txt");
    EXPECT_EQ(reports[1].caption, "missing_key");
}

TEST_F(ConfigTableTest, NumbersOfValues)
{
    table.ParseConfigResource("a=TRUE\r\nb=False\r\nc=12abc\r\nd=abc\r\ne=\r\nf=-7\r\ng=99999999999\r\nh=1true\r\n");
    struct Case {
        const char* key;
        int number;
    };
    const Case cases[] = {{"a", 1}, {"b", 0}, {"c", 12}, {"d", 0}, {"e", 0}, {"f", -7}, {"g", 2147483647}, {"h", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(table.GetConfigInt(c.key), c.number) << c.key;
    EXPECT_TRUE(reports.empty());
    // A missing key reads as 0, so as off for a switch.
    EXPECT_EQ(table.GetConfigInt("nothing"), 0);
}

TEST_F(ConfigTableTest, EntriesPastTheCapacityAreDropped)
{
    std::string data;
    for (int i = 0; i < 120; ++i)
        data += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    table.ParseConfigResource(data);
    EXPECT_EQ(table.Size(), ConfigTable::CAPACITY);
    EXPECT_EQ(table.GetConfigInt("key99"), 99);
}

TEST_F(ConfigTableTest, ShippedDefaults)
{
    table.ParseConfigResource(ShippedResource("def_settings.txt"));
    LauncherSettings defaults = LoadDefaultSettings(table);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(defaults.enableMusic);
    EXPECT_TRUE(defaults.enableEnv);
    EXPECT_EQ(defaults.musicVolume, 45);
    EXPECT_EQ(defaults.envVolume, 75);
    EXPECT_TRUE(defaults.showTime);
    EXPECT_FALSE(defaults.showFps);
    EXPECT_FALSE(defaults.clock24h);
    EXPECT_FALSE(defaults.exitOnMouseMove);
    EXPECT_EQ(table.GetConfigValue("main_web_site_url").rfind("https://", 0), 0u);
}

TEST_F(ConfigTableTest, DefaultsNeverComeFromTheMouseSwitchAndVolumesAreClamped)
{
    table.ParseConfigResource("ExitOnMouseMove=true\r\nDigClock_24H=1\r\nShowFPS=true\r\nShowTime=0\r\n"
                              "Music=2\r\nEnvironment=false\r\nMusicVolume=250\r\nEnvVolume=-3\r\n");
    LauncherSettings defaults = LoadDefaultSettings(table);
    EXPECT_FALSE(defaults.exitOnMouseMove);
    EXPECT_TRUE(defaults.clock24h);
    EXPECT_TRUE(defaults.showFps);
    EXPECT_FALSE(defaults.showTime);
    EXPECT_TRUE(defaults.enableMusic);
    EXPECT_FALSE(defaults.enableEnv);
    EXPECT_EQ(defaults.musicVolume, 100);
    EXPECT_EQ(defaults.envVolume, 0);
    EXPECT_TRUE(reports.empty());
}

} // namespace CZ_TEST_FILE
