/*
 * Checks how picture sizes are read from file headers without decoding, and how the sizes of PNG
 * files are kept in a cache that is saved as XML in the locale's folder. Tests delete a picture
 * after its first read: a size that still comes back must be from the cache. Sizes of JPEG and TGA
 * files, and of the JPEG files that replace others, leave the cache empty. The cache is global, so
 * the fixture clears it before and after each test.
 */
#include "../PictureTestSupport.h"

#include "game/media/images/GfxFileInfo.h"
#include "game/storage/store/PermanentStorage.h"

#include <cstring>

namespace CZ_TEST_FILE {

using namespace pictures;

namespace {

// The cache file lies under the locale's folder: the store names the locale.
class SizeCacheTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        // The store is loaded once for the whole run, so the folder it was loaded from is static
        // and outlives the single test.
        static TempDir storeFolder;
        if (!PermanentStorage::IsLoaded()) {
            SetDataFolderPath(storeFolder.Folder());
            TempDir::Write(storeFolder.File("Storage.xml"), "<Storage><Globals/></Storage>");
            PermanentStorage::Load();
        }
        // The cache file's path contains the locale, so the locale is set before any test loads or
        // saves it.
        PermanentStorage::SetGlobalString("temp:locale", "English");
        GfxFileInfo().clear();
        std::filesystem::create_directories("local/English");
    }
    void TearDown() override
    {
        GfxFileInfo().clear();
        FolderTest::TearDown();
    }

    // Starts from a fresh Image, so a width of 0 means that no size was found.
    static Image Info(const std::string& name)
    {
        Image image;
        Image::ReadInfo(image, name);
        return image;
    }

    static PngSpec Grey(int w, int h)
    {
        return PngSpec{w, h, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<int>(std::size_t(w) * h, 3), {}, {}, -1};
    }
};

} // namespace

TEST_F(SizeCacheTest, PngSizeIsReadFromTheHeaderOnceAndThenFromTheCache)
{
    WritePng("a.png", Grey(9, 7));
    // A mark in the shared pixel buffer. It must still be there after ReadInfo, which shows that
    // only the header was read.
    std::memset(ImageBuffer::Data(), 0x5A, 16);
    Image image;
    image.origWidth = 11; // kept with the size as it stands
    Image::ReadInfo(image, "a.png");
    EXPECT_EQ(image.width, 9);
    EXPECT_EQ(image.height, 7);
    // The file is grey without alpha, yet the result describes the decoded form of a PNG: four
    // components with alpha.
    EXPECT_EQ(image.components, 4);
    EXPECT_TRUE(image.alphaChannel);
    EXPECT_EQ(Bgra(ImageBuffer::Data(), ImageBuffer::Data() + 16), Bgra(16, 0x5A)); // nothing decoded

    std::filesystem::remove("a.png");
    Image again = Info("a.png");
    EXPECT_EQ(again.width, 9);
    // The 11 was set by the caller before the first read. It went into the cache entry and comes
    // back in an image that never had it.
    EXPECT_EQ(again.origWidth, 11);
    ASSERT_EQ(GfxFileInfo().size(), 1u);
    // The name is matched exactly.
    EXPECT_EQ(Info("A.png").width, 0);
    // The path leads to the same place as a.png, but the cache compares text, and the file itself
    // is gone.
    EXPECT_EQ(Info("./a.png").width, 0);

    // A header libpng cannot read gives no size and no entry, and stops nothing.
    TempDir::Write("bad.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage");
    EXPECT_EQ(FailureOf([] { EXPECT_EQ(Info("bad.png").width, 0); }), "");
    EXPECT_EQ(GfxFileInfo().size(), 1u);
}

TEST_F(SizeCacheTest, JpegAndTgaSizesComeFromTheirHeadersEveryTime)
{
    WriteJpeg("photo.jpg", 20, 10, 3, std::vector<std::uint8_t>(20 * 10 * 3, 1), true);
    WriteJpeg("grey_b.jpg", 6, 5, 1, std::vector<std::uint8_t>(6 * 5, 1));
    // A TGA header with no pixels behind it, which is enough for a size.
    TempDir::Write("t.tga", TgaBytes(2, 300, 2, 32, 0, ""));
    Image photo = Info("photo.jpg");
    EXPECT_EQ(photo.width, 20);
    EXPECT_EQ(photo.height, 10);
    EXPECT_EQ(photo.components, 3);
    EXPECT_FALSE(photo.alphaChannel);
    Image grey = Info("grey.jpg"); // found as its "_b" file
    EXPECT_EQ(grey.width, 6);
    EXPECT_EQ(grey.components, 1);
    Image tga = Info("t.tga");
    EXPECT_EQ(tga.width, 300);
    EXPECT_EQ(tga.components, 4);
    EXPECT_TRUE(tga.alphaChannel);
    EXPECT_TRUE(GfxFileInfo().empty());

    std::filesystem::remove("photo.jpg");
    std::filesystem::remove("t.tga");
    // A missing JPEG is refused, while a missing TGA just gives no size.
    EXPECT_TRUE(Refuses([] { Info("photo.jpg"); }, "GfxFileInfo.cpp", {"photo.jpg"}));
    EXPECT_EQ(Info("t.tga").width, 0);

    TempDir::Write("broken.jpg", "\xFF\xD8 broken");
    EXPECT_EQ(FailureOf([] { Info("broken.jpg"); }), "broken.jpg - file corrupted");
}

TEST_F(SizeCacheTest, CompressedDataSizesComeFromTheReplacementHeaders)
{
    WriteJpeg("a_pb.jpg", 12, 4, 1, std::vector<std::uint8_t>(12 * 4, 1));
    WriteJpeg("b_b.jpg", 8, 3, 3, std::vector<std::uint8_t>(8 * 3 * 3, 1));
    useCompressedData = true;
    // Neither a.png nor b.jpg exists. A PNG takes its size from the "_pb" file but still reports
    // four components and alpha, although that file has one component; a JPEG reports what its
    // "_b" file holds.
    Image a = Info("a.png");
    EXPECT_EQ(a.width, 12);
    EXPECT_EQ(a.components, 4);
    EXPECT_TRUE(a.alphaChannel);
    Image b = Info("b.jpg");
    EXPECT_EQ(b.width, 8);
    EXPECT_EQ(b.components, 3);
    EXPECT_FALSE(b.alphaChannel);
    EXPECT_TRUE(GfxFileInfo().empty());
}

TEST_F(SizeCacheTest, CacheFileIsReadWithTheLocaleAndRebuiltWhenMissing)
{
    // No file: the cache is empty and fills from the headers.
    LoadGfxFileInfo();
    EXPECT_TRUE(GfxFileInfo().empty());
    WritePng("a.png", Grey(5, 3));
    // Called only for its effect of adding the entry that is saved next.
    Info("a.png");
    SaveGfxFileInfo();
    // The whole text is compared, so the order of attributes and the indentation are fixed as
    // well.
    EXPECT_EQ(TempDir::Read("local/English/GfxFileInfo.xml"),
              "<root>\n    <File fileName=\"a.png\" width=\"5\" height=\"3\" origWidth=\"0\" origHeight=\"0\" "
              "alphaChannel=\"true\" components=\"4\" />\n</root>\n");

    TempDir::Write(
        "local/English/GfxFileInfo.xml",
        "<root><File fileName=\"local/[locale]/x.png\" width=\"64\" height=\"32\" origWidth=\"60\" "
        "origHeight=\"30\" alphaChannel=\"false\" components=\"3\"/><Other fileName=\"y.png\" width=\"2\"/></root>");
    LoadGfxFileInfo();
    // The element's name does not matter: the entry under Other is counted too.
    ASSERT_EQ(GfxFileInfo().size(), 2u);
    // The [locale] in the stored name was replaced by English on loading. The picture does not
    // exist, so the size can only come from the entry.
    Image x = Info("local/English/x.png");
    EXPECT_EQ(x.width, 64);
    EXPECT_EQ(x.height, 32);
    EXPECT_EQ(x.origWidth, 60);
    EXPECT_EQ(x.origHeight, 30);
    EXPECT_EQ(x.components, 3);
    EXPECT_FALSE(x.alphaChannel);
    EXPECT_EQ(Info("local\\English\\x.png").width, 0);
    EXPECT_EQ(Info("y.png").width, 2); // an entry missing attributes reads them as 0
    EXPECT_EQ(Info("y.png").height, 0);

    // A file that cannot be parsed leaves the cache empty, and the two entries loaded before are
    // dropped as well.
    TempDir::Write("local/English/GfxFileInfo.xml", "<root><File");
    LoadGfxFileInfo();
    EXPECT_TRUE(GfxFileInfo().empty());
}

} // namespace CZ_TEST_FILE
