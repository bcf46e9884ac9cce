/*
 * Checks the tar pack reader against archives that GNU tar writes during the test, and checks that
 * pictures load out of such a pack. Pack writes the files, packs them and deletes them, so a hit
 * can only come from the archive; Member then looks a name up in the shared loader and returns its
 * bytes as text. A test that changes textures.tar after the shared loader was used resets the
 * instance first, while the tests of damaged archives build their own loaders from a path.
 */
#include "../PictureTestSupport.h"

#include "game/media/images/PackLoader.h"

#include <filesystem>

namespace CZ_TEST_FILE {

using namespace pictures;

namespace {

class PackTest : public FolderTest {
protected:
    // Writes each file, packs them all with GNU tar in the given format and
    // removes them again, so only the pack holds them.
    static void Pack(const std::vector<std::pair<std::string, std::string>>& files, const std::string& format = "gnu",
                     const std::string& archive = "textures.tar")
    {
        std::string names;
        for (const auto& f : files) {
            // A bare name such as "plain.png" has an empty parent path, which is no folder to
            // create, so "." stands in for it.
            std::filesystem::create_directories(std::filesystem::path(f.first).parent_path().empty()
                                                    ? std::filesystem::path(".")
                                                    : std::filesystem::path(f.first).parent_path());
            TempDir::Write(f.first, f.second);
            // The quotes keep a name together in the shell, so a name given to Pack must not hold
            // a single quote itself.
            names += " '" + f.first + "'";
        }
        std::string command = "tar --format=" + format + " -cf " + archive + names;
        // A failed ASSERT leaves only Pack, not the test that called it: the source files then
        // stay on disk and the test runs on.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (const auto& f : files)
            std::filesystem::remove(f.first);
    }

    // Goes through the shared loader, so the archive must be packed before the first call. A
    // successful Find makes the member the current one, and its bytes are copied out with their
    // size because they have no terminating zero to rely on.
    static std::string Member(const std::string& name)
    {
        PackLoader& pack = PackLoader::Instance();
        if (!pack.IsLoaded() || !pack.Find(name))
            return "(not found)";
        return std::string(reinterpret_cast<const char*>(pack.CurrentData()), std::size_t(pack.CurrentSize()));
    }
};

// 19 + 90 + 1 + 40 = 150 characters, more than the 100 bytes a tar header has for a name. Each
// format gets round that in its own way: gnu with an extra long-name record, ustar with a prefix
// field split off at a slash, posix with an extended header.
const std::string LONG_FOLDER = "Textures/Particles/" + std::string(90, 'x') + "/" + std::string(40, 'y');

} // namespace

TEST_F(PackTest, MembersAreFoundWhateverTheCaseAndSlashesInEveryTarFormat)
{
    for (const char* format : {"gnu", "ustar", "posix"}) {
        // Drops the loader of the previous format, which would otherwise go on answering from the
        // archive it had read.
        PackLoader::ResetInstance();
        Pack({{"Textures/Fish/A_B.JPG", "fish"}, {LONG_FOLDER + "/Mummy_9_pb.jpg", "mummy"}, {"plain.png", "plain"}},
             format);
        EXPECT_TRUE(PackLoader::Instance().IsLoaded()) << format;
        EXPECT_EQ(Member("textures\\fish\\a_b.jpg"), "fish") << format;
        EXPECT_EQ(Member("TEXTURES/FISH/A_B.jpg"), "fish") << format;
        EXPECT_EQ(Member(LONG_FOLDER + "/MUMMY_9_PB.JPG"), "mummy") << format;
        EXPECT_EQ(Member("plain.png"), "plain") << format;
        // The pack's directories are no members.
        EXPECT_EQ(Member("textures/fish/"), "(not found)") << format;
        EXPECT_EQ(Member("textures/fish"), "(not found)") << format;
    }
}

TEST_F(PackTest, FindFallsBackToTheReplacementAndKeepsTheCurrentItemOnAMiss)
{
    Pack({{"x_b.jpg", "replacement"}, {"y.jpg", "y itself"}});
    EXPECT_EQ(Member("x.jpg"), "replacement");
    PackLoader& pack = PackLoader::Instance();
    // A miss returns false but leaves data and size on the last hit, so callers must check the
    // result before they use them.
    EXPECT_FALSE(pack.Find("z.jpg"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.CurrentData()), std::size_t(pack.CurrentSize())),
              "replacement");
    EXPECT_EQ(Member("y.jpg"), "y itself");
    // Has no extension that "_b" could be put before, so the fallback must cope with it and simply
    // miss.
    EXPECT_EQ(Member("ab"), "(not found)");
}

TEST_F(PackTest, DotSlashPrefixIsDroppedAndALaterMemberOfTheSameNameWins)
{
    TempDir::Write("a.png", "first");
    ASSERT_EQ(std::system("tar -cf textures.tar ./a.png"), 0);
    TempDir::Write("a.png", "second");
    // -r appends, so the archive holds two members named ./a.png, "first" and then "second".
    ASSERT_EQ(std::system("tar -rf textures.tar ./a.png"), 0);
    std::filesystem::remove("a.png");
    EXPECT_EQ(Member("a.png"), "second");
    // The prefix is taken off the member names only, not off the name asked for.
    EXPECT_EQ(Member("./a.png"), "(not found)");
}

TEST_F(PackTest, MissingOrEmptyArchiveLeavesThePackUnloaded)
{
    EXPECT_FALSE(PackLoader::Instance().IsLoaded());
    PackLoader::ResetInstance();
    // Two 512-byte blocks of zeros are tar's end mark, so this is a valid archive without members.
    TempDir::Write("textures.tar", std::string(1024, '\0'));
    EXPECT_FALSE(PackLoader::Instance().IsLoaded());
    EXPECT_EQ(Refusal([] { PackLoader::Instance().Find("a.png"); }), "Assertion failed in PackLoader.cpp");
}

TEST_F(PackTest, BrokenArchiveIsReportedNamingItAndNeverWalkedPastItsEnd)
{
    Pack({{"a.png", std::string(3000, 'a')}, {"b.png", "b"}}, "gnu", "whole.tar");
    std::string whole = TempDir::Read("whole.tar");

    // Cut inside the first member: the walk stops at the archive's end.
    TempDir::Write("cut.tar", whole.substr(0, 2048));
    // Of the 2048 bytes 512 are the header, which leaves 1536 of the 3000 that it promises.
    // Constructing the loader is enough to fail, as the members are walked there and not in Find.
    EXPECT_EQ(FailureOf([] { PackLoader pack("cut.tar"); }), "cut.tar - member a.png runs past the end of the archive");

    // Cut after the first member, without end blocks: what is whole is found.
    TempDir::Write("short.tar", whole.substr(0, 512 + 3072));
    // The 3000 bytes of a.png are padded to six blocks, 3072 bytes, so the cut falls just where
    // the header of b.png would begin.
    PackLoader shortPack("short.tar");
    EXPECT_TRUE(shortPack.Find("a.png"));
    EXPECT_EQ(shortPack.CurrentSize(), 3000);
    EXPECT_FALSE(shortPack.Find("b.png"));

    std::string broken = whole;
    // The size field starts at byte 124 of the header and holds octal digits. A 'Q' is none, and
    // it also upsets the header's checksum.
    broken[124 + 3] = 'Q';
    TempDir::Write("broken.tar", broken);
    EXPECT_EQ(FailureOf([] { PackLoader pack("broken.tar"); }), "broken.tar - broken member header at byte 0");
}

TEST_F(PackTest, PicturesDecodeFromThePackWithoutTheirFiles)
{
    Bgra expected = Expected(2, 2, [](int x, int y) { return Rgba{x * 100, y * 100, 7, 255}; });
    WritePng("pic.png",
             PngSpec{2, 2, PNG_COLOR_TYPE_RGB, 8, false, {0, 0, 7, 100, 0, 7, 0, 100, 7, 100, 100, 7}, {}, {}, -1});
    WriteJpeg("Photo.jpg", 16, 8, 1, std::vector<std::uint8_t>(16 * 8, 77));
    std::string png = TempDir::Read("pic.png"), jpeg = TempDir::Read("Photo.jpg");
    // The bytes are kept in strings and the files deleted, so the loads below have nothing but the
    // pack to read from.
    std::filesystem::remove("pic.png");
    std::filesystem::remove("Photo.jpg");
    Pack({{"Gfx/Pic.PNG", png},
          {"gfx/photo_b.jpg", jpeg},
          {"gfx/cut.png", png.substr(0, png.size() - 20)},
          {"gfx/cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
          {"gfx/notpng.png", "GIF89a and more bytes"},
          {"gfx/tiny.png", "\x89PN"}});

    EXPECT_EQ(BufferPixels(Load("gfx\\pic.png")), expected);
    Image photo = Load("gfx/photo.jpg"); // found as its "_b" replacement
    EXPECT_EQ(photo.width, 16);
    // JPEG is lossy, so the even grey of 77 may come back one step off.
    EXPECT_LE(LargestDifference(BufferPixels(photo), Expected(16, 8,
                                                              [](int, int) {
                                                                  return Rgba{77, 77, 77, 255};
                                                              })),
              1);

    // Members that end early are read no further than their end.
    EXPECT_EQ(FailureOf([&] { Load("gfx/cut.png"); }), "gfx/cut.png - file corrupted");
    EXPECT_EQ(FailureOf([&] { Load("gfx/cut.jpg"); }), "gfx/cut.jpg - file corrupted");
    EXPECT_EQ(FailureOf([&] { Load("gfx/notpng.png"); }), "gfx/notpng.png - invalid png signature");
    // The size query reads on after a bad signature, never past a short member.
    Image tiny;
    Image::ReadInfo(tiny, "gfx/tiny.png");
    EXPECT_EQ(tiny.width, 0);
}

} // namespace CZ_TEST_FILE
