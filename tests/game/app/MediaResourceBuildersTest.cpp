/*
 * Loads small XML resource lists through the program's resource manager and checks what the media
 * builders make of them. The fixture registers the builders on the manager, writes PNG pictures
 * and a list into the test's folder, and empties the manager afterwards. The tests judge the
 * result by the texture memory taken, the state of the loaded resources and the pixels of drawn
 * frames; a list with a font is expected to fail with a set message.
 */
#include "game/app/MediaResourceBuilders.h"
#include "game/app/ResourceManager.h"
#include "game/core/UsingPointer.h"
#include "game/media/DeviceFixture.h"
#include "game/media/OldAnimation.h"
#include "game/media/PictureWriters.h"
#include "game/media/RectangleTexture.h"
#include "game/media/Texture.h"
#include "game/media/TextureSequence.h"

#include <gtest/gtest.h>

#include <string>

// The program's own resource manager with the media layer's builders, on the
// test's device: resource lists make real textures.
class MediaResourceBuildersTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        device._pow2Textures = false;
        RegisterMediaResourceBuilders(resources);
        // Taken before a list is loaded, so later differences count only the textures the test
        // itself causes.
        baseline = device._d3dDevice->GetAvailableTextureMem();
    }

    void TearDown() override
    {
        // The fixture only refers to the manager, so a test's resources would otherwise stay in
        // it. They go before the base class takes down its part.
        resources.Clear();
        DeviceTest::TearDown();
    }

    // An opaque picture of one colour, as a PNG file in the test's folder.
    std::string WritePicture(const std::string& name, int width, int height, int red)
    {
        pictures::PngSpec spec{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        // Four samples a pixel in RGBA order: a 4 by 4 picture gets 64.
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

    // Free memory falls as textures are made, so the bytes in use are the baseline less what is
    // free now. Both are converted to signed first, so that more free memory than at the start
    // gives a negative number, not a huge one.
    long DeviceTextureBytes() const { return long(baseline) - long(device._d3dDevice->GetAvailableTextureMem()); }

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
    // Four bytes a pixel: 64, 256 and 1024, and 128 for the two bubble frames together.
    const long FISH = 4 * 4 * 4, REEF = 8 * 8 * 4, BG = 16 * 16 * 4, FRAMES = 2 * 4 * 4 * 4;
    LoadList(R"(<Resources>
      <Textures storage="disk-preload" filter="point">
        <texture id="fish" path=")" + fish + R"(" upload="refcount"/>
        <texture id="logo" path=")" + fish + R"(" upload="always"/>
        <texture id="reef" path=")" + reef + R"(" upload="manual" groups="Level"/>
        <texture id="reefCorner" kind="partial" base="reef" x="4" y="4" width="4" height="4"/>
      </Textures>
      <Textures2D>
        <texture2D id="bg" path=")" + bg + R"(" upload="false" group="Level"/>
      </Textures2D>
      <FrameAnimations>
        <animation id="bubbles" path=")" + folder.Folder() + R"(" prefix="b" format="png" keys="2" start="0" step="1"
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
        // The use held in this block is what uploads the "refcount" texture: 128 bytes inside it,
        // 64 again once the pointer is gone.
        UsingPointer<Texture> use = resources.GetTexture("fish");
        EXPECT_EQ(DeviceTextureBytes(), 2 * FISH);
    }
    EXPECT_EQ(DeviceTextureBytes(), FISH);

    resources.UploadResourceGroup("Level");
    // 64 + 256 + 1024 + 128 = 1472. The first 64 are the logo's; "fish" is in no group and unused
    // here, and the corner adds nothing beside its base.
    EXPECT_EQ(DeviceTextureBytes(), FISH + REEF + BG + FRAMES);
    EXPECT_TRUE(resources.FindTexture2DRecord("bg")->loaded);
    // The partial texture's base is the registered texture, used with it.
    {
        UsingPointer<Texture> corner = resources.GetTexture("reefCorner");
        // The rectangle starts at zero, not at the corner's place (4, 4) within the reef.
        EXPECT_EQ(corner->GetRect(), Rect(0, 0, 4, 4));
        StartFrame();
        corner->Draw(10, 10);
        Frame frame = FinishFrame();
        // The reef's red of 100 is 0x64, and (11, 11) lies within the 4 by 4 piece drawn from (10,
        // 10).
        EXPECT_EQ(frame.Scene(11, 11), 0x640000u);
    }
    resources.ReleaseResourceGroup("Level");
    EXPECT_EQ(DeviceTextureBytes(), FISH);
    // Releasing the group frees the device texture, while the resource itself can still be found.
    EXPECT_EQ(resources.GetResource("bg").DynamicCast<RectangleTexture>()->_tex, nullptr);

    // The old animation cut its frames from the 2-D texture of that id.
    ObjectWeakPointer<OldAnimation> crab =
        ObjectWeakPointer<Interface>(resources.FindOldAnimationRecord("crab")->resource).DynamicCast<OldAnimation>();
    // Equal link records mean the same object, not merely an equal picture.
    EXPECT_EQ(crab->texture.GetLinkInfo(), resources.GetResource("bg").GetLinkInfo());
    // A frame 8 wide on a texture 16 wide ends at 8 / 16 = 0.5.
    EXPECT_FLOAT_EQ(crab->uRight, 0.5f);

    // A path registered for a texture answers with that texture.
    resources.RegisterTexturePath("pictures/fish.png", resources.FindTexture("logo"));
    // "fish" and "logo" come from one file, so only the link record tells which of them answered.
    EXPECT_EQ(resources.GetTexture("pictures/fish.png").GetPointer().GetLinkInfo(),
              resources.FindTexture("logo").GetLinkInfo());
}

TEST_F(MediaResourceBuildersTest, ADeviceResetKeepsTheManagedTexturesDrawable)
{
    std::string fish = WritePicture("fish.png", 4, 4, 200);
    std::string bg = WritePicture("bg.png", 16, 16, 50);
    LoadList(R"(<Resources>
      <Textures storage="disk-onquery"><texture id="logo" path=")" + fish + R"(" upload="always"/></Textures>
      <Textures2D><texture2D id="bg" path=")" + bg + R"("/></Textures2D>
    </Resources>)");
    // Nothing is loaded again after the reset, so the draws below use what was made before it.
    device.Reset();
    StartFrame();
    resources.FindTexture("logo")->Draw(10, 10);
    ObjectWeakPointer<RectangleTexture> background = resources.GetResource("bg").DynamicCast<RectangleTexture>();
    background->Bind();
    background->Draw(Point(30, 10));
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(12, 12), 0xC80000u);
    // Red 50 is 0x32; the point is the middle of the 16 by 16 picture drawn from (30, 10).
    EXPECT_EQ(frame.Scene(38, 18), 0x320000u);
}

TEST_F(MediaResourceBuildersTest, WhatTheMediaLayerCannotBuildIsReported)
{
    EXPECT_EQ(FailedCheck([&] {
                  LoadList(R"(<Resources><Fonts path="fonts"><font name="boom" track="1"/></Fonts></Resources>)");
              }),
              "Error: font 'boom' cannot be loaded: this program has no font support yet");
}
