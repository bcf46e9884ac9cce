/*
 * Follows older texture classes from a picture file or XML description to device textures and
 * pixels: rectangle textures with opacity masks, numbered file sequences and grid animations.
 * Pictures are written to files first, then loaded, uploaded and compared with the function that
 * produced them. DeviceTextureBytes serves as the leak check, and returns to 0 once frames are
 * released or a creation has been refused. Device switches, caps overrides and the texture finder
 * change shared state, so they are set before the calls that depend on them.
 */
#include "../TextureFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/media/animations/OldAnimation.h"
#include "game/media/animations/TextureSequence.h"
#include "game/media/textures/RectangleTexture.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <vector>

namespace CZ_TEST_FILE {

using namespace d3d8;

namespace {

ObjectSmartPointer<XmlElement> Child(ObjectSmartPointer<XmlElement> parent, const std::string& name,
                                     const std::map<std::string, std::string>& attributes)
{
    ObjectSmartPointer<XmlElement> child(new XmlElement(name));
    for (const auto& attribute : attributes)
        child->SetAttribute(attribute.first, attribute.second);
    parent->AddChildNode(child);
    return child;
}

} // namespace

class OldTextureTest : public TextureTest {
protected:
    // An opaque picture whose left half is opaque and right half transparent.
    std::string WriteHalves(const std::string& name, int width, int height)
    {
        // The right half keeps its colours and loses just its alpha, so a draw that ignored
        // transparency would show the checker pattern there.
        return WritePicture(name, width, height, [width](int x, int y) {
            return x < width / 2 ? Checker(x, y) : (Checker(x, y) & 0xFFFFFFu);
        });
    }

    // Builds the description that OldAnimation::FromXml reads: a root naming the picture, with one
    // child for the frame grid and one for playback. Height stays at 16 and the speed at 4 frames
    // per second, which makes a frame last 0.25 seconds.
    ObjectSmartPointer<XmlElement> AnimationXml(const std::string& texture, int width, int count, int first, int last,
                                                bool forward)
    {
        ObjectSmartPointer<XmlElement> element = Description({{"id", "crab"}, {"texture", texture}});
        Child(element, "frames",
              {{"width", std::to_string(width)},
               {"height", "16"},
               {"count", std::to_string(count)},
               {"first", std::to_string(first)},
               {"last", std::to_string(last)}});
        Child(element, "playback",
              {{"fps", "4"},
               {"play", "true"},
               {"loop", "true"},
               {"forward", forward ? "true" : "false"},
               {"pingpong", "false"}});
        return element;
    }
};

TEST_F(OldTextureTest, APaddedRectangleTextureDrawsOnlyItsPictureAndMasksIt)
{
    std::string path = WriteHalves("wide.png", 100, 60);
    for (bool pow2 : {true, false}) {
        // With the switch on, the sides grow to the next powers of two, 100 to 128 and 60 to 64.
        // With it off, the texture is exactly as large as the picture.
        RenderDeviceInside::Pow2Textures(device) = pow2;
        RectangleTexture texture(true);
        texture.SetLinearFilter(false);
        texture.LoadImage(path);
        texture.Upload();
        EXPECT_EQ(texture.GetOrigWidth(), 100);
        EXPECT_EQ(texture.GetTextureWidth(), pow2 ? 128 : 100);
        EXPECT_EQ(texture.GetTextureHeight(), pow2 ? 64 : 60);
        // The mask takes one bit per pixel of the picture, not of the padded texture: 100 bits
        // need 12.5 bytes, rounded up to 13.
        EXPECT_EQ(texture.GetMaskRowBytes(), 13);
        EXPECT_TRUE(texture.IsOpaquePixel(49, 59));
        EXPECT_FALSE(texture.IsOpaquePixel(50, 0));
        // Column 100 is past the picture but inside the padded width of 128, and must count as not
        // opaque.
        EXPECT_FALSE(texture.IsOpaquePixel(100, 0));

        StartFrame();
        texture.Bind();
        texture.Draw(Point(10, 10));
        Frame frame = FinishFrame();
        int wrong = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                wrong += frame.Scene(10 + x, 10 + y) != (x < 50 ? (Checker(x, y) & 0xFFFFFFu) : 0u);
        EXPECT_EQ(wrong, 0) << pow2;
        // This is the first row below the picture, where padding would show if Draw used the full
        // texture height.
        EXPECT_EQ(frame.Scene(10, 70), 0u);
        texture.Release();
    }
}

TEST_F(OldTextureTest, ResourceTexturesKnowTheirSizeBeforeTheyLoad)
{
    std::string path = WriteHalves("wide.png", 100, 60);
    ObjectSmartPointer<RectangleTexture> texture = RectangleTexture::FromXml(Description({{"path", path}}));
    EXPECT_EQ(texture->GetOrigWidth(), 100);
    EXPECT_EQ(texture->GetOrigHeight(), 60);
    // Until the picture is loaded the texture reports sides rounded up to powers of two. Upload
    // replaces them with the real ones, which are 100 wide on this device.
    EXPECT_EQ(texture->GetTextureWidth(), 128);
    EXPECT_EQ(texture->GetTextureHeight(), 64);
    EXPECT_TRUE(texture->NeedsInMemory());
    EXPECT_EQ(texture->GetOpacityLevel(), 128);
    EXPECT_EQ(texture->GetDeviceTexture(), nullptr);
    texture->LoadImage(path);
    texture->Upload();
    EXPECT_EQ(texture->GetTextureWidth(), 100);
    EXPECT_TRUE(texture->HasOpacityMask());
    texture->Release();

    // Without the mask the level is not even read.
    ObjectSmartPointer<RectangleTexture> plain =
        RectangleTexture::FromXml(Description({{"path", path}, {"needInMemory", "false"}, {"opacityLevel", "900"}}));
    // The level of 900 goes through because it is ignored here, while 257 is refused below, where
    // the mask is wanted.
    EXPECT_FALSE(plain->NeedsInMemory());
    EXPECT_EQ(Refusal([&] {
                  RectangleTexture::FromXml(Description({{"path", path}, {"opacityLevel", "257"}}));
              }),
              "Assertion failed in RectangleTexture.cpp");

    // "#" names a resource; any other name is a file, uploaded at once.
    SetRectangleTextureFinder(
        [&](const std::string& id) { return id == "wide" ? plain : ObjectSmartPointer<RectangleTexture>(); });
    // Equal link info means that the finder's own object came back and not a second texture made
    // from the same file.
    EXPECT_EQ(GetRectangleTexture("#wide").GetLinkInfo(), plain.GetLinkInfo());
    ObjectSmartPointer<RectangleTexture> file = GetRectangleTexture(path);
    EXPECT_NE(file->GetDeviceTexture(), nullptr);
    file->Release();
    // The finder holds a reference to the local variable plain, so it has to be removed before
    // this test returns.
    SetRectangleTextureFinder(RectangleTextureFinder());
}

TEST_F(OldTextureTest, SequencesNumberTheirFilesByTheDigitsOfStartPlusKeys)
{
    // Start 1 plus 5 keys is 6, so numbers get one digit. The step of 2 does not enter into that
    // width, but it does space the numbers 1, 3, 5, 7 and 9.
    TextureSequence odd("frames/", "b", "png", 5, 1, 2, false);
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back(odd.FrameFileName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"frames/b1.png", "frames/b3.png", "frames/b5.png", "frames/b7.png",
                                               "frames/b9.png"}));
    // 0 + 10 has two digits, so even frame 0 is padded to 00. With 9 keys the sum is 9 and one
    // digit is enough.
    EXPECT_EQ(TextureSequence("", "f", "png", 10, 0, 1, false).FrameFileName(0), "f00.png");
    EXPECT_EQ(TextureSequence("", "f", "png", 9, 0, 1, false).FrameFileName(8), "f8.png");
    // -3 + 2 is -1, whose minus sign counts as a digit, so the width of 2 is just filled by -3.
    EXPECT_EQ(TextureSequence("", "f", "png", 2, -3, 1, false).FrameFileName(0), "f-3.png");

    for (int i = 0; i < 3; ++i)
        WritePicture("s" + std::to_string(i) + ".png", 4, 4, Checker);
    ObjectSmartPointer<TextureSequence> sequence = TextureSequence::FromXml(Description(
        {{"path", folder.Folder()}, {"prefix", "s"}, {"format", "png"}, {"keys", "3"}, {"start", "0"}, {"step", "1"}}));
    EXPECT_EQ(sequence->LoadFrames(), 3);
    EXPECT_NE(sequence->GetFrame(2)->GetDeviceTexture(), nullptr);
    // Three frames of 4x4 texels at 4 bytes each make 192 bytes.
    EXPECT_EQ(DeviceTextureBytes(), 3 * 4 * 4 * 4);
    sequence->ReleaseFrames();
    EXPECT_EQ(sequence->GetFrame(2)->GetDeviceTexture(), nullptr);
    EXPECT_EQ(DeviceTextureBytes(), 0);

    EXPECT_EQ(GetDigitCount(-9), 2);
    EXPECT_EQ(GetDigitCount(0), 1);
    EXPECT_EQ(GetDigitCount(10), 2);
    EXPECT_EQ(GetDigitCount(-10), 3);
}

TEST_F(OldTextureTest, OldAnimationsPlaceTheirFramesInTheGrid)
{
    // 4 cells of 32 across a 128-wide picture, 2 rows of 16.
    std::string path = WriteHalves("crab.png", 128, 32);
    ObjectSmartPointer<OldAnimation> backwards = OldAnimation::FromXml(AnimationXml(path, 32, 8, 0, 7, false));
    // Playing backwards starts at the last frame and not at the first.
    EXPECT_EQ(backwards->GetCurrentFrame(), 7);
    EXPECT_EQ(backwards->GetDirection(), -1);
    EXPECT_EQ(backwards->GetFlags(), OldAnimation::FLAG_BACKWARDS | OldAnimation::FLAG_LOOP);
    EXPECT_FLOAT_EQ(backwards->GetFrameTime(), 0.25f);
    // With 4 cells in a row, frame 5 is column 1 of row 1: u runs from 32 / 128 to 64 / 128. v
    // counts up from the picture's lower edge, so the second row spans 0.5 at its top to 0 at its
    // bottom.
    backwards->SetFrame(5);
    EXPECT_FLOAT_EQ(backwards->GetWindow().uLeft, 0.25f);
    EXPECT_FLOAT_EQ(backwards->GetWindow().uRight, 0.5f);
    EXPECT_FLOAT_EQ(backwards->GetWindow().vTop, 0.5f);
    EXPECT_FLOAT_EQ(backwards->GetWindow().vBottom, 0.0f);
    // One step before frame 0 comes round to the last frame.
    backwards->SetFrame(-1);
    EXPECT_EQ(backwards->GetCurrentFrame(), 7);
    backwards->GetTexture()->Release();

    // Eight frames are numbered 0 to 7, so 8 and -1 lie just outside. Both ends of the range are
    // tried with them.
    for (int bad : {8, -1}) {
        EXPECT_EQ(Refusal([&] { OldAnimation::FromXml(AnimationXml(path, 32, 8, 0, bad, true)); }),
                  "Assertion failed in OldAnimation.cpp");
        EXPECT_EQ(Refusal([&] { OldAnimation::FromXml(AnimationXml(path, 32, 8, bad, 7, true)); }),
                  "Assertion failed in OldAnimation.cpp");
    }
}

TEST_F(OldTextureTest, AFrameWiderThanItsPictureIsReportedNamingTheFile)
{
    std::string path = WriteHalves("crab.png", 128, 32);
    // 129 is one pixel wider than the picture, and 0 is the other extreme, a frame with no width
    // at all.
    for (int width : {129, 0})
        EXPECT_EQ(Refusal([&] { OldAnimation::FromXml(AnimationXml(path, width, 8, 0, 7, true)); }),
                  "Error: Animation frames of " + std::to_string(width) + "x16 do not fit the picture '" + path +
                      "' of 128x32");
    // A refused animation must not leave its picture behind on the device.
    EXPECT_EQ(DeviceTextureBytes(), 0);
}

TEST_F(OldTextureTest, AFailedDynamicTextureIsReportedAndNeverLocked)
{
    testhooks::CapsOverride caps;
    // The limit of 16 makes the 32x32 upload below fail when the device texture is created.
    caps.maxTextureSize = 16;
    testhooks::OverrideCaps(caps);
    OldTexture dynamic;
    dynamic.SetDynamic(true);
    EXPECT_EQ(Refusal([&] { Upload(dynamic, 32, 32, Checker); }), "Assertion failed in RenderDeviceTextures.cpp");
    EXPECT_EQ(dynamic.GetDeviceTexture(), nullptr);
    // The next frame's refill finds nothing to lock.
    OldTexture::CopyImageBufferToTexture(&dynamic);
    EXPECT_EQ(dynamic.GetDeviceTexture(), nullptr);
    EXPECT_EQ(DeviceTextureBytes(), 0);
    // A dynamic texture is registered with the device by address, so it is taken out before this
    // local object goes away.
    dynamic.SetDynamic(false);
}

} // namespace CZ_TEST_FILE
