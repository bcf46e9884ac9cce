/*
 * Checks how textures answer per-pixel opacity questions, how the power-of-two loader pads a
 * picture, and how partial and extension textures map coordinates onto another texture. The
 * opacity tests write a small PNG, describe a texture through attributes and let TextureFactory
 * build it. UsingPointer or AddReference then loads it, because the hit tests depend on data made
 * during a load. Device memory is followed through DeviceTextureBytes, and forbidden calls run
 * inside Refusal, whose returned text is compared with the expected message. The device's
 * power-of-two flag must be set before a texture is made for the padded variant to be chosen.
 */
#include "../TextureFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/native/NativeTexturePower2Loader.h"
#include "game/media/textures/composite/PartialTexture.h"
#include "game/media/textures/composite/TransparentExtensionTexture.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <cstring>
#include <vector>

namespace CZ_TEST_FILE {

using namespace d3d8;

namespace {

// A 5x3 picture with a known alpha mask, row 0 at the bottom: the alphas
// around the default opacity level 128 sit at the edges.
const int MASK[3][5] = {
    {255, 0, 128, 127, 255}, // row 0
    {0, 1, 200, 0, 0},       // row 1
    {128, 0, 0, 255, 129},   // row 2
};

// Only the alpha varies with the mask. The colour is the same for each pixel, so an answer that
// differs between two pixels can come only from alpha.
std::uint32_t Masked(int x, int y) { return (std::uint32_t(MASK[y][x]) << 24) | 0x00806040u; }

} // namespace

// Writes the mask picture anew for each test, so a test may overwrite the file without disturbing
// the next one.
class OpacityTest : public TextureTest {
protected:
    // An empty level leaves the attribute out, which is how the tests reach the default of 128.
    // The upload policy is refcount, so the returned texture is not loaded until something uses
    // it.
    ObjectSmartPointer<Texture> Make(const std::string& storage, const std::string& level = "")
    {
        std::map<std::string, std::string> attributes = {{"path", path}, {"upload", "refcount"}, {"storage", storage}};
        if (!level.empty())
            attributes["opacityLevel"] = level;
        return TextureFactory(Description(attributes));
    }

    std::string path = WritePicture("mask.png", 5, 3, Masked);
};

TEST_F(OpacityTest, PixelsFromTheOpacityLevelUpAreOpaqueAndTheRestTransparent)
{
    for (bool padded : {false, true}) {
        // Set before Make, since the factory reads the flag when it chooses the texture's class.
        RenderDeviceInside::Pow2Textures(device) = padded;
        for (const char* storage : {"disk-preload", "disk-onquery"}) {
            ObjectSmartPointer<Texture> texture = Make(storage);
            // Keeps the texture loaded for the whole block; the on-query storage refuses hit tests
            // once it is unloaded.
            UsingPointer<Texture> use(texture);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    // The level itself counts as opaque: alpha 128 at (2, 0) passes and alpha 127
                    // at (3, 0) does not.
                    EXPECT_EQ(texture->IsOpaquePixel(x, y), MASK[y][x] >= 128) << storage << " " << x << "," << y;
                    EXPECT_EQ(texture->IsTransparentPixel(x, y), MASK[y][x] < 128) << storage << " " << x << "," << y;
                }
            // Outside the picture, also in a padded texture's border, neither.
            for (auto point : {std::pair<int, int>{-1, 0}, {5, 0}, {0, -1}, {0, 3}, {7, 3}, {5, 2}}) {
                // Padding turns 5x3 into 8x4, so (5, 2) is the first border column and (7, 3) the
                // last texel of the device texture. Both questions must be answered with false
                // there, so "not opaque" does not imply "transparent".
                EXPECT_FALSE(texture->IsOpaquePixel(point.first, point.second)) << point.first << "," << point.second;
                EXPECT_FALSE(texture->IsTransparentPixel(point.first, point.second))
                    << point.first << "," << point.second;
            }
        }
    }
}

TEST_F(OpacityTest, TheLevelRunsFromEveryPixelToNone)
{
    // A pixel is opaque when its alpha is at least the level. Level 0 is met even by alpha 0, 256
    // is above the largest alpha of 255, and 1 leaves only alpha 0 transparent.
    ObjectSmartPointer<Texture> all = Make("disk-preload", "0");
    ObjectSmartPointer<Texture> none = Make("disk-preload", "256");
    ObjectSmartPointer<Texture> low = Make("disk-preload", "1");
    // The three textures have to be loaded once before they can answer hit tests.
    UsingPointer<Texture> a(all), n(none), l(low);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_TRUE(all->IsOpaquePixel(x, y));
            EXPECT_TRUE(none->IsTransparentPixel(x, y));
            EXPECT_EQ(low->IsOpaquePixel(x, y), MASK[y][x] >= 1);
        }
    // These are the nearest values outside the accepted range of 0 to 256. The refusal comes while
    // the texture is being made, before any load.
    for (const char* level : {"257", "-1"})
        EXPECT_EQ(Refusal([&] { Make("disk-preload", level); }), "Assertion failed in NativeTextureStorage.cpp")
            << level;
}

TEST_F(OpacityTest, TheMapIsBuiltAtTheFirstLoadAndKept)
{
    ObjectSmartPointer<Texture> preload = Make("disk-preload");
    // The preloading storage knows the size from creation, but the opacity map does not exist
    // until the first load, so the next call is refused.
    EXPECT_EQ(preload->GetRect(), Rect(0, 0, 5, 3));
    EXPECT_EQ(Refusal([&] { preload->IsOpaquePixel(0, 0); }), "Assertion failed in NativeTextureStorage.cpp");
    // The first reference loads the texture and builds the map; giving it back unloads the texture
    // again.
    preload->AddReference();
    preload->RemoveReference();
    // The map outlives the device texture; a changed file does not change it.
    WritePicture("mask.png", 5, 3, [](int, int) { return 0u; });
    // The mask has alpha 255 at (0, 0) and the rewritten file has 0, so a map rebuilt from the
    // file would answer false here and after the second load below.
    EXPECT_TRUE(preload->IsOpaquePixel(0, 0));
    preload->AddReference();
    EXPECT_TRUE(preload->IsOpaquePixel(0, 0));
    preload->RemoveReference();

    // The on-query storage knows its size only while loaded.
    ObjectSmartPointer<Texture> onQuery = Make("disk-onquery");
    EXPECT_EQ(Refusal([&] { onQuery->GetRect(); }), "Assertion failed in NativeTextureStorage.cpp");
    onQuery->AddReference();
    EXPECT_EQ(onQuery->GetRect(), Rect(0, 0, 5, 3));
    onQuery->RemoveReference();
    // After its unload the on-query storage refuses the question that the preloaded texture above
    // still answers.
    EXPECT_EQ(Refusal([&] { onQuery->IsOpaquePixel(0, 0); }), "Assertion failed in NativeTextureStorage.cpp");
}

TEST_F(OpacityTest, APreloadedPictureMustHaveTheSizeItsQueryGave)
{
    // Announces the 5x3 mask picture as 6 pixels wide, so that the recorded size and the real one
    // disagree.
    GfxFileInfoEntry entry;
    entry.fileName = path;
    entry.width = entry.origWidth = 6;
    entry.height = entry.origHeight = 3;
    entry.components = 4;
    entry.alphaChannel = true;
    GfxFileInfo().push_back(entry);
    ObjectSmartPointer<Texture> texture = Make("disk-preload");
    // The size comes from the entry, so the mismatch stays unnoticed until Load reads the picture
    // itself.
    EXPECT_EQ(texture->GetRect(), Rect(0, 0, 6, 3));
    EXPECT_EQ(Refusal([&] { texture->Load(); }), "Assertion failed in NativeTextureStorage.cpp");
    // The refused load must leave no device texture behind.
    EXPECT_EQ(DeviceTextureBytes(), 0);
}

// ---------------------------------------------------------------- loaders

// Reads back what a loader put into its device texture.
class LoaderProbe : public NativeTexturePower2Loader {
public:
    using NativeTexturePower2Loader::NativeTexturePower2Loader;
    // Width and height must be those of the padded device texture, not of the picture, because the
    // rows are copied in one block as width * 4 bytes each. If the lock fails, the result stays
    // all zero.
    std::vector<std::uint8_t> Bytes(int width, int height)
    {
        std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
        D3DLOCKED_RECT locked{};
        if (_texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            std::memcpy(bytes.data(), locked.pBits, bytes.size());
            _texture->UnlockRect(0);
        }
        return bytes;
    }
};

TEST_F(TextureTest, ThePowerOfTwoLoaderPadsWithTransparentBlack)
{
    int w = 300, h = 200;
    // Each byte is nonzero, which makes picture bytes distinguishable from the zero padding.
    std::vector<std::uint8_t> picture(std::size_t(w) * h * 4, 0xAB);
    ObjectSmartPointer<LoaderProbe> loader(new LoaderProbe([this] { return device.GetD3dDevice(); }));
    loader->CreateTexture(picture.data(), w, h);
    // 300 is rounded up to 512 and 200 to 256. The factors are the used share of each side: 300 /
    // 512 = 0.5859375 and 200 / 256 = 0.78125.
    EXPECT_EQ(loader->GetTextureSize(), 512 * 256 * 4);
    float fx = 0, fy = 0;
    loader->GetFactors(fx, fy);
    EXPECT_FLOAT_EQ(fx, 0.5859375f);
    EXPECT_FLOAT_EQ(fy, 0.78125f);
    std::vector<std::uint8_t> bytes = loader->Bytes(512, 256);
    // Mismatches are counted and checked once, so a broken loader gives one failure instead of up
    // to 524288.
    int wrong = 0;
    // x counts bytes, not pixels: the first 1200 of the 2048 bytes in a row belong to the picture,
    // and only in the first 200 rows.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512 * 4; ++x)
            wrong += bytes[std::size_t(y) * 512 * 4 + x] != ((x < w * 4 && y < h) ? 0xAB : 0);
    EXPECT_EQ(wrong, 0);

    // Taken back out, the picture is whole again.
    DynamicArray<std::uint8_t> memory;
    // Takes the padded bytes and keeps the 300x200 part, 240000 bytes without the border.
    loader->FillMemory(bytes.data(), memory, w, h);
    ASSERT_EQ(memory.size(), w * h * 4);
    EXPECT_EQ(memory[0], 0xAB);
    EXPECT_EQ(memory[w * h * 4 - 1], 0xAB);
    // The same call with the already filled array is refused.
    EXPECT_EQ(Refusal([&] { loader->FillMemory(bytes.data(), memory, w, h); }),
              "Assertion failed in NativeTextureLoader.cpp");
    // A loader holds one device texture at a time: the old one has to be released before the next
    // CreateTexture, and releasing twice is refused as well.
    EXPECT_EQ(Refusal([&] { loader->CreateTexture(picture.data(), w, h); }),
              "Assertion failed in NativeTextureLoader.cpp");
    loader->ReleaseTexture();
    EXPECT_EQ(Refusal([&] { loader->ReleaseTexture(); }), "Assertion failed in NativeTextureLoader.cpp");

    // A single pixel stays a single pixel.
    loader->CreateTexture(picture.data(), 1, 1);
    loader->GetFactors(fx, fy);
    EXPECT_EQ(loader->GetTextureSize(), 4);
    EXPECT_EQ(fx, 1.0f);
    EXPECT_EQ(fy, 1.0f);
    loader->ReleaseTexture();
}

// ---------------------------------------------------------------- partial and extension textures

TEST_F(OpacityTest, APartialTextureMapsItsWindowsAndHitTestsIntoTheBase)
{
    // The sheet's single opaque pixel sits exactly where the partial texture's rectangle starts.
    std::string sheet =
        WritePicture("sheet.png", 200, 100, [](int x, int y) { return (x == 10 && y == 20) ? 0xFF000000u : 0u; });
    // The partial texture names its base by this key, so the sheet has to be registered before the
    // factory call below.
    registered["sheet"] =
        TextureFactory(Description({{"path", sheet}, {"upload", "refcount"}, {"storage", "disk-preload"}}));
    ObjectSmartPointer<Texture> made = TextureFactory(Description(
        {{"kind", "partial"}, {"base", "sheet"}, {"x", "10"}, {"y", "20"}, {"width", "30"}, {"height", "40"}}));
    ObjectWeakPointer<PartialTexture> partial = ObjectWeakPointer<Texture>(made).DynamicCast<PartialTexture>();
    TextureWindow mapped = partial->MapWindow(TextureWindow::Whole());
    // The whole window becomes the rectangle's share of the 200x100 base: 10 / 200 = 0.05 to 40 /
    // 200 = 0.2 across, and 20 / 100 = 0.2 to 60 / 100 = 0.6 upwards.
    EXPECT_FLOAT_EQ(mapped.xStart, 0.05f);
    EXPECT_FLOAT_EQ(mapped.xEnd, 0.2f);
    EXPECT_FLOAT_EQ(mapped.yStart, 0.2f);
    EXPECT_FLOAT_EQ(mapped.yEnd, 0.6f);
    // A window whose xStart lies beyond its xEnd is refused.
    EXPECT_EQ(Refusal([&] {
                  partial->MapWindow(TextureWindow{0.5f, 0.4f, 0, 1});
              }),
              "Assertion failed in PartialTexture.cpp");
    EXPECT_EQ(made->GetRect(), Rect(0, 0, 30, 40));
    EXPECT_EQ(Refusal([&] { made->GetInnerRect(); }), "Assertion failed in Texture.cpp");

    // Hit tests need the texture in use; the base is used with it.
    EXPECT_EQ(Refusal([&] { made->IsOpaquePixel(0, 0); }), "Assertion failed in ShowingTexture.cpp");
    ObjectSmartPointer<Texture> second = TextureFactory(
        Description({{"kind", "partial"}, {"base", "sheet"}, {"x", "0"}, {"y", "0"}, {"width", "5"}, {"height", "5"}}));
    {
        // Two partial textures in use share one loaded base, so the sheet's 80000 bytes are
        // counted once.
        UsingPointer<Texture> one(made), two(second);
        EXPECT_EQ(DeviceTextureBytes(), 200 * 100 * 4);
        EXPECT_TRUE(made->IsOpaquePixel(0, 0));
        // Column 30 is the first one past the rectangle. The base has a transparent pixel there,
        // at (40, 20), but the partial texture must not report it.
        EXPECT_FALSE(made->IsOpaquePixel(30, 0));
        EXPECT_FALSE(made->IsTransparentPixel(30, 0));
        // (1, 0) maps to (11, 20) in the base, right beside the opaque pixel.
        EXPECT_TRUE(made->IsTransparentPixel(1, 0));
        // Dropping one user must not unload the base while the second partial texture still needs
        // it.
        one = UsingPointer<Texture>();
        EXPECT_EQ(DeviceTextureBytes(), 200 * 100 * 4);
    }
    EXPECT_EQ(DeviceTextureBytes(), 0);

    EXPECT_EQ(
        Refusal([&] {
            TextureFactory(Description(
                {{"kind", "partial"}, {"base", "nothing"}, {"x", "0"}, {"y", "0"}, {"width", "5"}, {"height", "5"}}));
        }),
        "Error: Texture 'nothing' not found");
    EXPECT_EQ(
        Refusal([&] {
            TextureFactory(Description(
                {{"kind", "partial"}, {"base", "sheet"}, {"x", "-1"}, {"y", "0"}, {"width", "5"}, {"height", "5"}}));
        }),
        "Assertion failed in PartialTexture.cpp");
}

TEST_F(OpacityTest, AnExtensionTextureIsTransparentAroundItsInnerPicture)
{
    // The inner picture is opaque at (0, 0) and transparent at (1, 0).
    std::string inner =
        WritePicture("inner.png", 48, 48, [](int x, int y) { return (x == 0 && y == 0) ? 0xFFFFFFFFu : 0u; });
    ObjectSmartPointer<XmlElement> description = Description({{"kind", "extension"},
                                                              {"x", "8"},
                                                              {"y", "8"},
                                                              {"wholeWidth", "64"},
                                                              {"wholeHeight", "64"},
                                                              {"innerWidth", "48"},
                                                              {"innerHeight", "48"}});
    // The inner texture is described by a child element with its own path and policies, while the
    // outer element gives only the geometry.
    ObjectSmartPointer<XmlElement> innerDescription(new XmlElement("texture"));
    innerDescription->SetAttribute("path", inner);
    innerDescription->SetAttribute("upload", "refcount");
    innerDescription->SetAttribute("storage", "disk-preload");
    innerDescription->SetAttribute("filter", "point");
    description->AddChildNode(innerDescription);
    ObjectSmartPointer<Texture> texture = TextureFactory(description);
    EXPECT_EQ(texture->GetRect(), Rect(0, 0, 64, 64));
    EXPECT_EQ(texture->GetInnerRect(), Rect(8, 8, 48, 48));
    EXPECT_EQ(DeviceTextureBytes(), 0);
    {
        UsingPointer<Texture> use(texture);
        // Only the 48x48 inner picture takes device memory; the surrounding border needs none.
        EXPECT_EQ(DeviceTextureBytes(), 48 * 48 * 4);
        // (2, 2) lies in the border and counts as transparent, whereas (70, 2) is outside the
        // 64x64 whole and is neither transparent nor opaque.
        EXPECT_TRUE(texture->IsTransparentPixel(2, 2));
        EXPECT_FALSE(texture->IsOpaquePixel(2, 2));
        EXPECT_FALSE(texture->IsTransparentPixel(70, 2));
        EXPECT_FALSE(texture->IsOpaquePixel(70, 2));
        // The inner offset is subtracted: (8, 8) asks the inner picture for (0, 0), and (9, 8) for
        // (1, 0).
        EXPECT_TRUE(texture->IsOpaquePixel(8, 8));
        EXPECT_TRUE(texture->IsTransparentPixel(9, 8));

        StartFrame();
        texture->Draw(100, 100);
        texture->DrawAtF(200, 100);
        // Whole drawings are supported, but an arbitrary part or triangle of the extended area is
        // refused.
        EXPECT_EQ(Refusal([&] { texture->DrawPart(Rect(0, 0, 4, 4), TextureWindow::Whole()); }),
                  "Assertion failed in TransparentExtensionTexture.cpp");
        EXPECT_EQ(Refusal([&] {
                      texture->DrawTriangle(FPoint(0, 0), FPoint(1, 0), FPoint(0, 1), FPoint(0, 0), FPoint(1, 0),
                                            FPoint(0, 1));
                  }),
                  "Assertion failed in TransparentExtensionTexture.cpp");
        Frame frame = FinishFrame();
        // The inner picture's one opaque pixel lands at the inner place.
        EXPECT_EQ(frame.Scene(108, 108), 0xFFFFFFu);
        EXPECT_EQ(frame.Scene(100, 100), 0u);
        EXPECT_EQ(frame.Scene(208, 108), 0xFFFFFFu);
    }
    EXPECT_EQ(DeviceTextureBytes(), 0);

    // The inner picture would end at 20 + 48 = 68, past the whole width of 64, so the factory
    // refuses the description.
    ObjectSmartPointer<XmlElement> tooWide = Description({{"kind", "extension"},
                                                          {"x", "20"},
                                                          {"y", "0"},
                                                          {"wholeWidth", "64"},
                                                          {"wholeHeight", "64"},
                                                          {"innerWidth", "48"},
                                                          {"innerHeight", "48"}});
    tooWide->AddChildNode(ObjectSmartPointer<XmlElement>(new XmlElement(innerDescription)));
    EXPECT_EQ(Refusal([&] { TextureFactory(tooWide); }), "Assertion failed in TransparentExtensionTexture.cpp");
}

} // namespace CZ_TEST_FILE
