/*
 * Checks Windows-style file calls carried out on a POSIX file system. Paths may use either
 * separator and any letter case, and NativePath shows how they are matched to the names on disk;
 * the other calls are then tried with such spellings too. Failures are checked through the return
 * value and often through GetLastError, which has to be read before another call can change it.
 * Tests that touch the current directory or the environment change state of the whole process, so
 * they put it back or use ScopedEnv.
 */
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/process/LastError.h"
#include "support/Backslashed.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace CZ_TEST_FILE {

using namespace win32;

namespace {

// Reads from the current position, so after a seek it gives only the rest. The character is kept
// in an int so that EOF stays distinct from the byte 0xFF.
std::string ReadAll(std::FILE* file)
{
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

// A file that fails to open gives a marker text, so the caller's comparison fails with a readable
// message instead of a null file being read.
std::string ReadThrough(const std::string& path, const std::string& mode)
{
    std::FILE* file = OpenFile(path, mode);
    if (!file)
        return "<not opened>";
    std::string text = ReadAll(file);
    std::fclose(file);
    return text;
}

// The names mix upper and lower case on purpose, so that a lookup in another case has to search
// the folder. gtest builds a new fixture object for each test, and SetUp fills its folder again.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("Data/Fish"));
        TempDir::Write(dir.File("Data/Fish/Gold.txt"), "gold");
        TempDir::Write(dir.File("Data/readme.TXT"), "readme");
    }
    TempDir dir;
};

} // namespace

// Existing parts come back in their spelling on disk. Dot parts are kept rather than folded, and a
// trailing separator survives.
TEST_F(FileSystemTest, NativePathTakesBothSeparatorsAndAnyCase)
{
    struct Case {
        const char* written;
        const char* found;
    };
    const Case cases[] = {
        {"Data/Fish/Gold.txt", "Data/Fish/Gold.txt"},
        {"Data\\Fish\\Gold.txt", "Data/Fish/Gold.txt"},
        {"data\\FISH\\gold.TXT", "Data/Fish/Gold.txt"},
        {"DATA/README.txt", "Data/readme.TXT"},
        {"data\\fish\\.\\..\\Fish\\gold.txt", "Data/Fish/./../Fish/Gold.txt"},
        // Names still to be made keep their own case inside the folder found.
        {"data\\fish\\New.txt", "Data/Fish/New.txt"},
        {"data\\NewFolder\\x.txt", "Data/NewFolder/x.txt"},
        {"data\\fish\\", "Data/Fish/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativePath(Backslashed(dir.Path()) + "\\" + c.written), dir.File(c.found)) << c.written;
    EXPECT_EQ(NativePath(""), "");
}

TEST_F(FileSystemTest, NativePathPrefersTheNameAsWrittenThenTheFirstInByteOrder)
{
    std::filesystem::create_directories(dir.File("Data/fish"));
    TempDir::Write(dir.File("Data/fish/gold.txt"), "other folder");
    TempDir::Write(dir.File("Data/Fish/GOLD.txt"), "upper");
    EXPECT_EQ(NativePath(dir.File("Data/Fish/Gold.txt")), dir.File("Data/Fish/Gold.txt"));
    // Neither file is spelled gOLD.txt, so byte order decides: GOLD.txt comes before Gold.txt
    // because 'O' (0x4F) is below 'o' (0x6F).
    EXPECT_EQ(NativePath(dir.File("Data/Fish/gOLD.txt")), dir.File("Data/Fish/GOLD.txt"));
    // The choice is made part by part: DATA has to settle for Data, but fish exists exactly as
    // written and so wins over Fish.
    EXPECT_EQ(NativePath(dir.File("DATA/fish/gold.txt")), dir.File("Data/fish/gold.txt"));
}

TEST_F(FileSystemTest, OpenFileFindsNamesInAnotherCase)
{
    EXPECT_EQ(ReadThrough(Backslashed(dir.File("DATA/fish/GOLD.TXT")), "rb"), "gold");
}

TEST_F(FileSystemTest, TextModeReadsCarriageReturnLineFeedAsLineFeed)
{
    // Only a carriage return directly before a line feed is dropped. A lone one stays, two before
    // a line feed leave one, and the one at the very end must still be handed on although nothing
    // follows it.
    TempDir::Write(dir.File("lines.txt"), "one\r\ntwo\r\n\r\nlone\rcr\nends in cr\r\r\n\r");
    EXPECT_EQ(ReadThrough(dir.File("lines.txt"), "r"), "one\ntwo\n\nlone\rcr\nends in cr\r\n\r");
    EXPECT_EQ(ReadThrough(dir.File("lines.txt"), "rt"), "one\ntwo\n\nlone\rcr\nends in cr\r\n\r");
    EXPECT_EQ(ReadThrough(dir.File("lines.txt"), "rb"), std::string("one\r\ntwo\r\n\r\nlone\rcr\nends in cr\r\r\n\r"));
}

TEST_F(FileSystemTest, TextModePositionsAreOffsetsInTheFile)
{
    TempDir::Write(dir.File("lines.txt"), "ab\r\ncd\r\n");
    std::FILE* file = OpenFile(dir.File("lines.txt"), "r");
    ASSERT_NE(file, nullptr);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // Three characters were read, but they take up four bytes in the file. Likewise the end is at
    // 8, not at the 6 characters a reader sees, so a position from ftell can be given back to
    // fseek.
    EXPECT_EQ(std::ftell(file), 4);
    ASSERT_EQ(std::fseek(file, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(file), 8);
    ASSERT_EQ(std::fseek(file, 4, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(file), "cd\n");
    EXPECT_EQ(std::fclose(file), 0);
}

// Unlike reading, writing is the same in text and binary mode: a line feed gains no carriage
// return, and an existing pair stays as it is.
TEST_F(FileSystemTest, WritesAreNeverTranslated)
{
    for (const char* mode : {"w", "wt", "wb"}) {
        std::FILE* file = OpenFile(dir.File("out.txt"), mode);
        ASSERT_NE(file, nullptr) << mode;
        std::fputs("a\nb\r\n", file);
        std::fclose(file);
        EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "a\nb\r\n") << mode;
    }
}

TEST_F(FileSystemTest, OpenFileFailures)
{
    // A pipe in a file's place; opened, it would wait for a writer for ever,
    // so the alarm ends the test in seconds instead.
    ASSERT_EQ(mkfifo(dir.File("Data/pipe.xml").c_str(), 0600), 0);
    constexpr unsigned SECONDS_BEFORE_A_HANG_ENDS_THE_TEST = 5;
    // Unless handled, SIGALRM ends the whole process, so a hang shows up as a crash of the run.
    alarm(SECONDS_BEFORE_A_HANG_ENDS_THE_TEST);
    struct Case {
        const char* path;
        const char* mode;
        std::uint32_t error;
    };
    // A missing file in an existing folder and a missing folder give different errors. Folders and
    // pipes are refused with access denied, whichever mode the row asks for.
    const Case cases[] = {
        {"Data/missing.txt", "r", ERROR_FILE_NOT_FOUND}, {"Nowhere/missing.txt", "rb", ERROR_PATH_NOT_FOUND},
        {"Nowhere/new.txt", "w", ERROR_PATH_NOT_FOUND},  {"Data/Fish", "r", ERROR_ACCESS_DENIED},
        {"Data/Fish", "rb", ERROR_ACCESS_DENIED},        {"Data/pipe.xml", "r", ERROR_ACCESS_DENIED},
        {"Data/pipe.xml", "rb", ERROR_ACCESS_DENIED},    {"Data/pipe.xml", "wb", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that an error left by the row before cannot pass for this
        // one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(OpenFile(dir.File(c.path), c.mode), nullptr) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // Cancels the pending alarm, which would otherwise go off during a later test.
    alarm(0);
}

TEST_F(FileSystemTest, MoveNeverReplaces)
{
    TempDir::Write(dir.File("Storage.xml"), "old");
    TempDir::Write(dir.File("Storage.xml.new"), "new");
    EXPECT_FALSE(MoveFile(dir.File("Storage.xml.new"), dir.File("Storage.xml")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // A target in another case is the same file.
    EXPECT_FALSE(MoveFile(dir.File("Storage.xml.new"), dir.File("STORAGE.XML")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(TempDir::Read(dir.File("Storage.xml")), "old");
    EXPECT_EQ(TempDir::Read(dir.File("Storage.xml.new")), "new");

    // Since a move never replaces, a new version goes in by two moves: the old file is put aside
    // first, which frees the name for the new one.
    ASSERT_TRUE(MoveFile(Backslashed(dir.File("storage.xml")), Backslashed(dir.File("Storage.xml.bak"))));
    ASSERT_TRUE(MoveFile(dir.File("STORAGE.XML.NEW"), dir.File("Storage.xml")));
    EXPECT_EQ(TempDir::Read(dir.File("Storage.xml")), "new");
    EXPECT_EQ(TempDir::Read(dir.File("Storage.xml.bak")), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.File("Storage.xml.new")));

    // The source was moved away just above, so the same name now counts as missing.
    EXPECT_FALSE(MoveFile(dir.File("Storage.xml.new"), dir.File("elsewhere")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileSystemTest, CopyThatMustNotOverwriteLeavesTheTarget)
{
    TempDir::Write(dir.File("StorageDefault.xml"), "default");
    TempDir::Write(dir.File("Storage.xml"), "progress");
    // With true as the last argument an existing target is refused. storage.XML must count as the
    // existing Storage.xml; taken literally, it would create a second file beside it. The error
    // differs from the one MoveFile gives for a taken name.
    EXPECT_FALSE(CopyFile(dir.File("StorageDefault.xml"), dir.File("storage.XML"), true));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(TempDir::Read(dir.File("Storage.xml")), "progress");

    ASSERT_TRUE(CopyFile(dir.File("StorageDefault.xml"), dir.File("Data/Storage.xml"), true));
    EXPECT_EQ(TempDir::Read(dir.File("Data/Storage.xml")), "default");

    ASSERT_TRUE(CopyFile(dir.File("storagedefault.xml"), dir.File("Storage.xml"), false));
    EXPECT_EQ(TempDir::Read(dir.File("Storage.xml")), "default");
}

TEST_F(FileSystemTest, CopyKeepsLargeContentAndFailsSafely)
{
    std::string big(200000, 'x');
    // Every seventh byte gets a varying letter (a at 0, h at 7, o at 14), so that misplaced blocks
    // would show in the comparison.
    for (std::size_t i = 0; i < big.size(); i += 7)
        big[i] = char('a' + i % 26);
    TempDir::Write(dir.File("big.bin"), big);
    ASSERT_TRUE(CopyFile(dir.File("big.bin"), dir.File("copy.bin"), true));
    EXPECT_EQ(TempDir::Read(dir.File("copy.bin")), big);

    // Onto itself, in any spelling, it must not empty the file.
    EXPECT_FALSE(CopyFile(dir.File("big.bin"), dir.File("BIG.bin"), false));
    EXPECT_EQ(TempDir::Read(dir.File("big.bin")), big);

    EXPECT_FALSE(CopyFile(dir.File("missing"), dir.File("target"), true));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFile(dir.File("Data"), dir.File("target"), true));
    // Neither refused copy, from a missing source or from a folder, may leave an empty target
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("target")));
}

TEST_F(FileSystemTest, FoldersAndDeletion)
{
    EXPECT_TRUE(CreateDirectory(Backslashed(dir.File("data\\New"))));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("Data/New")));
    // DATA/new is matched to the Data/New made above, so it is refused as existing.
    EXPECT_FALSE(CreateDirectory(dir.File("DATA/new")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectory(dir.File("Missing/New")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_FALSE(DeleteFile(dir.File("Data/New")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Data/Fish still holds Gold.txt at this point, which is why the removal is refused; the file
    // is deleted only further down.
    EXPECT_FALSE(RemoveDirectory(dir.File("Data/Fish")));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(RemoveDirectory(dir.File("data/new")));
    EXPECT_TRUE(DeleteFile(dir.File("data/fish/gold.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Data/Fish/Gold.txt")));
    EXPECT_FALSE(DeleteFile(dir.File("Data/Fish/Gold.txt")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileSystemTest, Attributes)
{
    // A leading dot is what makes a file hidden here, and the attribute is found through another
    // case as well.
    TempDir::Write(dir.File("Data/.hidden"), "");
    EXPECT_EQ(GetFileAttributes(dir.File("data")), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(dir.File("data/")), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(dir.File("Data/Fish/Gold.txt")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(dir.File("Data/.HIDDEN")), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributes(dir.File("Data/none")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    if (geteuid() != 0) { // root may write anything
        chmod(dir.File("Data/readme.TXT").c_str(), 0444);
        EXPECT_EQ(GetFileAttributes(dir.File("Data/readme.TXT")), FILE_ATTRIBUTE_READONLY);
    }
}

TEST_F(FileSystemTest, CurrentDirectoryInBothForms)
{
    // The current directory belongs to the process, so it is remembered here and restored at the
    // end for the tests that follow.
    std::string start = GetCurrentDirectory();
    ASSERT_FALSE(start.empty());
    ASSERT_TRUE(SetCurrentDirectory(Backslashed(dir.File("DATA\\fish"))));
    // The temporary folder may itself be reached through a symbolic link, so the expected path is
    // resolved before comparing.
    std::string here = std::filesystem::canonical(dir.File("Data/Fish")).string();
    EXPECT_EQ(GetCurrentDirectory(), here);
    // A buffer that is too small gets the size needed, terminator included; a successful call gets
    // the length without it. For a path of 20 characters that is 21 and 20, so the caller can tell
    // the two apart.
    unsigned needed = GetCurrentDirectory(0, nullptr);
    EXPECT_EQ(needed, here.size() + 1);
    std::string buffer(needed, '?');
    EXPECT_EQ(GetCurrentDirectory(needed - 1, buffer.data()), needed); // one short
    EXPECT_EQ(GetCurrentDirectory(needed, buffer.data()), needed - 1);
    // c_str() stops the comparison at the terminator, which lies inside the buffer's own length.
    EXPECT_EQ(buffer.c_str(), here);
    // Relative names now resolve from here, in any case.
    EXPECT_EQ(ReadThrough("GOLD.txt", "rb"), "gold");
    EXPECT_FALSE(SetCurrentDirectory("no such folder"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ASSERT_TRUE(SetCurrentDirectory(start));
}

TEST(PathCanonicalize, ResolvesDotPartsWithoutTheDisk)
{
    struct Case {
        const char* path;
        const char* canonical;
    };
    // In the row with three "..", the first two use up b and a, and the third has nothing left to
    // remove and stays, giving ..\c. After a leading separator there is nothing to climb to, so
    // ".." is dropped. A leading slash is kept as written while later ones become backslashes, and
    // an empty result becomes a single backslash.
    const Case cases[] = {
        {"a\\b\\..\\c.png", "a\\c.png"},
        {"\\x\\y", "\\x\\y"},
        {"a/./b//c", "a\\b\\c"},
        {"a\\b\\", "a\\b\\"},
        {"a\\b\\..\\..\\..\\c", "..\\c"},
        {"..\\screenbranding\\x.jpg", "..\\screenbranding\\x.jpg"},
        {"\\..\\a", "\\a"},
        {"/home/user/../other/file", "/home\\other\\file"},
        {"a\\..", "\\"},
        {"", "\\"},
        {"C:\\games\\.\\fish", "C:\\games\\fish"},
    };
    for (const Case& c : cases) {
        std::string result = "unchanged";
        EXPECT_TRUE(PathCanonicalize(result, c.path)) << c.path;
        EXPECT_EQ(result, c.canonical) << c.path;
    }
}

// MAX_PATH counts the terminator, so the longest path accepted has MAX_PATH - 1 characters. A
// refusal leaves the earlier result in place.
TEST(PathCanonicalize, RefusesPathsOfMaxPathOrLonger)
{
    std::string result = "unchanged";
    EXPECT_TRUE(PathCanonicalize(result, std::string(MAX_PATH - 1, 'a')));
    EXPECT_FALSE(PathCanonicalize(result, std::string(MAX_PATH, 'a')));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(result, std::string(MAX_PATH - 1, 'a'));
}

TEST(AppDataFolder, FollowsXdgDataHomeElseHome)
{
    std::string path;
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data/");
        ASSERT_TRUE(GetAppDataFolderPath(path));
        EXPECT_EQ(path, "/srv/data");
    }
    ScopedEnv home("HOME", "/home/tester");
    // Unset, empty and relative values all fall back to HOME. The cast gives the list one element
    // type, which a bare nullptr beside string literals would prevent.
    for (const char* ignored : {(const char*)nullptr, "", "relative/data"}) {
        ScopedEnv data("XDG_DATA_HOME", ignored);
        ASSERT_TRUE(GetAppDataFolderPath(path));
        EXPECT_EQ(path, "/home/tester/.local/share");
    }
}

TEST(TempFolder, IsPerUserAndPrivate)
{
    TempDir base;
    ScopedEnv tmp("TMPDIR", base.Path().c_str());
    // The user id in the name keeps users who share one temporary folder apart.
    std::string expected = base.File("corvale-zintra-" + std::to_string(getuid())) + "/";
    std::string path;
    ASSERT_TRUE(GetTempPath(path));
    EXPECT_EQ(path, expected);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // An existing folder of ours is kept and closed to others.
    TempDir::Write(path + "kept", "x");
    // Opened up to others on purpose: the next call must bring the mode back to 0700 without
    // emptying the folder.
    chmod(path.c_str(), 0755);
    ASSERT_TRUE(GetTempPath(path));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(TempDir::Read(path + "kept"), "x");

    std::string file1, file2;
    // Each call also creates its file, empty, so the name is already taken when the second call
    // looks for one.
    ASSERT_TRUE(GetTempFileName(path, "czl", file1));
    ASSERT_TRUE(GetTempFileName(path, "czl", file2));
    EXPECT_NE(file1, file2);
    EXPECT_EQ(file1.rfind(path + "czl", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(file1));
    EXPECT_EQ(std::filesystem::file_size(file1), 0u);
}

TEST(TempFolder, RefusesANameTakenByAnythingElse)
{
    TempDir base;
    ScopedEnv tmp("TMPDIR", base.Path().c_str());
    std::string name = base.File("corvale-zintra-" + std::to_string(getuid()));
    std::string path = "unchanged";

    TempDir::Write(name, "a file");
    EXPECT_FALSE(GetTempPath(path));
    std::filesystem::remove(name);

    TempDir elsewhere;
    // The link leads to a real folder, so a check that follows links would accept it; the name
    // itself has to be examined.
    std::filesystem::create_directory_symlink(elsewhere.Path(), name);
    EXPECT_FALSE(GetTempPath(path));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(path, "unchanged");
}

TEST(TempFolder, DefaultsToTmp)
{
    ScopedEnv tmp("TMPDIR", nullptr);
    std::string expected = "/tmp/corvale-zintra-" + std::to_string(getuid()) + "/";
    // This is the real folder under /tmp and may already be in use, so it is removed only if it
    // was absent before. rmdir also refuses a folder that is not empty.
    bool existed = std::filesystem::exists(expected);
    std::string path;
    ASSERT_TRUE(GetTempPath(path));
    EXPECT_EQ(path, expected);
    if (!existed)
        rmdir(expected.c_str());
}

} // namespace CZ_TEST_FILE
