/*
 * Exercises the file and path helpers against real files in a temporary folder and against plain
 * strings. Lines are read from a stream until its end is reported, and folders are listed through
 * a Windows mask filtered by an attribute condition. The text helpers normalise paths, turn
 * backslashes into slashes and fill in bracketed tokens. Broken preconditions are run inside
 * Refusal or Refuses, which hand back the failure for comparison instead of letting it end the
 * run.
 */
#include "game/core/files/Files.h"
#include "platform/win32/files/FileSystem.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

using namespace win32;

namespace {

// Every line ReadLine gives until the stream reports the end.
std::vector<std::string> Lines(const std::string& file, const std::string& mode)
{
    std::FILE* f = OpenFile(file, mode);
    EXPECT_NE(f, nullptr) << file;
    std::vector<std::string> lines;
    // EXPECT_NE records the failure but does not leave the function, so a null stream has to be
    // turned away before feof.
    if (!f)
        return lines;
    // The end is reported after a read has run into it, not on reaching the last byte. A text
    // ending in a line feed therefore gives one more empty line: "run\nstop\n" reads as "run",
    // "stop" and "".
    while (!std::feof(f)) {
        lines.push_back(String::ReadLine(f));
        // Keeps a reader that never reaches the end from looping for ever; the longest case here
        // has three lines.
        if (lines.size() > 100)
            break;
    }
    std::fclose(f);
    return lines;
}

} // namespace

TEST(ReadLineTest, LinesWithoutTheirLineFeed)
{
    TempDir dir;
    std::string longLine(300, 'x');
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    // The 64, 65 and 300 character lines must come back in one piece, so a line's length may not
    // show in the result. An empty file still gives one empty line, because the loop reads before
    // the end is known.
    const Case cases[] = {
        {"run\nstop\n", {"run", "stop", ""}},
        {"run\nstop", {"run", "stop"}}, // no line feed at the end
        {"a\r\nb\r\n", {"a", "b", ""}}, // text mode
        {"\n\nx", {"", "", "x"}},
        {"", {""}},
        {longLine + "\nz", {longLine, "z"}},
        {std::string(64, 'a') + "\n" + std::string(65, 'b'), {std::string(64, 'a'), std::string(65, 'b')}},
        {"\xcf\xf0\xe8\xe2\xe5\xf2\n", {"\xcf\xf0\xe8\xe2\xe5\xf2", ""}}, // code page bytes stay
    };
    for (const Case& c : cases) {
        TempDir::Write(dir.File("lines.txt"), c.content);
        EXPECT_EQ(Lines(dir.File("lines.txt"), "rt"), c.lines) << c.content;
    }
}

TEST(ReadLineTest, CarriageReturnInBinaryModeAndNullStreamFail)
{
    TempDir dir;
    TempDir::Write(dir.File("crlf.txt"), "a\r\nb\r\n");
    // Binary mode leaves the carriage return before the line feed, and ReadLine refuses it. The
    // same bytes opened with "rt" read as "a", "b" and "" in the test above.
    std::FILE* f = OpenFile(dir.File("crlf.txt"), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Refusal([&] { String::ReadLine(f); }), "Assertion failed in Files.cpp");
    std::fclose(f);
    EXPECT_EQ(Refusal([] { String::ReadLine(NULL); }), "Assertion failed in Files.cpp");
}

TEST(DirectoryListingTest, SortedNamesThatMatchTheCondition)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("Res/Sub"));
    // Mixed case shows the sort order: "Bubble.png" has to land between "a.png" and "notes.txt",
    // while a plain byte order would put the capital B first.
    for (const char* name : {"zz.png", "Bubble.png", "a.png", ".secret", "notes.txt"})
        TempDir::Write(dir.File(std::string("Res/") + name), "");
    // The folder was created as "Res"; the mask spells it in lower case and with backslashes, and
    // must still find it.
    std::string mask = dir.Path() + "\\res\\*";
    FileAttributesCondition any(0, 0);

    using Names = std::vector<std::string>;
    EXPECT_EQ(GetDirectoryListing(mask, any),
              (Names{".", "..", ".secret", "a.png", "Bubble.png", "notes.txt", "Sub", "zz.png"}));
    // Dropping directories removes ".", ".." and "Sub"; dropping hidden files removes ".secret",
    // since a leading dot counts as hidden.
    EXPECT_EQ(GetDirectoryListing(mask, any.ExcludeDirectories().ExcludeHidden()),
              (Names{"a.png", "Bubble.png", "notes.txt", "zz.png"}));
    EXPECT_EQ(GetDirectoryListing(mask, FileAttributesCondition(FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY)),
              (Names{".", "..", "Sub"}));
    EXPECT_EQ(GetDirectoryListing(dir.Path() + "\\res\\*.PNG", any), (Names{"a.png", "Bubble.png", "zz.png"}));
    // An existing folder without a match gives an empty list. A missing folder is a failure
    // instead, as the next test shows.
    EXPECT_EQ(GetDirectoryListing(dir.Path() + "\\res\\*.jpg", any), Names{});
    // Without a wildcard the mask names the folder itself, and the listing gives the name as
    // stored on disk, not as asked for.
    EXPECT_EQ(GetDirectoryListing(dir.Path() + "\\RES", any), Names{"Res"});
}

TEST(DirectoryListingTest, MissingFolderIsReportedWithTheMask)
{
    TempDir dir;
    std::string mask = dir.Path() + "\\screenbranding\\*.jpg";
    EXPECT_TRUE(Refuses([&] { GetDirectoryListing(mask, FileAttributesCondition(0, 0)); }, "Files.cpp", {mask}));
}

TEST(PathTextTest, CanonicalizePath)
{
    struct Case {
        const char* path;
        const char* canonical;
    };
    // A ".." removes the part before it, so "a\\b\\..\\c.png" loses "b". At the start there is
    // nothing to remove and it stays. Forward slashes come out as backslashes.
    const Case cases[] = {
        {"a\\b\\..\\c.png", "a\\c.png"},
        {"\\x\\y", "x\\y"}, // the leading backslash dropped
        {"textures\\.\\fish\\..\\bg.png", "textures\\bg.png"},
        {"a/b/../c", "a\\c"},
        {"..\\screenbranding\\logo.jpg", "..\\screenbranding\\logo.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanonicalizePath(c.path), c.canonical) << c.path;

    // An overlong path is refused rather than cut short, and the report quotes it whole in
    // parentheses.
    std::string tooLong(300, 'a');
    EXPECT_TRUE(Refuses([&] { CanonicalizePath(tooLong); }, "Files.cpp", {"(" + tooLong + ")"}));
}

TEST(PathTextTest, SlashesFromBackslashes)
{
    EXPECT_EQ(SlashesFromBackslashes("Textures\\Fish\\gold.png"), "Textures/Fish/gold.png");
    // Characters are swapped one for one, so a doubled backslash becomes a doubled slash and the
    // length stays the same.
    EXPECT_EQ(SlashesFromBackslashes("a/b\\\\c"), "a/b//c");
    EXPECT_EQ(SlashesFromBackslashes(""), "");
}

TEST(PathTextTest, ReplaceBracketedToken)
{
    struct Case {
        std::string text;
        std::string token;
        std::string value;
        std::string result;
        bool changed;
    };
    // The token is passed with its brackets. Every occurrence is replaced, other bracketed names
    // stay as they are, and an empty value just removes the token.
    const Case cases[] = {
        {"images/[locale]/logo_[size].png", "[locale]", "en", "images/en/logo_[size].png", true},
        {"[locale][locale]x[locale]", "[locale]", "ru", "ruruxru", true},
        {"no brackets", "[locale]", "en", "no brackets", false},
        {"[other] and [size]", "[locale]", "en", "[other] and [size]", false},
        // The inserted text is not searched again.
        {"[name].[ext]", "[name]", "[ext]", "[ext].[ext]", true},
        {"[a]", "[a]", "", "", true},
        {"", "[a]", "x", "", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        bool changed = false;
        ReplaceBracketedToken(text, c.token, c.value, changed);
        EXPECT_EQ(text, c.result) << c.text;
        EXPECT_EQ(changed, c.changed) << c.text;
    }
    // The flag is only ever set.
    std::string text = "plain";
    // One flag can thus be passed through several replacements and tell at the end whether any of
    // them changed the text; a call without a match must not clear it.
    bool changed = true;
    ReplaceBracketedToken(text, "[locale]", "en", changed);
    EXPECT_TRUE(changed);
}

TEST(PathTextTest, UnpairedBracketsAreReported)
{
    struct Case {
        const char* text;
        const char* failure;
    };
    // Brackets are checked even where the token itself is fine: in "[locale] then ]" the stray
    // bracket after a good token is enough to refuse the text.
    const Case cases[] = {
        {"a]b", "Assertion failed in Files.cpp"},
        {"[a", "Assertion failed in Files.cpp"},
        {"x]y[z]", "Assertion failed in Files.cpp"},
        {"[locale] then ]", "Assertion failed in Files.cpp"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        bool changed = false;
        EXPECT_EQ(Refusal([&] { ReplaceBracketedToken(text, "[locale]", "en", changed); }), c.failure) << c.text;
    }
}

TEST(CurrentDirectoryTest, IsTheStartDirectoryWithoutTrailingSeparator)
{
    // This holds as long as nothing has changed the working directory since CurrentDirectory was
    // set.
    EXPECT_EQ(CurrentDirectory, std::filesystem::current_path().string());
    EXPECT_NE(CurrentDirectory.back(), '/');
}

} // namespace CZ_TEST_FILE
