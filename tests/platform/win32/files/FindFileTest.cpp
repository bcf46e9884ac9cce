/*
 * Checks searching folders by mask and the wildcard matching that goes with it. A helper runs a
 * whole search, from the first entry to closing the handle, and returns what it found, so most
 * cases only compare a listing or its names with the expected one. The folder tests share a
 * fixture that builds a small tree in a temporary folder. The pattern test needs no files and
 * calls the matcher directly.
 */
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/files/FindFile.h"
#include "platform/win32/process/LastError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace CZ_TEST_FILE {

using namespace win32;

namespace {

using Listing = std::vector<std::pair<std::string, std::uint32_t>>;

// Everything a search hands out, in order; empty with the error when it fails.
Listing Search(const std::string& mask, std::uint32_t* error = nullptr)
{
    Listing listing;
    FindData data;
    FindHandle search = FindFirstFile(mask, data);
    if (search == INVALID_FIND_HANDLE) {
        if (error)
            *error = GetLastError();
        return listing;
    }
    // FindFirstFile has already filled in the first entry, so it is added before another is asked
    // for; a plain while loop would drop it.
    do
        listing.emplace_back(data.fileName, data.fileAttributes);
    while (FindNextFile(search, data));
    // Tells a search that ran out of entries from one that broke off, and is read before FindClose
    // so that the error is still FindNextFile's.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return listing;
}

// Keeps the order, so comparing names also checks the sorting.
std::vector<std::string> Names(const Listing& listing)
{
    std::vector<std::string> names;
    for (const auto& entry : listing)
        names.push_back(entry.first);
    return names;
}

class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("Branding"));
        // Made in an order unlike the listing's.
        for (const char* name : {"zeta.ogg", "b.txt", "c.JPG", "A.png", ".hidden", "logo.jpg", "Readme"})
            TempDir::Write(dir.File(std::string("Branding/") + name), name);
        std::filesystem::create_directories(dir.File("Branding/Sub"));
    }
    // Spells the folder in lower case and with backslashes, though it is made as "Branding": masks
    // built here also test how the folder part is resolved.
    std::string Mask(const std::string& pattern) const { return dir.Path() + "\\branding\\" + pattern; }
    TempDir dir;
};

} // namespace

TEST_F(FindFileTest, ListsEveryEntrySortedByNameWithItsAttributes)
{
    // The order ignores case: by byte value "Readme" and "Sub" would come before "b.txt".
    const Listing expected = {
        {".", FILE_ATTRIBUTE_DIRECTORY},     {"..", FILE_ATTRIBUTE_DIRECTORY},  {".hidden", FILE_ATTRIBUTE_HIDDEN},
        {"A.png", FILE_ATTRIBUTE_NORMAL},    {"b.txt", FILE_ATTRIBUTE_NORMAL},  {"c.JPG", FILE_ATTRIBUTE_NORMAL},
        {"logo.jpg", FILE_ATTRIBUTE_NORMAL}, {"Readme", FILE_ATTRIBUTE_NORMAL}, {"Sub", FILE_ATTRIBUTE_DIRECTORY},
        {"zeta.ogg", FILE_ATTRIBUTE_NORMAL},
    };
    EXPECT_EQ(Search(Mask("*")), expected);
}

TEST_F(FindFileTest, MasksMatchWithoutRegardToCase)
{
    struct Case {
        std::string mask;
        std::vector<std::string> names;
    };
    // A final ".*" also matches a name that ends there, so "readme.*" finds "Readme". With "?.*"
    // the "?" takes the dot of "." and nothing is left to match, while ".hidden" fails because its
    // second character is no dot.
    const Case cases[] = {
        {Mask("*.jpg"), {"c.JPG", "logo.jpg"}},
        {Mask("*.OGG"), {"zeta.ogg"}},
        {Mask("?.*"), {".", "..", "A.png", "b.txt", "c.JPG"}},
        {Mask("*.*"), {".", "..", ".hidden", "A.png", "b.txt", "c.JPG", "logo.jpg", "Readme", "Sub", "zeta.ogg"}},
        {Mask("readme.*"), {"Readme"}},
        {Mask("l*o.j?g"), {"logo.jpg"}},
        {Mask("sub\\*"), {".", ".."}},
        // A plain name finds that entry itself, as the splash screen asks for its folder.
        {dir.Path() + "/BRANDING", {"Branding"}},
        {dir.Path() + "\\branding\\SUB", {"Sub"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Search(c.mask)), c.names) << c.mask;
}

TEST_F(FindFileTest, RelativeMasksStartInTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end for later tests.
    std::string start = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(dir.File("Branding/Sub")));
    std::vector<std::string> expected = {"c.JPG", "logo.jpg"};
    EXPECT_EQ(Names(Search("..\\*.jpg")), expected);
    EXPECT_EQ(Names(Search("..\\..\\branding")), std::vector<std::string>{"Branding"});
    ASSERT_TRUE(SetCurrentDirectory("."));
    EXPECT_EQ(Names(Search("*")), (std::vector<std::string>{".", ".."}));
    ASSERT_TRUE(SetCurrentDirectory(start));
}

TEST_F(FindFileTest, FailuresNameTheirCause)
{
    struct Case {
        std::string mask;
        std::uint32_t error;
    };
    // The folder exists but holds no match in the first three; in the last two the part before the
    // final backslash is missing or is a file.
    const Case cases[] = {
        {Mask("*.bmp"), ERROR_FILE_NOT_FOUND},    {Mask("nothing"), ERROR_FILE_NOT_FOUND},
        {Mask(""), ERROR_FILE_NOT_FOUND},         {dir.Path() + "\\screenbranding\\*.jpg", ERROR_PATH_NOT_FOUND},
        {Mask("b.txt\\*"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Search leaves this alone when it succeeds, so an unexpected match shows up as a wrong
        // error too.
        std::uint32_t error = ERROR_SUCCESS;
        EXPECT_TRUE(Search(c.mask, &error).empty()) << c.mask;
        EXPECT_EQ(error, c.error) << c.mask;
    }
    FindData data;
    EXPECT_FALSE(FindNextFile(INVALID_FIND_HANDLE, data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(INVALID_FIND_HANDLE));
}

TEST(MatchesWildcard, Patterns)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*", "anything.at.all", true},
        {"*", "", true},
        {"*.*", "noextension", true},
        {"*.jpg", "a.JPG", true},
        {"*.jpg", "a.jpeg", false},
        {"*.jpg", "a.jpg.bak", false},
        {"a*b*c", "aXXbYYbZc", true},
        {"a*b*c", "aXXbYYbZ", false},
        {"?", "", false},
        {"??.txt", "ab.txt", true},
        {"??.txt", "a.txt", false},
        {"name.*", "NAME", true},
        {"name.*", "name.x", true},
        {"name.*", "names", false},
        {"**x", "abx", true},
        {"Exact", "exact", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

} // namespace CZ_TEST_FILE
