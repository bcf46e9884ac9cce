/*
 * Checks how UiTextTable turns a text resource into stored lines and answers lookups from them.
 * The first test calls the line reader alone, with a cursor that moves through the data. The
 * others go through Load and then ask for a text by its key or for the lines of the About box. Key
 * and text are two neighbouring stored lines, so the order of the lines in the data decides the
 * answers. Small texts made up here cover the rules, and the shipped resource is checked last.
 */
#include "launcher/UiTextTable.h"
#include "launcher/ShippedResources.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

using namespace launcher;

TEST(UiTextTableTest, LinesDropCrAndNulAndEndAtLf)
{
    // The length of 16 is given because the literal holds a NUL: without it the string would end
    // after "tw". It counts 5 for "one" with CR and LF, 4 for "tw", NUL and "o", 3 for the LFs and
    // 4 for "last".
    std::string data = std::string("one\r\ntw\0o\n\n\nlast", 16);
    std::size_t cursor = 0;
    EXPECT_EQ(UiTextTable::ReadResourceLine(data, cursor), "one");
    EXPECT_EQ(UiTextTable::ReadResourceLine(data, cursor), "two");
    EXPECT_EQ(UiTextTable::ReadResourceLine(data, cursor), "");
    EXPECT_EQ(UiTextTable::ReadResourceLine(data, cursor), "");
    // No LF follows "last", so the end of the data ends the line and the cursor stops at the size.
    EXPECT_EQ(UiTextTable::ReadResourceLine(data, cursor), "last");
    EXPECT_EQ(cursor, data.size());
}

TEST(UiTextTableTest, KeysAndTheirTexts)
{
    UiTextTable table;
    table.Load("#Show_FPS#\r\n\r\nShow FPS\n#ok#\nOK\n#music#\nMusic\n#LongKeyName#\n#Text With Case#\nText With Case\n"
               "#last#");
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        // Case of A to Z is ignored on both sides; the empty line is not a text.
        {"show_fps", "Show FPS"},
        {"SHOW_FPS", "Show FPS"},
        {"OK", "OK"},
        // A key that begins a key line answers it when the lengths are within 2 ...
        {"music#", "Music"},
        {"musi", ""},
        {"musical", ""},
        {"#music#", ""},
        // ... and the text is the next stored line, even another key line.
        {"longkeyname", "#text with case#"},
        {"text with case", "Text With Case"},
        // The last line has no text after it; texts are not keys.
        {"last", ""},
        {"Show FPS", ""},
        {"nothing", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetUiText(c.key), c.text) << c.key;
}

TEST(UiTextTableTest, AboutLines)
{
    struct Case {
        const char* text;
        std::array<std::string, UiTextTable::ABOUT_LINES> lines;
    };
    // A percent sign parts the lines: two in a row give an empty line, missing lines stay empty,
    // and what follows the eighth is dropped.
    const Case cases[] = {
        {"A%%C%D%E%F%G", {"A", "", "C", "D", "E", "F", "G", ""}},
        {"only one", {"only one", "", "", "", "", "", "", ""}},
        {"1%2%3%4%5%6%7%8%9%10", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const Case& c : cases) {
        UiTextTable table;
        table.Load(std::string("#about_window_text#\n") + c.text + "\n");
        EXPECT_EQ(table.AboutLines(), c.lines) << c.text;
    }
    // A table without lines still gives an array whose first entry can be read.
    UiTextTable empty;
    empty.Load("");
    EXPECT_EQ(empty.AboutLines()[0], "");
}

TEST(UiTextTableTest, LinesPastTheCapacityAreDropped)
{
    std::string data;
    for (int i = 0; i < 150; ++i)
        data += "#k" + std::to_string(i) + "#\ntext " + std::to_string(i) + "\n";
    UiTextTable table;
    table.Load(data);
    EXPECT_EQ(table.Size(), UiTextTable::CAPACITY);
    EXPECT_EQ(table.GetUiText("k99"), "text 99");
    EXPECT_EQ(table.GetUiText("k100"), "");
}

TEST(UiTextTableTest, ShippedTexts)
{
    UiTextTable table;
    table.Load(ShippedResource("ui_texts.txt"));
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"screensaver_configuration", "Kestrune 3D Screensaver Configuration"},
        {"misc_options", "Misc Options"},
        {"show_fps", "Show FPS"},
        {"show_time", "Show Time"},
        {"12h_style", "12h format"},
        {"24h_style", "24h format"},
        {"exit_on_mouse_move", "Exit on Mouse Move"},
        {"sound_control", "Sound Control"},
        {"enable_music", "Enable Music"},
        {"enable_environment", "Enable Sounds"},
        {"music_volume", "Music Volume"},
        {"env_volume", "Sounds Volume"},
        {"products", "Products"},
        {"visit_our_official_web-site_for_more_great_3d_screensavers",
         "Visit our official web-site for more great 3D screensavers"},
        {"visit...", "Visit..."},
        {"about", "About"},
        {"restore_defaults", "Restore Defaults"},
        {"ok", "OK"},
        {"cancel", "Cancel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetUiText(c.key), c.text) << c.key;
    const auto& about = table.AboutLines();
    EXPECT_EQ(about[0], "Kestrune 3D Screensaver");
    EXPECT_EQ(about[1], "");
    // These lines must only hold something, so their wording can change without touching the test.
    for (int i = 2; i < 7; ++i)
        EXPECT_FALSE(about[i].empty()) << i;
    EXPECT_EQ(about[7], "");
}

} // namespace CZ_TEST_FILE
