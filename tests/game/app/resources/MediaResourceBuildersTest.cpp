/*
 * Loads resource lists through the media layer's builders and checks what reaches the render
 * device. The tests write PNG files and a list into a temporary folder, load the list, then judge
 * the result by the drop in free texture memory or by the colour of a drawn pixel. Pictures differ
 * in size or in shade of red, so a byte count or a pixel tells which one is there. The resource
 * manager is shared, so a test's resources must be cleared before its device goes away.
 */
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/DeviceFixture.h"
#include "game/media/PictureWriters.h"
#include "game/media/animations/Animation.h"
#include "game/media/animations/OldAnimation.h"
#include "game/media/animations/TextureSequence.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/textures/Texture.h"
#include "support/Failures.h"
#include "support/RenderDeviceInside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace CZ_TEST_FILE {

// The program's own resource manager with the media layer's builders, on the
// test's device: resource lists make real textures.
class MediaResourceBuildersTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        // Set before any list loads: the byte counts below expect textures of exactly the
        // picture's size, such as 4 x 4 x 4 = 64.
        RenderDeviceInside::Pow2Textures(device) = false;
        RegisterMediaResourceBuilders(resources);
        // Read last, so that memory taken by the setup itself is not counted.
        baseline = device.GetD3dDevice()->GetAvailableTextureMem();
    }

    void TearDown() override
    {
        // The manager outlives the fixture, so its textures have to go while the device that holds
        // them still exists.
        resources.Clear();
        DeviceTest::TearDown();
    }

    // An opaque picture of one colour, as a PNG file in the test's folder.
    std::string WritePicture(const std::string& name, int width, int height, int red)
    {
        pictures::PngSpec spec{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        for (int i = 0; i < width * height; ++i)
            spec.samples.insert(spec.samples.end(), {red, 0, 0, 255});
        pictures::WritePng(folder.File(name), spec);
        return folder.File(name);
    }

    void LoadList(const std::string& text)
    {
        TempDir::Write(folder.File("list.xml"), text);
        resources.LoadResourceFile(folder.File("list.xml"));
    }

    // Free memory falls as textures are made, so the drop since SetUp is the amount in use.
    // Converting before subtracting lets a rise show as a negative number instead of wrapping
    // round as unsigned.
    long DeviceTextureBytes() const { return long(baseline) - long(device.GetD3dDevice()->GetAvailableTextureMem()); }

    ResourceManager& resources = GetResourceManager();
    unsigned baseline = 0;
};

TEST_F(MediaResourceBuildersTest, ListsMakeDeviceTexturesThatLoadByTheirPolicies)
{
    std::string fish = WritePicture("fish.png", 4, 4, 200);
    std::string reef = WritePicture("reef.png", 8, 8, 100);
    std::string bg = WritePicture("bg.png", 16, 16, 50);
    WritePicture("b0.png", 4, 4, 10);
    WritePicture("b1.png", 4, 4, 20);
    const long FISH = 4 * 4 * 4, REEF = 8 * 8 * 4, BG = 16 * 16 * 4, FRAMES = 2 * 4 * 4 * 4;
    // One picture file serves two ids: fish waits for a user, logo loads at once. Crab names the
    // 2-D texture bg by a leading #.
    LoadList(R"(<Resources>
      <Textures storage="disk-preload" filter="point">
        <texture id="fish" path=")" +
             fish + R"(" upload="refcount"/>
        <texture id="logo" path=")" +
             fish + R"(" upload="always"/>
        <texture id="reef" path=")" +
             reef + R"(" upload="manual" groups="Level"/>
        <texture id="reefCorner" kind="partial" base="reef" x="4" y="4" width="4" height="4"/>
      </Textures>
      <Textures2D>
        <texture2D id="bg" path=")" +
             bg + R"(" upload="false" group="Level"/>
      </Textures2D>
      <FrameAnimations>
        <animation id="bubbles" path=")" +
             folder.Folder() + R"(" prefix="b" format="png" keys="2" start="0" step="1"
                   upload="false" group="Level"/>
      </FrameAnimations>
      <OldAnimations>
        <animation id="crab" texture="#bg">
          <frames width="8" height="8" count="4" first="0" last="3"/>
          <playback fps="10" play="true" loop="true" forward="true" pingpong="false"/>
        </animation>
      </OldAnimations>
    </Resources>)");
    // The "always" texture only.
    EXPECT_EQ(DeviceTextureBytes(), FISH);
    {
        UsingPointer<Texture> use = resources.GetTexture("fish");
        // The first use loads fish beside logo, although both come from the same file: 64 + 64 =
        // 128 bytes.
        EXPECT_EQ(DeviceTextureBytes(), 2 * FISH);
    }
    EXPECT_EQ(DeviceTextureBytes(), FISH);

    resources.UploadResourceGroup("Level");
    // The group gathers entries from three sections: 64 for the logo, then 256 + 1024 + 128, 1472
    // bytes in all.
    EXPECT_EQ(DeviceTextureBytes(), FISH + REEF + BG + FRAMES);
    EXPECT_TRUE(resources.FindTexture2DRecord("bg")->loaded);
    // The partial texture's base is the registered texture, used with it.
    {
        UsingPointer<Texture> corner = resources.GetTexture("reefCorner");
        // The rectangle is the piece's own, starting at 0,0, not its place at 4,4 inside reef.
        EXPECT_EQ(corner->GetRect(), Rect(0, 0, 4, 4));
        StartFrame();
        corner->Draw(10, 10);
        Frame frame = FinishFrame();
        // Drawn at 10,10 the piece covers 10 to 13 both ways, so 11,11 lies inside it; reef's red
        // of 100 is 0x64.
        EXPECT_EQ(frame.Scene(11, 11), 0x640000u);
    }
    resources.ReleaseResourceGroup("Level");
    EXPECT_EQ(DeviceTextureBytes(), FISH);
    EXPECT_EQ(resources.GetResource("bg").DynamicCast<RectangleTexture>()->GetDeviceTexture(), nullptr);

    // The old animation cut its frames from the 2-D texture of that id.
    ObjectWeakPointer<OldAnimation> crab =
        ObjectWeakPointer<Interface>(resources.FindOldAnimationRecord("crab")->resource).DynamicCast<OldAnimation>();
    EXPECT_EQ(crab->GetTexture().GetLinkInfo(), resources.GetResource("bg").GetLinkInfo());
    // A frame is 8 wide on a 16 wide texture, so the window ends at 8 / 16 = 0.5, even though bg
    // has just been released.
    EXPECT_FLOAT_EQ(crab->GetWindow().uRight, 0.5f);

    // A path registered for a texture answers with that texture.
    resources.RegisterTexturePath("pictures/fish.png", resources.FindTexture("logo"));
    // Compared by identity, since fish and logo show the same pixels.
    EXPECT_EQ(resources.GetTexture("pictures/fish.png").GetPointer().GetLinkInfo(),
              resources.FindTexture("logo").GetLinkInfo());
}

TEST_F(MediaResourceBuildersTest, ADeviceResetKeepsTheManagedTexturesDrawable)
{
    std::string fish = WritePicture("fish.png", 4, 4, 200);
    std::string bg = WritePicture("bg.png", 16, 16, 50);
    LoadList(R"(<Resources>
      <Textures storage="disk-onquery"><texture id="logo" path=")" +
             fish + R"(" upload="always"/></Textures>
      <Textures2D><texture2D id="bg" path=")" +
             bg + R"("/></Textures2D>
    </Resources>)");
    // The test loads nothing again after this, so the pixels below must come from textures that
    // came through the reset.
    device.Reset();
    StartFrame();
    resources.FindTexture("logo")->Draw(10, 10);
    ObjectWeakPointer<RectangleTexture> background = resources.GetResource("bg").DynamicCast<RectangleTexture>();
    background->Bind();
    background->Draw(Point(30, 10));
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(12, 12), 0xC80000u);
    EXPECT_EQ(frame.Scene(38, 18), 0x320000u);
}

TEST_F(MediaResourceBuildersTest, ListedFontsAndAliasesMeasureText)
{
    // One glyph, "i": 4 wide after a bearing of 1 and before 1, in a 16-high box.
    std::filesystem::create_directories(folder.File("fonts"));
    pictures::PngSpec spec{16, 32, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
    spec.samples.assign(16 * 32 * 4, 255);
    pictures::WritePng(folder.File("fonts/listed.png"), spec);
    // Character 105 is "i", and its full width is A + B + C = 1 + 4 + 1 = 6.
    TempDir::Write(folder.File("fonts/listed.txt"), "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\n"
                                                    "yOffset = 0\nnumChars = 1\nchar = 105; A = 1; B = 4; C = 1; "
                                                    "x = 0; y = 11; \n");
    LoadList(R"(<Resources><Fonts path=")" + folder.File("fonts") +
             R"("><font name="listed" track="2" spaceSize="3"/><font name="listed alias" aliasOf="listed"/></Fonts>
      </Resources>)");
    // This new object finds the font that the registered builders loaded, so the font data does
    // not live in a builders object.
    MediaResourceBuilders builders;
    EXPECT_EQ(builders.GetFontHeight("listed"), 16);
    // The glyph's 6 plus track 2, the space's 3 plus track 2, then 6 plus 2 again make 21. Track
    // is added after the last character too, and the alias measures with the track and spaceSize
    // of the font it names.
    EXPECT_EQ(builders.GetTextWidth("i i", "listed alias"), 6 + 2 + 3 + 2 + 6 + 2);
}

TEST_F(MediaResourceBuildersTest, ListedAnimationsHoldTheirFramesOnlyWhileUsed)
{
    const int REDS[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i)
        WritePicture("s" + std::to_string(i) + ".png", 4, 4, REDS[i]);
    const long FRAME = 4 * 4 * 4;
    // A sheet cut into frames by the description beside it; the frame's file
    // name is published and taken up by the texture of that path.
    std::string sheet = WritePicture("set.png", 64, 32, 40);
    TempDir::Write(folder.File("set.xml"),
                   R"(<Frames count="1"><frame frameWidth="20" frameHeight="30" x="0" y="0" width="16" height="16"
                      innerX="0" innerY="0" path="a.png"/></Frames>)");
    // The frame number runs from 0 to 2, giving s0.png to s2.png; tail takes two frames of swim
    // from index 1.
    LoadList(R"(<Resources>
      <Animations>
        <TextureSetAnimation id="swim" start="0" step="1" count="3">
          <texture path=")" +
             folder.File("s[frameId].png") + R"(" upload="refcount" storage="disk-preload"
                   filter="point"/>
        </TextureSetAnimation>
        <SubsetAnimation id="tail" base="swim" start="1" count="2"/>
        <PackedOneTexture id="pack">
          <texture path=")" +
             sheet + R"(" upload="refcount" storage="disk-preload"/>
        </PackedOneTexture>
      </Animations>
      <Textures><texture id="packedA" path="a.png"/></Textures>
    </Resources>)");
    const long idle = DeviceTextureBytes();
    {
        // Re-using an animation uses its base, whose frames load with the first user.
        UsingPointer<Animation> tail = resources.GetUsingAnimation("tail");
        // Though tail shows two frames, its base loads whole: 3 x 64 = 192 bytes.
        EXPECT_EQ(DeviceTextureBytes(), idle + 3 * FRAME);
        EXPECT_EQ(tail->GetFramesCount(), 2);
        {
            UsingPointer<Animation> swim = resources.GetUsingAnimation("swim");
            EXPECT_EQ(DeviceTextureBytes(), idle + 3 * FRAME);
        }
        // Ending swim's own use releases nothing while tail still holds it.
        EXPECT_EQ(DeviceTextureBytes(), idle + 3 * FRAME);
        StartFrame();
        tail->GetFrame(0)->Draw(10, 10);
        Frame frame = FinishFrame();
        // Tail's frame 0 is swim's frame 1, whose red of 20 is 0x14.
        EXPECT_EQ(frame.Scene(11, 11), 0x140000u);
    }
    EXPECT_EQ(DeviceTextureBytes(), idle);
    {
        // A frame asked for by name stays loaded alone after the lookup's use.
        UsingPointer<Texture> last = resources.GetTexture("animation_frame:swim/-1");
        EXPECT_EQ(DeviceTextureBytes(), idle + FRAME);
        StartFrame();
        last->Draw(10, 10);
        Frame frame = FinishFrame();
        // Index -1 counts from the end, so this is s2.png, whose red of 30 is 0x1E.
        EXPECT_EQ(frame.Scene(11, 11), 0x1E0000u);
    }
    EXPECT_EQ(DeviceTextureBytes(), idle);
    // The width is the frame's declared 20, not the 16 cut from the sheet.
    EXPECT_EQ(resources.GetTexture("packedA")->GetRect().width, 20);

    EXPECT_EQ(Refusal([&] { resources.GetUsingAnimation("nothing"); }), "Error: Animation 'nothing' not found");
    // A subset looks up its base while the list loads, so a missing one is refused there and not
    // at first use.
    EXPECT_EQ(Refusal([&] {
                  LoadList(R"(<Resources><Animations><SubsetAnimation id="stray" base="nothing" start="0" count="1"/>
                                </Animations></Resources>)");
              }),
              "Error: Animation 'nothing' not found");
}

} // namespace CZ_TEST_FILE
