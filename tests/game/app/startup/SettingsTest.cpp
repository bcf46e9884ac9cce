#include "game/app/text/ReadNvp.h"
#include "game/app/startup/Settings.h"

#include "platform/win32/files/FileSystem.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace CZ_TEST_FILE {

namespace {

const std::string SHIPPED = "path = .\\base\n"
                            "useAppData = false\n"
                            "recreateLog = false\n"
                            "dev = false\n"
                            "useCompressedData = true\n"
                            "locale = English\n"
                            "codepage = 1252\n";

// settings.ini in a folder with a "base" folder beside it; the current
// directory is given back after each test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startDirectory = win32::GetCurrentDirectory();
        win32::CreateDirectory(folder.File("base"));
    }
    void TearDown() override { win32::SetCurrentDirectory(startDirectory); }

    // Reads the text as settings.ini, in text mode as the program does.
    Settings ReadText(const std::string& text)
    {
        TempDir::Write(folder.File("settings.ini"), text);
        win32::SetCurrentDirectory(folder.Path());
        std::FILE* f = win32::OpenFile("settings.ini", "r");
        EXPECT_NE(f, nullptr);
        struct Closer {
            std::FILE* f;
            ~Closer() { std::fclose(f); }
        } closer{f};
        return Settings::Read(f);
    }

    std::string FailureReading(const std::string& text)
    {
        return FailureOf([&] { ReadText(text); });
    }

    TempDir folder;
    std::string startDirectory;
};

} // namespace

TEST(ReadNvpTest, SplitsNameAndValue)
{
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"path = .\\base", true, "path", ".\\base"},
        {"useAppData=false", true, "useAppData", "false"},
        {"a==b", true, "a", "b"},
        {"   dev = true  ", true, "dev", "true  "}, // leading blanks skipped, trailing kept
        {"locale = =English", true, "locale", "English"},
        {"", false, "", ""},
        {"  = 1", false, "", ""},    // no name
        {"codepage", false, "", ""}, // line ends inside the name
        {"codepage 1252", false, "", ""},
        {"codepage =  ", false, "", ""}, // no value
    };
    for (const Case& c : cases) {
        std::string name, value;
        EXPECT_EQ(utils::ReadNvp(c.line, name, value), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(name, c.name) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

TEST_F(SettingsTest, ShippedFileReadsAndMovesIntoThePathFolder)
{
    Settings settings = ReadText(SHIPPED);
    EXPECT_EQ(settings.path, ".\\base");
    EXPECT_FALSE(settings.useAppData);
    EXPECT_FALSE(settings.recreateLog);
    EXPECT_FALSE(settings.dev);
    EXPECT_TRUE(settings.useCompressedData);
    EXPECT_EQ(settings.locale, "English");
    EXPECT_EQ(settings.codepage, 1252);
    EXPECT_EQ(win32::GetCurrentDirectory(), folder.File("base"));
}

TEST_F(SettingsTest, CrLfLinesNoBlanksAndExtraLinesAreAccepted)
{
    Settings settings =
        ReadText("path=.\r\nuseAppData=true\r\nrecreateLog = true\r\ndev = true\r\n"
                 "useCompressedData = false\r\nlocale = Russian\r\ncodepage = 1251\r\nanything else\r\n");
    EXPECT_TRUE(settings.useAppData);
    EXPECT_TRUE(settings.recreateLog);
    EXPECT_TRUE(settings.dev);
    EXPECT_FALSE(settings.useCompressedData);
    EXPECT_EQ(settings.locale, "Russian");
    EXPECT_EQ(settings.codepage, 1251);
}

TEST_F(SettingsTest, BrokenFilesFailWithTheirCheck)
{
    struct Case {
        std::string text;
        std::string failure;
    };
    std::string swapped = SHIPPED;
    swapped.replace(0, swapped.find('\n') + 1, "");
    swapped.insert(swapped.find("dev"), "path = .\\base\n");
    // A line's name or form that is wrong is said in words, with the line of
    // the file; bytes that are no text are shown as escapes, never as the
    // letters of some code page, and a long line is cut.
    const std::string form = ", a line 'name = value' was expected";
    // A folder that cannot be entered: as written, where it was looked for
    // from, and the system's reason.
    const std::string from = " cannot be entered from " + std::filesystem::canonical(folder.Path()).string() + ": ";
    const std::string missing = from + "No such file or directory";
    const Case cases[] = {
        {swapped, "settings.ini, line 1: the name 'path' was expected: \"useAppData = false\""},
        {SHIPPED.substr(0, SHIPPED.rfind("codepage")), "settings.ini, line 7: the file ends" + form},
        {"path = .\\base\nuseAppData = false\nrecreateLog = False\n",
         "The value of recreateLog in settings.ini is not true or false: \"False\""},
        {"path = .\\nowhere\n", "settings.ini, line 1: the folder \".\\nowhere\"" + missing},
        {"path = settings.ini\n", "settings.ini, line 1: the folder \"settings.ini\"" + from + "Not a directory"},
        {SHIPPED.substr(0, SHIPPED.rfind("codepage")) + "codepage = 12x2\n",
         "The codepage in settings.ini is not a decimal integer: \"12x2\""},
        {SHIPPED.substr(0, SHIPPED.rfind("locale")) + "language = English\n",
         "settings.ini, line 6: the name 'locale' was expected: \"language = English\""},
        {"", "settings.ini, line 1: empty" + form},
        {"\n" + SHIPPED, "settings.ini, line 1: empty" + form},
        {" \t\n", "settings.ini, line 1: empty" + form + ": \" \\x09\""},
        {"= .\\base\n", "settings.ini, line 1: no name" + form + ": \"= .\\base\""},
        {"\xFE\xFF\x01\n", "settings.ini, line 1: no name" + form + ": \"\\xFE\\xFF\\x01\""},
        {"path .\\base\n", "settings.ini, line 1: no '=' after the name" + form + ": \"path .\\base\""},
        {"path = \n", "settings.ini, line 1: no value after the '='" + form + ": \"path = \""},
        {std::string("[Settings\x01\xff\n"),
         "settings.ini, line 1: no '=' after the name" + form + ": \"[Settings\\x01\\xFF\""},
        {"path" + std::string(80, 'x') + "\n",
         "settings.ini, line 1: no '=' after the name" + form + ": \"path" + std::string(56, 'x') + "...\""},
        // Text in UTF-8 is shown as it is; a byte of another code page is not.
        {"path = .\\Donn\xC3\xA9"
         "es\n",
         "settings.ini, line 1: the folder \".\\Donn\xC3\xA9"
         "es\"" +
             missing},
        {"path = .\\Donn\xE9"
         "es\n",
         "settings.ini, line 1: the folder \".\\Donn\\xE9es\"" + missing},
        {SHIPPED.substr(0, SHIPPED.rfind("codepage")) + "codepage = 12\xB2\n",
         "The codepage in settings.ini is not a decimal integer: \"12\\xB2\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureReading(c.text), c.failure) << c.text;
        win32::SetCurrentDirectory(startDirectory);
    }
}

// The line reader refuses a carriage return that is no part of a line end;
// its report names the file and the line, which the check alone did not.
TEST_F(SettingsTest, ALoneCarriageReturnIsReportedWithItsLine)
{
    std::string text = FailureText([&] { ReadText("path = .\\base\r\nuseAppData = false\rtrue\n"); });
    EXPECT_EQ(text.substr(0, text.find("\n\n")), "Assertion failed: c != 13");
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "while reading settings.ini, line 2");
}

TEST(ReadDecimalValueTest, OnlyDecimalIntegersPass)
{
    struct Case {
        const char* text;
        int value; // when it passes
        bool ok;
    };
    const Case cases[] = {
        {"1252", 1252, true},
        {" 45 ", 45, true},
        {"-3", -3, true},
        {"+7", 7, true},
        {"2147483647", 2147483647, true},
        {"-2147483648", -2147483647 - 1, true},
        {"2147483648", 0, false},
        {"99999999999999999999", 0, false},
        {"", 0, false},
        {"-", 0, false},
        {"12x", 0, false},
        {"0x10", 0, false},
        {"1 2", 0, false},
        {"4.5", 0, false},
        {"abc", 0, false},
    };
    for (const Case& c : cases) {
        int value = 0;
        std::string failure =
            FailureOf([&] { value = ReadDecimalValue(c.text, "Command-line value 1 (music volume)"); });
        if (c.ok) {
            EXPECT_EQ(failure, "") << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(failure,
                      std::string("Command-line value 1 (music volume) is not a decimal integer: \"") + c.text + "\"");
        }
    }
}

} // namespace CZ_TEST_FILE
