#include "game/core/files/DataFolder.h"
#include "game/core/failure/HtmlLog.h"
#include "support/Cp1251.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace CZ_TEST_FILE {

namespace {

class HtmlLogTest : public ::testing::Test {
protected:
    void SetUp() override { SetDataFolderPath(dir.Folder()); }
    void TearDown() override { SetDataFolderPath(""); }
    std::string LogText() const { return TempDir::Read(dir.File("log.htm")); }

    TempDir dir;
};

const char* const STAMP = "<B><Font Size = 2 Color = DarkGreen Face = Verdana><\\d\\d\\.\\d\\d\\.\\d{4} - "
                          "\\d\\d:\\d\\d:\\d\\d> \n</Font></B>";

} // namespace

TEST(HtmlLogEscape, EscapesOnlyTheThreeMarks)
{
    EXPECT_EQ(HtmlLog::Escape("a&b<c>d \"q\" 'x'\nz"), "a&amp;b&lt;c&gt;d \"q\" 'x'\nz");
    EXPECT_EQ(HtmlLog::Escape("&amp;"), "&amp;amp;");
    EXPECT_EQ(HtmlLog::Escape(""), "");
}

TEST(HtmlLogTimeStamp, PadsFieldsBelowTen)
{
    std::tm t{};
    t.tm_mday = 1;
    t.tm_mon = 1; // February
    t.tm_year = 2009 - 1900;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    std::ostringstream out;
    HtmlLog::WriteTimeStamp(out, t);
    EXPECT_EQ(out.str(), "<B><Font Size = 2 Color = DarkGreen Face = Verdana><01.02.2009 - 09:05:03> \n</Font></B>");
}

TEST_F(HtmlLogTest, InfoLineHasStampColourAndEscapedText)
{
    GetLog().WriteInfo("a < b", "Green");
    std::regex expected(std::string(STAMP) + "<Font Size = 2 Color = Green Face = Verdana>a &lt; b</Font><BR>");
    EXPECT_TRUE(std::regex_match(LogText(), expected)) << LogText();
}

TEST_F(HtmlLogTest, ErrorLineHasRedTitleAndBlackText)
{
    LogError("Assertion failed: x > 0\n\nfile.h, line 3");
    std::regex expected(
        std::string(STAMP) +
        "<B><Font Size = 2 Color = Red Face = Verdana>ERROR : </B></Font>"
        "<Font Size = 2 Color = Black Face = Verdana>Assertion failed: x &gt; 0\n\nfile.h, line 3</Font><BR>");
    EXPECT_TRUE(std::regex_match(LogText(), expected)) << LogText();
}

TEST_F(HtmlLogTest, EntriesAppendInOrder)
{
    LogLine("first");
    GetLog().WriteTitledError("T&", "second");
    std::string text = LogText();
    auto first = text.find("Color = Black Face = Verdana>first</Font><BR>");
    auto second = text.find("T&amp; : </B></Font>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

TEST_F(HtmlLogTest, EachStartAppendsHeaderUnlessRecreated)
{
    const std::string header = "<Html><Meta Charset = \"UTF-8\"><Title>Log File</Title>\n<Body BgColor = Cornsilk>\n";
    OpenLog(false);
    LogLine("run one");
    OpenLog(false);
    std::string twoRuns = LogText();
    EXPECT_EQ(twoRuns.find(header), 0u);
    EXPECT_NE(twoRuns.find("run one"), std::string::npos);
    EXPECT_EQ(twoRuns.substr(twoRuns.size() - header.size()), header);

    OpenLog(true);
    EXPECT_EQ(LogText(), header);
}

// Logging must not fail the program: an entry that cannot be written is lost,
// nothing is created on the way, and the log works again once it can.
TEST_F(HtmlLogTest, EntriesForAMissingFolderAreLostAndCreateNothing)
{
    SetDataFolderPath(dir.File("missing/deeper/"));
    LogLine("lost");
    LogError("lost too");
    OpenLog(true);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    SetDataFolderPath(dir.Folder());
    LogLine("kept");
    std::string text = LogText();
    EXPECT_NE(text.find("kept"), std::string::npos) << text;
    EXPECT_EQ(text.find("lost"), std::string::npos) << text;
}

// Texts made for the game on Windows come in code page 1251 bytes, file names
// and script texts in UTF-8: the log holds one encoding, the one its header
// declares.
TEST(HtmlLogText, CodePageBytesBecomeUtf8AndUtf8Stays)
{
    struct Case {
        std::string text;
        std::string utf8;
    } cases[] = {
        {"plain <text>", "plain <text>"},
        {Cp1251("Имя закрывающего тега"), "Имя закрывающего тега"},
        {"Имя закрывающего тега", "Имя закрывающего тега"},
        {Cp1251("Не удалось открыть файл ") + "café.xml", "Не удалось открыть файл café.xml"},
        {Cp1251("№ «ё»"), "№ «ё»"},
        {"\x98", "\xEF\xBF\xBD"},       // no character in the page
        {"\xD0", "Р"},                  // a lead byte at the end
        {"\xED\xA0\x80", "н\xC2\xA0Ђ"}, // a surrogate is no UTF-8: three page characters
        {"\xF0\x9F\x90\x9F fish", "\xF0\x9F\x90\x9F fish"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlLog::ToUtf8(c.text), c.utf8) << c.text;
}

TEST_F(HtmlLogTest, EntriesAreWrittenInUtf8)
{
    OpenLog(true);
    LogError(Cp1251("Сообщение ") + "café " + Cp1251("не обработано"));
    GetLog().WriteTitledError(Cp1251("Ошибка"), "x");
    std::string text = LogText();
    EXPECT_NE(text.find("<Meta Charset = \"UTF-8\">"), std::string::npos) << text;
    EXPECT_NE(text.find("Сообщение café не обработано"), std::string::npos) << text;
    EXPECT_NE(text.find("Ошибка : "), std::string::npos) << text;
}

// Where the log cannot be written (a file stands where its folder should), the
// reason and every entry go to standard error instead of being lost unseen.
TEST_F(HtmlLogTest, AnUnwritableLogSaysWhyOnStandardError)
{
    TempDir::Write(dir.File("blocker"), "a file, not a folder");
    SetDataFolderPath(dir.File("blocker") + "/");
    testing::internal::CaptureStderr();
    OpenLog(true);
    LogError(Cp1251("Ошибка") + " one");
    LogLine("two");
    std::string errors = testing::internal::GetCapturedStderr();
    std::string reason = "Cannot write the log " + dir.File("blocker") + "/log.htm: Not a directory\n";
    EXPECT_EQ(errors.find(reason), 0u) << errors;
    EXPECT_EQ(errors.find(reason, 1), std::string::npos) << "the reason is given once: " << errors;
    EXPECT_NE(errors.find("ERROR: Ошибка one\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("two\n"), std::string::npos) << errors;
}

// A full disk opens the log for appending as ever and fails only its writes
// (/dev/full fails them so): the reason is said once, the entries go to
// standard error, and once the log can be written again it is used again.
TEST_F(HtmlLogTest, AFullDiskSaysWhyOnStandardError)
{
    std::filesystem::create_symlink("/dev/full", dir.File("log.htm"));
    testing::internal::CaptureStderr();
    LogError("one");
    LogLine("two");
    OpenLog(false);
    std::string errors = testing::internal::GetCapturedStderr();
    std::string reason = "Cannot write the log " + dir.File("log.htm") + ": No space left on device\n";
    EXPECT_EQ(errors.find(reason), 0u) << errors;
    EXPECT_EQ(errors.find(reason, 1), std::string::npos) << "the reason is given once: " << errors;
    EXPECT_NE(errors.find("ERROR: one\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("two\n"), std::string::npos) << errors;

    std::filesystem::remove(dir.File("log.htm"));
    testing::internal::CaptureStderr();
    LogLine("kept");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(LogText().find("kept"), std::string::npos);
}

// The reason given is the failed write's own, whatever the entry holds: here
// its code page bytes are converted after the write has failed, in a fresh
// process where the conversion runs for the first time and sets errno.
TEST_F(HtmlLogTest, AFullDiskGivesTheReasonOfTheWriteWhateverTheEntryHolds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::create_symlink("/dev/full", dir.File("log.htm"));
    EXPECT_EXIT(
        {
            LogError(Cp1251("Ошибка") + " one");
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "Cannot write the log [^\n]*log.htm: No space left on device\n");
}

} // namespace CZ_TEST_FILE
