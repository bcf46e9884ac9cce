/*
 * Draws textures of different kinds and reads the rendered pixels back, then checks the device
 * states, loading rules and error messages that a description leads to. Pictures come from
 * functions of x and y, so the function that wrote the PNG also gives the expected pixels. Drawing
 * happens between StartFrame and FinishFrame, which hands back the frame to inspect. The upload
 * tests follow the total of device texture bytes while users and groups come and go. Misuse runs
 * inside Refusal, whose text is compared with the expected message.
 */
#include "../TextureFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/native/AsIsNativeTexture.h"
#include "game/media/textures/native/Pow2NativeTexture.h"
#include "game/media/textures/composite/PartialTexture.h"
#include "game/media/textures/composite/TransparentExtensionTexture.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <vector>

namespace CZ_TEST_FILE {

using namespace d3d8;

namespace {

// A picture whose neighbouring texels differ, with holes of alpha 0 in it.
std::uint32_t Holed(int x, int y) { return (x + 2 * y) % 5 == 0 ? (Checker(x, y) & 0xFFFFFFu) : Checker(x, y); }

// What normal blending over black shows of a picture pixel.
std::uint32_t OverBlack(std::uint32_t argb) { return (argb >> 24) ? (argb & 0xFFFFFFu) : 0u; }

// How many pixels of the area differ from what the picture function expects there.
int WrongPixels(const Frame& frame, int left, int bottom, int width, int height,
                const std::function<std::uint32_t(int, int)>& expected, int tolerance = 0)
{
    // Returns a count instead of failing per pixel, so that one check with a name covers a whole
    // drawing.
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += !Near(frame.Scene(left + x, bottom + y), expected(x, y), tolerance);
    return wrong;
}

// Asks the device itself about stage 0, so the tests see what a binding really set and not what
// the texture reports.
DWORD StageState(RenderDevice& device, D3DTEXTURESTAGESTATETYPE type)
{
    DWORD value = 0;
    device.GetD3dDevice()->GetTextureStageState(0, type, &value);
    return value;
}

} // namespace

// ---------------------------------------------------------------- drawing

class TextureDrawingTest : public TextureTest {
protected:
    // The picture's size; a padded texture's picture is smaller than its device texture.
    int W = 6;
    // Not constant, because the padded test lowers it to 3 so that both sides need padding.
    int H = 4;

    // Every drawing operation of the texture, each one at its own place, 1:1,
    // so that each texel lands on one pixel; checked against the picture.
    void ExpectEveryOperationDrawsThePicture(Texture& texture, const Pixel& picture)
    {
        // Black stands for both a hole and an untouched background, which is what blending over
        // the cleared scene leaves.
        auto shown = [&](int x, int y) { return OverBlack(picture(x, y)); };
        // The vertex colour (white here) where the picture is opaque.
        auto silhouette = [&](int x, int y) { return (picture(x, y) >> 24) ? 0xFFFFFFu : 0u; };
        // The left half is drawn W / 2 wide, so it stays 1:1 and the expected pixels are the same
        // as in the full picture.
        auto leftHalf = [&](int x, int y) { return shown(x, y); };
        // The drawings start 20 pixels apart. With a picture 6 wide this leaves a gap in which
        // stray pixels can be noticed.
        StartFrame();
        texture.Draw(10, 10);
        texture.DrawAtF(30, 10);
        texture.DrawPart(Rect(50, 10, W, H), TextureWindow::Whole());
        texture.DrawPart(Rect(70, 10, W / 2, H), TextureWindow{0, 0.5f, 0, 1});
        // Takes left, right, bottom and top edges, unlike DrawPart, whose rectangle holds a
        // position and a size.
        texture.DrawRectF(90, 90 + W, 10, 10 + H, TextureWindow::Whole());
        // The corners go bottom left, bottom right, top left, top right, and the coloured quad
        // below uses the same order.
        texture.DrawQuad(FPoint(110, 10), FPoint(110 + W, 10), FPoint(110, 10 + H), FPoint(110 + W, 10 + H),
                         TextureWindow::Whole());
        Color white(255, 255, 255);
        texture.DrawQuadColored(FPoint(130, 10), white, FPoint(130 + W, 10), white, FPoint(130, 10 + H), white,
                                FPoint(130 + W, 10 + H), white, TextureWindow::Whole());
        // Two triangles sharing a diagonal make up the whole picture, so together they can be
        // checked like one rectangle. Their texture corners run from 0 to 1 over the picture even
        // when the device texture is padded.
        texture.DrawTriangle(FPoint(150, 10), FPoint(150 + W, 10), FPoint(150, 10 + H), FPoint(0, 0), FPoint(1, 0),
                             FPoint(0, 1));
        texture.DrawTriangle(FPoint(150 + W, 10), FPoint(150, 10 + H), FPoint(150 + W, 10 + H), FPoint(1, 0),
                             FPoint(0, 1), FPoint(1, 1));
        texture.DrawSilhouette(170, 10);
        texture.DrawPartSilhouette(Rect(190, 10, W, H), TextureWindow::Whole());
        // The caller's own geometry inside a binding.
        texture.Bind();
        EXPECT_NE(device.GetD3dDevice(), nullptr);
        // GetTexture adds a reference to the texture it returns, so the pointer has to be released
        // once it has been compared.
        IDirect3DTexture8* bound = nullptr;
        device.GetD3dDevice()->GetTexture(0, &bound);
        EXPECT_NE(bound, nullptr);
        if (bound)
            bound->Release();
        texture.Unbind();
        // After Unbind the stage must be empty; a null result carries no reference to release.
        device.GetD3dDevice()->GetTexture(0, &bound);
        EXPECT_EQ(bound, nullptr);
        Frame frame = FinishFrame();

        // The two arrays run in parallel. Only operations expected to show the exact full picture
        // are listed; the half, coloured and silhouette drawings have their own checks below.
        const char* names[] = {"Draw", "DrawAtF", "DrawPart", "DrawRectF", "DrawQuad", "DrawTriangle"};
        const int lefts[] = {10, 30, 50, 90, 110, 150};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(WrongPixels(frame, lefts[i], 10, W, H, shown), 0) << names[i];
        EXPECT_EQ(WrongPixels(frame, 70, 10, W / 2, H, leftHalf), 0) << "DrawPart of the left half";
        // Corner colours lose one step of alpha on their way through the current alpha.
        EXPECT_EQ(WrongPixels(frame, 130, 10, W, H, shown, 2), 0) << "DrawQuadColored";
        EXPECT_EQ(WrongPixels(frame, 170, 10, W, H, silhouette), 0) << "DrawSilhouette";
        EXPECT_EQ(WrongPixels(frame, 190, 10, W, H, silhouette), 0) << "DrawPartSilhouette";
        // Nothing beside the pictures, in particular none of a padded texture's border.
        for (int left : {10, 30, 50, 90, 110, 130, 150, 170, 190}) {
            // Looks at the first pixel to the right of each picture and the first one above it,
            // where a window reaching into the border would show.
            EXPECT_EQ(frame.Scene(left + W, 10), 0u) << left;
            EXPECT_EQ(frame.Scene(left, 10 + H), 0u) << left;
        }
    }
};

TEST_F(TextureDrawingTest, APlainTextureDrawsItsPictureWithEveryOperation)
{
    std::string path = WritePicture("plain.png", W, H, Holed);
    ObjectSmartPointer<Texture> texture = TextureFactory(
        Description({{"path", path}, {"upload", "always"}, {"storage", "disk-preload"}, {"filter", "point"}}));
    // Stops here if another class was chosen, since the drawing checks would then test the wrong
    // variant.
    ASSERT_TRUE(texture.IsKindOf<AsIsNativeTexture>());
    // No UsingPointer is needed, because a texture with the always policy is loaded from its
    // creation on.
    ExpectEveryOperationDrawsThePicture(*texture.operator->(), Holed);
}

TEST_F(TextureDrawingTest, APaddedPowerOfTwoTextureDrawsOnlyItsPicture)
{
    // Must come before the factory call, which picks the padded class according to this flag.
    RenderDeviceInside::Pow2Textures(device) = true;
    H = 3;
    std::string path = WritePicture("padded.png", W, H, Holed);
    ObjectSmartPointer<Texture> texture = TextureFactory(
        Description({{"path", path}, {"upload", "always"}, {"storage", "disk-onquery"}, {"filter", "point"}}));
    ASSERT_TRUE(texture.IsKindOf<Pow2NativeTexture>());
    // 6x3 lies in an 8x4 device texture.
    EXPECT_EQ(DeviceTextureBytes(), 8 * 4 * 4);
    // The reported size is that of the picture, not the 8x4 of the device texture.
    EXPECT_EQ(texture->GetRect(), Rect(0, 0, W, H));
    ExpectEveryOperationDrawsThePicture(*texture.operator->(), Holed);
}

TEST_F(TextureDrawingTest, APartialTextureDrawsItsRectangleOfTheBase)
{
    // The base is larger; the partial texture shows its rectangle at (4, 2).
    // A 15x7 base is padded to 16x8 where the device needs it.
    auto base = [](int x, int y) { return Holed(x + 4, y + 2); };
    // The rectangle of 6x4 at (4, 2) ends at (10, 6), inside the 15x7 base, so there are base
    // texels on each side of it that must not show.
    std::string path = WritePicture("sheet.png", 15, 7, Holed);
    for (bool pow2 : {false, true}) {
        RenderDeviceInside::Pow2Textures(device) = pow2;
        // Registered again in each round, so that the partial texture finds a base made under the
        // current flag.
        registered["sheet"] = TextureFactory(
            Description({{"path", path}, {"upload", "refcount"}, {"storage", "disk-preload"}, {"filter", "point"}}));
        ObjectSmartPointer<Texture> partial = TextureFactory(Description(
            {{"kind", "partial"}, {"base", "sheet"}, {"x", "4"}, {"y", "2"}, {"width", "6"}, {"height", "4"}}));
        {
            // Using the partial texture loads its counted base: 15 * 7 * 4 = 420 bytes as it is,
            // or 16 * 8 * 4 = 512 padded.
            UsingPointer<Texture> use(partial);
            EXPECT_EQ(DeviceTextureBytes(), pow2 ? 16 * 8 * 4 : 15 * 7 * 4);
            ExpectEveryOperationDrawsThePicture(*partial.operator->(), base);
        }
        EXPECT_EQ(DeviceTextureBytes(), 0);
    }
}

// ---------------------------------------------------------------- policies

TEST_F(TextureTest, DescriptionsChooseTheStatesOfEveryDrawing)
{
    std::string path = WritePicture("p.png", 4, 4, Checker);
    ObjectSmartPointer<Texture> plain =
        TextureFactory(Description({{"path", path}, {"upload", "always"}, {"storage", "memory-keeping"}}));
    // The description names no filter, address or colour operation, so the states read here are
    // the defaults: linear, clamp and modulate.
    plain->Bind();
    EXPECT_EQ(StageState(device, D3DTSS_MAGFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(StageState(device, D3DTSS_MINFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(StageState(device, D3DTSS_MIPFILTER), DWORD(D3DTEXF_NONE));
    EXPECT_EQ(StageState(device, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(StageState(device, D3DTSS_ADDRESSV), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(StageState(device, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(device, D3DTSS_ALPHAOP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(device, D3DTSS_COLORARG1), DWORD(D3DTA_TEXTURE));
    // Unbinding clears only the texture.
    plain->Unbind();
    EXPECT_EQ(StageState(device, D3DTSS_MAGFILTER), DWORD(D3DTEXF_LINEAR));

    // Gives the opposite choice for each policy, so a state left over from the first texture would
    // be noticed.
    ObjectSmartPointer<Texture> other = TextureFactory(Description({{"path", path},
                                                                    {"upload", "always"},
                                                                    {"storage", "disk-preload"},
                                                                    {"filter", "nearest"},
                                                                    {"address", "wrap"},
                                                                    {"colorOp", "noalpha"}}));
    // A silhouette takes the diffuse colour as its first colour argument where a plain binding
    // takes the texture, which keeps the picture's own colours out.
    other->BindSilhouette();
    EXPECT_EQ(StageState(device, D3DTSS_MAGFILTER), DWORD(D3DTEXF_POINT));
    EXPECT_EQ(StageState(device, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(StageState(device, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(device, D3DTSS_ALPHAOP), DWORD(D3DTOP_SELECTARG2));
    EXPECT_EQ(StageState(device, D3DTSS_COLORARG1), DWORD(D3DTA_DIFFUSE));
    other->Unbind();

    // The clamp bound is one texel of a 2048 picture past 1; wrapping checks nothing.
    StartFrame();
    // One texel of 2048 is about 0.000488, so 1.0004 is still accepted and 1.001 is refused.
    plain->DrawPart(Rect(0, 0, 4, 4), TextureWindow{0, 1.0004f, 0, 1});
    EXPECT_EQ(Refusal([&] {
                  plain->DrawPart(Rect(0, 0, 4, 4), TextureWindow{0, 1.001f, 0, 1});
              }),
              "Assertion failed in NativeTexturePolicy.cpp");
    plain->Unbind();
    // The same x window that clamping refused passes here, together with a y range that repeats
    // the picture three times.
    other->DrawPart(Rect(0, 0, 4, 4), TextureWindow{0, 1.001f, 0, 3});
    FinishFrame();

    // Every unknown word is named with its attribute and the words accepted.
    struct Case {
        // The attribute to spoil, and the list of words its error message must offer.
        const char* attribute;
        const char* accepted;
    } cases[] = {
        {"filter", "linear, bilinear, point or nearest"},
        {"address", "clamp, repeat or wrap"},
        {"colorOp", "modulate, add or noalpha"},
        {"storage", "memory-reverse, memory-keeping, disk-preload or disk-onquery"},
        {"upload", "always, manual or refcount"},
    };
    for (const Case& c : cases) {
        // Starts from a valid description, so the one replaced attribute is the only thing that
        // can be refused.
        std::map<std::string, std::string> attributes = {
            {"path", path}, {"upload", "refcount"}, {"storage", "disk-preload"}};
        // The capital letter matters: even for the filter, which accepts "linear", the comparison
        // is exact.
        attributes[c.attribute] = "Linear";
        EXPECT_EQ(Refusal([&] { TextureFactory(Description(attributes)); }),
                  std::string("Error: attribute '") + c.attribute +
                      "' of element <texture> has the value \"Linear\"; expected " + c.accepted);
    }
    // Only the exact words choose the composite kinds.
    EXPECT_EQ(Refusal([&] {
                  // "Partial" with a capital is not recognised, so the description is treated as a
                  // plain texture and fails on the first attribute missing for one.
                  TextureFactory(Description({{"kind", "Partial"}, {"path", path}}));
              }),
              "Error: element <texture> has no attribute 'upload', which it needs\ncheck: _object != NULL");
}

TEST_F(TextureTest, AWrappingTextureNeedsPowerOfTwoSides)
{
    // One bad side is enough: 4 is a power of two, 6 is not.
    std::string odd = WritePicture("odd.png", 6, 4, Checker);
    EXPECT_EQ(Refusal([&] {
                  TextureFactory(Description(
                      {{"path", odd}, {"upload", "refcount"}, {"storage", "disk-preload"}, {"address", "repeat"}}));
              }),
              "Assertion failed in NativeTextureStorage.cpp");
    // The on-query storage does not know the size yet, so creation succeeds and the refusal moves
    // to Load. The preloading storage above refuses in the factory.
    ObjectSmartPointer<Texture> later = TextureFactory(
        Description({{"path", odd}, {"upload", "refcount"}, {"storage", "disk-onquery"}, {"address", "repeat"}}));
    EXPECT_EQ(Refusal([&] { later->Load(); }), "Assertion failed in NativeTextureStorage.cpp");
}

// ---------------------------------------------------------------- upload policies and groups

class UploadPolicyTest : public TextureTest {
protected:
    // Device memory of one loaded test picture: 4x4 texels of 4 bytes, 64 bytes. The totals below
    // are multiples of it.
    static constexpr long ONE = 4 * 4 * 4;

    // The groups attribute is written for manual textures even when it is empty: an empty list is
    // valid, while a missing attribute is refused.
    ObjectSmartPointer<Texture> Make(const std::string& upload, const std::string& groups = "")
    {
        std::map<std::string, std::string> attributes = {
            {"path", picture}, {"upload", upload}, {"storage", "disk-preload"}};
        if (upload == "manual")
            attributes["groups"] = groups;
        return TextureFactory(Description(attributes));
    }

    std::string picture = WritePicture("fish.png", 4, 4, Checker);
};

TEST_F(UploadPolicyTest, RefcountLoadsWithTheFirstUserAndUnloadsAfterTheLast)
{
    ObjectSmartPointer<Texture> texture = Make("refcount");
    EXPECT_EQ(DeviceTextureBytes(), 0);
    {
        UsingPointer<Texture> first(texture);
        EXPECT_EQ(DeviceTextureBytes(), ONE);
        // A copy counts as a user of its own, so clearing the first pointer below does not unload
        // the texture.
        UsingPointer<Texture> second = first;
        EXPECT_EQ(DeviceTextureBytes(), ONE);
        first = UsingPointer<Texture>();
        EXPECT_EQ(DeviceTextureBytes(), ONE);
    }
    EXPECT_EQ(DeviceTextureBytes(), 0);
    // Again from the file.
    texture->AddReference();
    EXPECT_EQ(DeviceTextureBytes(), ONE);
    // Destroying a texture that still has a reference is refused, yet its device memory is gone
    // afterwards.
    EXPECT_EQ(Refusal([&] { texture = ObjectSmartPointer<Texture>(); }),
              "Assertion failed in ReferenceCountingTexture.h");
    EXPECT_EQ(DeviceTextureBytes(), 0);
}

TEST_F(UploadPolicyTest, AlwaysLoadsFromCreationToDestructionWhateverItsUsers)
{
    ObjectSmartPointer<Texture> texture = Make("always");
    EXPECT_EQ(DeviceTextureBytes(), ONE);
    {
        // A user coming and going changes nothing, because the texture's own lifetime decides.
        UsingPointer<Texture> user(texture);
    }
    EXPECT_EQ(DeviceTextureBytes(), ONE);
    texture = ObjectSmartPointer<Texture>();
    EXPECT_EQ(DeviceTextureBytes(), 0);
}

TEST_F(UploadPolicyTest, ManualTexturesFollowTheirGroupsAndTheirUsers)
{
    // One texture belongs to both groups, one to B only and one to none. The trailing separator in
    // "B;" does not add an empty group.
    ObjectSmartPointer<Texture> both = Make("manual", "A;B");
    ObjectSmartPointer<Texture> onlyB = Make("manual", "B;");
    ObjectSmartPointer<Texture> none = Make("manual", "");
    EXPECT_EQ(DeviceTextureBytes(), 0);
    Texture::UploadTextureGroup("A");
    EXPECT_EQ(DeviceTextureBytes(), ONE);
    // Loads only the second texture. The first is already loaded through A and merely gains
    // another holder, hence two pictures and not three.
    Texture::UploadTextureGroup("B");
    EXPECT_EQ(DeviceTextureBytes(), 2 * ONE);
    // B still holds the shared texture, so releasing A frees nothing.
    Texture::ReleaseTextureGroup("A");
    EXPECT_EQ(DeviceTextureBytes(), 2 * ONE);
    Texture::ReleaseTextureGroup("B");
    EXPECT_EQ(DeviceTextureBytes(), 0);

    // A user outside any upload loads and unloads it like a counted texture.
    {
        UsingPointer<Texture> user(none);
        EXPECT_EQ(DeviceTextureBytes(), ONE);
        // This texture is in no group, so a group's upload and release must leave its single user
        // in charge. Group A loads and frees its own member in between.
        Texture::UploadTextureGroup("A");
        Texture::ReleaseTextureGroup("A");
        EXPECT_EQ(DeviceTextureBytes(), ONE);
    }
    EXPECT_EQ(DeviceTextureBytes(), 0);

    // Uploads and releases must alternate for a group: releasing one that is not uploaded,
    // uploading one twice or naming an unknown one is refused.
    EXPECT_EQ(Refusal([&] { Texture::ReleaseTextureGroup("A"); }), "Assertion failed in Texture.cpp");
    Texture::UploadTextureGroup("A");
    EXPECT_EQ(Refusal([&] { Texture::UploadTextureGroup("A"); }), "Assertion failed in Texture.cpp");
    EXPECT_EQ(Refusal([&] { Texture::UploadTextureGroup("Nobody"); }), "Assertion failed in Texture.cpp");
    // The group has to be released before its member is destroyed, or the destruction would be
    // refused like that of the held texture at the end.
    Texture::ReleaseTextureGroup("A");
    both = ObjectSmartPointer<Texture>();
    onlyB = ObjectSmartPointer<Texture>();
    // The group went with its last member.
    EXPECT_EQ(Refusal([&] { Texture::UploadTextureGroup("B"); }), "Assertion failed in Texture.cpp");
    // A member of an uploaded group still has a user when it goes.
    ObjectSmartPointer<Texture> held = Make("manual", "D");
    Texture::UploadTextureGroup("D");
    EXPECT_EQ(Refusal([&] { held = ObjectSmartPointer<Texture>(); }), "Assertion failed in ReferenceCountingTexture.h");
}

TEST_F(UploadPolicyTest, GroupNamesMustNotBeEmptyNorRepeated)
{
    // A single trailing separator is allowed and an empty string gives no groups at all, but a
    // leading or doubled separator makes an empty name, which is refused.
    EXPECT_EQ(SplitTextureGroups("A;B;"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(SplitTextureGroups(""), std::vector<std::string>{});
    for (const char* groups : {";A", "A;;B"})
        EXPECT_EQ(Refusal([&] { Make("manual", groups); }), "Assertion failed in TextureFactory.cpp") << groups;
    // Refused as it is made, not only when the doubly listed member leaves.
    ObjectSmartPointer<Texture> repeated;
    EXPECT_EQ(Refusal([&] { repeated = Make("manual", "C;C"); }), "Assertion failed in Texture.cpp");
    // The refusal leaves Make before the assignment, so the pointer is still null.
    EXPECT_TRUE(repeated == NULL);
    // Leaving the attribute out is not the same as giving an empty one, which is accepted.
    EXPECT_EQ(Refusal([&] {
                  TextureFactory(Description({{"path", picture}, {"upload", "manual"}, {"storage", "disk-preload"}}));
              }),
              "Error: element <texture> has no attribute 'groups', which it needs\ncheck: _object != NULL");
}

TEST_F(UploadPolicyTest, TheDeviceFlagChoosesTheVariantEachTime)
{
    // The texture lives only for this statement. The flag is read at each creation, so changing it
    // in between is enough to get the other class.
    EXPECT_TRUE(Make("refcount").IsKindOf<AsIsNativeTexture>());
    RenderDeviceInside::Pow2Textures(device) = true;
    EXPECT_TRUE(Make("refcount").IsKindOf<Pow2NativeTexture>());
    EXPECT_TRUE(Make("manual").IsKindOf<Pow2NativeTexture>());
}

TEST_F(UploadPolicyTest, ADeviceResetKeepsEveryManagedTextureDrawable)
{
    std::string other = WritePicture("other.png", 5, 3, Holed);
    // Made before the flag is set and therefore unpadded, while the texture below is made after it
    // and padded from 5x3.
    ObjectSmartPointer<Texture> always = Make("always");
    RenderDeviceInside::Pow2Textures(device) = true;
    ObjectSmartPointer<Texture> padded = TextureFactory(
        Description({{"path", other}, {"upload", "refcount"}, {"storage", "disk-onquery"}, {"filter", "point"}}));
    // Keeps the counted texture loaded across the reset. The partial texture needs no such user,
    // since its base is always loaded.
    UsingPointer<Texture> use(padded);
    registered["always"] = always;
    ObjectSmartPointer<Texture> partial = TextureFactory(Description(
        {{"kind", "partial"}, {"base", "always"}, {"x", "1"}, {"y", "1"}, {"width", "2"}, {"height", "2"}}));

    // Direct3D 8 keeps textures of the managed pool through a reset. Nothing is loaded again
    // before the drawing, so the pixels below depend on that.
    device.Reset();
    StartFrame();
    always->Draw(10, 10);
    padded->Draw(30, 10);
    partial->Draw(50, 10);
    Frame frame = FinishFrame();
    // This texture uses the default linear filter, so one step of difference is tolerated. The
    // padded one below uses the point filter and must match exactly.
    EXPECT_EQ(WrongPixels(
                  frame, 10, 10, 4, 4, [](int x, int y) { return Checker(x, y) & 0xFFFFFFu; }, 1),
              0);
    EXPECT_EQ(WrongPixels(frame, 30, 10, 5, 3, [](int x, int y) { return OverBlack(Holed(x, y)); }), 0);
    EXPECT_EQ(WrongPixels(
                  frame, 50, 10, 2, 2, [](int x, int y) { return Checker(x + 1, y + 1) & 0xFFFFFFu; }, 1),
              0);
}

} // namespace CZ_TEST_FILE
