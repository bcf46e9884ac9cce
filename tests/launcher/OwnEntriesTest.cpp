// What of a folder a link leads to is the screensaver's: shown by what no
// name can forge, and the only thing ever removed from there.
#include "launcher/GameFolder.h"
#include "launcher/OwnEntries.h"
#include "launcher/PackageFiles.h"
#include "launcher/UnpackRecord.h"
#include "support/TempDir.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace CZ_TEST_FILE {

using namespace launcher;
namespace fs = std::filesystem;

namespace {

struct Packed {
    const char* path;
    const char* bytes;
    mode_t mode;
};
constexpr Packed PACKED[] = {
    {"corvale-zintra", "#!/bin/sh\necho the program\n", 0700},
    {"settings.ini", "[settings]\n", 0644},
    {"base/data.txt", "the data\n", 0644},
    {"base/screens/Screen.xml", "<Screen/>\n", 0644},
};

// The list of the package's files, as the build writes it.
PackageFiles List()
{
    std::string text;
    for (const Packed& file : PACKED) {
        char line[256];
        std::snprintf(line, sizeof line, "%zu %08lX %o %s\n", std::strlen(file.bytes),
                      crc32(0L, reinterpret_cast<const Bytef*>(file.bytes), uInt(std::strlen(file.bytes))),
                      unsigned(file.mode), file.path);
        text += line;
    }
    PackageFiles files;
    EXPECT_TRUE(PackageFiles::Parse(text, files));
    return files;
}

// Entries under the folder: a path ending in "/" is a folder, "-> target" a
// link; "packed" as the package holds it.
void Make(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& entries)
{
    for (const auto& [path, what] : entries) {
        const std::string full = folder + path;
        fs::create_directories(fs::path(full).parent_path());
        if (path.back() == '/') {
            fs::create_directories(full);
        } else if (what.rfind("-> ", 0) == 0) {
            fs::create_symlink(what.substr(3), full);
        } else if (what == "packed") {
            for (const Packed& file : PACKED)
                if (path == file.path) {
                    TempDir::Write(full, file.bytes);
                    ASSERT_EQ(chmod(full.c_str(), file.mode), 0);
                }
        } else {
            TempDir::Write(full, what);
        }
    }
}

} // namespace

// Shown the screensaver's: empty, with the launcher's whole record (whatever
// else is there), or with nothing but its entries and a file of the package
// byte for byte. Names alone, or anything else beside them, are not; the
// refusal names what is not the screensaver's.
TEST(OwnEntriesTest, AFolderIsShownTheScreensaversOnlyByWhatNoNameForges)
{
    const std::string sealed = UnpackRecord::Sealed("a package's hash\n");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string refusal; // "" when shown ours
    } cases[] = {
        {"empty", {}, ""},
        {"a whole record of an unpack, beside the user's file", {{".unpacked", sealed}, {"notes.txt", "mine"}}, ""},
        {"a whole record of a stopped unpack", {{".unpacking", sealed}, {"base/data.txt", "a part"}}, ""},
        {"an unpack whose record was cut short",
         {{"corvale-zintra", "packed"},
          {"settings.ini", "packed"},
          {"base/data.txt", "damaged"},
          {".unpacked", sealed.substr(0, sealed.size() - 3)},
          {"base/Storage.xml", "<Storage/>"},
          {"base/log.htm", "<html/>"},
          {"base/loader.jpg", "a picture"},
          {"base/screens/", ""}},
         ""},
        {"the data folder moved and linked by its user", {{"settings.ini", "packed"}, {"base", "-> /tmp"}}, ""},
        {"names of the screensaver's alone",
         {{"corvale-zintra", "my script"},
          {"settings.ini", "my settings"},
          {".unpacked", "my list"},
          {".unpacking", "my list"},
          {"base/Storage.xml", "my store"}},
         ", which holds no file of the screensaver's as it made it, only names of them (nothing there is changed)"},
        {"the package's program copied among the user's papers",
         {{"corvale-zintra", "packed"}, {"letter.txt", "mine"}, {"sub/photo.jpg", "mine"}},
         ", which holds what is not the screensaver's: letter.txt, sub/ (nothing there is changed)"},
        {"the user's folder named like the program, and more than a refusal names",
         {{"settings.ini", "packed"},
          {"corvale-zintra/notes.txt", "mine"},
          {"base/mine.txt", "mine"},
          {"base/screens/mine/", ""},
          {"a.txt", "mine"},
          {"b.txt", "mine"}},
         ", which holds what is not the screensaver's: a.txt, b.txt, base/mine.txt and 2 more (nothing there is "
         "changed)"},
        {"a link of the user's beside the package's files",
         {{"settings.ini", "packed"}, {"papers", "-> /tmp"}},
         ", which holds what is not the screensaver's: papers (nothing there is changed)"},
    };
    const PackageFiles list = List();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        Make(folder.Folder(), c.entries);
        const std::string before = TreeSnapshot::Of(folder.Path());
        EXPECT_EQ(OwnEntries(list, folder.Folder()).WhyNotShownOurs(), c.refusal);
        EXPECT_EQ(TreeSnapshot::Of(folder.Path()), before);
    }
}

// Removing the screensaver's entries removes the package's files, those its
// old record lists, its markers and its picture, and the program's store
// unless it is kept, and the folders that are left empty. Everything else
// stays, and is named; a link of the user's is not followed.
TEST(OwnEntriesTest, RemovingTheScreensaversLeavesEverythingElse)
{
    TempDir behind;
    TempDir::Write(behind.File("kept.txt"), "behind the user's link");
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"corvale-zintra", "packed"},
        {"settings.ini", "damaged"},
        {"base/data.txt", "packed"},
        {"base/screens/Screen.xml", "packed"},
        {"base/screens/Mine.xml", "the user's screen"},
        {"base/old.txt", "of an older package"},
        {"base/loader.jpg", "a picture"},
        {"base/loader.jpg.new", "a picture cut short"},
        {"base/Storage.xml", "<Storage/>"},
        {"base/log.htm", "<html/>"},
        {".unpacking.new", "a record cut short"},
        {"notes.txt", "the user's notes"},
        {"mine/letter.txt", "the user's letter"},
        {"papers", "-> " + behind.Path()},
    };
    for (bool keepStored : {true, false}) {
        SCOPED_TRACE(keepStored ? "the store kept" : "the store removed");
        TempDir folder;
        Make(folder.Folder(), entries);
        // The record of the unpack before, which made base/old.txt and
        // old/gone.txt.
        TempDir::Write(folder.File("old/gone.txt"), "of an older package");
        const UnpackRecord old =
            UnpackRecord::OfFolder(folder.Folder(), "an older package", [](const std::string& path) {
                return path != "base/old.txt" && path != "old/gone.txt";
            });
        TempDir::Write(folder.File(COMPLETION_MARKER_NAME), old.Text());

        const std::vector<std::string> left = OwnEntries(List(), folder.Folder()).RemoveOurs(keepStored);
        EXPECT_EQ(left, (std::vector<std::string>{"base/screens/Mine.xml", "mine/", "notes.txt", "papers"}));
        std::vector<std::string> remaining;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
            remaining.push_back(entry.path().string().substr(folder.Folder().size()));
        std::sort(remaining.begin(), remaining.end());
        std::vector<std::string> expected = {
            "base", "base/screens", "base/screens/Mine.xml", "mine", "mine/letter.txt", "notes.txt", "papers"};
        if (keepStored)
            expected.insert(expected.begin() + 1, {"base/Storage.xml", "base/log.htm"});
        EXPECT_EQ(remaining, expected);
        EXPECT_EQ(TempDir::Read(folder.File("mine/letter.txt")), "the user's letter");
        EXPECT_EQ(TempDir::Read(behind.File("kept.txt")), "behind the user's link");
    }
}

} // namespace CZ_TEST_FILE
