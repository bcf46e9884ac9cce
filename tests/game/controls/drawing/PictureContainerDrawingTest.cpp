/*
 * Checks two controls that show a picture together with something else: a frame that lets its
 * children through its window, and a picture that rises off its shadow. Both find the same
 * hand-drawn texture by the id "frame", under which the fixture registers it before a test builds
 * its control. The texture paints plain rectangles, so single pixels tell border, hole, child and
 * shadow apart.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/SizedTexture.h"
#include "support/Failures.h"
#include "ControlDrawingFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t RED = 0xFF0000u;
const std::uint32_t GREEN = 0x00FF00u;
const std::uint32_t WHITE = 0xFFFFFFu;
const std::uint32_t BLACK = 0x000000u;
const int SIDE = 40;
// Leaves a border 10 wide on each side of the square, since 10 + 20 + 10 = 40.
const Rect HOLE(10, 10, 20, 20);

// A green square with a transparent hole, drawn as plain rectangles; its
// silhouette is the whole square in the current colour.
class FramePicture : public SizedTexture {
public:
    FramePicture() : SizedTexture(SIDE, SIDE) {}

    void Draw(int x, int y) override
    {
        RenderDevice& device = GetRenderDevice();
        device.EnableTexture(false);
        device.PushColor(Color(0, 255, 0));
        // Two full-width strips of 40 x 10 and two side pieces of 10 x 20 surround the hole
        // without touching it, so whatever was drawn there before stays visible.
        device.DrawRect(x, y, SIDE, HOLE.y);
        device.DrawRect(x, y + HOLE.y + HOLE.height, SIDE, SIDE - HOLE.y - HOLE.height);
        device.DrawRect(x, y + HOLE.y, HOLE.x, HOLE.height);
        device.DrawRect(x + HOLE.x + HOLE.width, y + HOLE.y, SIDE - HOLE.x - HOLE.width, HOLE.height);
        device.PopColor();
        device.EnableTexture(true);
    }
    void DrawSilhouette(int x, int y) override
    {
        RenderDevice& device = GetRenderDevice();
        device.EnableTexture(false);
        // Pushes no colour of its own, so the caller's current colour, such as a half-clear black,
        // fills the hole too.
        device.DrawRect(x, y, SIDE, SIDE);
        device.EnableTexture(true);
    }
    bool IsOpaquePixel(int x, int y) override { return Rect(0, 0, SIDE, SIDE).Contains(x, y) && !HOLE.Contains(x, y); }
    // Points outside the square are neither opaque nor transparent; both questions answer false
    // there.
    bool IsTransparentPixel(int x, int y) override { return HOLE.Contains(x, y); }
};

class PictureContainerDrawingTest : public ControlDrawingTest {
protected:
    // The picture is let go in TearDown.
    ~PictureContainerDrawingTest() noexcept override {}

    void SetUp() override
    {
        ControlDrawingTest::SetUp();
        _picture = ObjectSmartPointer<Texture>(new FramePicture());
        GetResourceManager().RegisterTexturePath("frame", _picture);
    }
    void TearDown() override
    {
        _picture = ObjectSmartPointer<Texture>();
        ControlDrawingTest::TearDown();
    }

private:
    ObjectSmartPointer<Texture> _picture;
};

TEST_F(PictureContainerDrawingTest, ThePictureFrameShowsItsChildrenThroughItsWindowOnly)
{
    ObjectSmartPointer<Control> frame =
        Build("<TextureFrameControl><position x=\"100\" y=\"100\"/><texture textureId=\"frame\"/><children>" +
              Box(-50, -50, 200, 200, "#FF0000") + "</children></TextureFrameControl>");
    Frame drawn = Draw(frame);
    EXPECT_EQ(drawn.Scene(120, 120), RED) << "through the window";
    EXPECT_EQ(drawn.Scene(105, 105), GREEN) << "the border over the child";
    EXPECT_EQ(drawn.Scene(95, 120), BLACK) << "the child is cut at the picture's edge";
    EXPECT_EQ(drawn.Scene(145, 120), BLACK);
}

TEST_F(PictureContainerDrawingTest, ARaisedPictureStandsOffItsShadow)
{
    // The picture first, on a white screen.
    ObjectSmartPointer<Control> screen =
        Build("<FixedChildrenListControl><children><RaisingTextureControl><position x=\"100\" y=\"100\"/><texture "
              "textureId=\"frame\"/><shift value=\"3\"/><shadow alpha=\"0.5\"/></RaisingTextureControl>" +
              Box(0, 0, 800, 600, "#FFFFFF") + "</children></FixedChildrenListControl>");
    Frame resting = Draw(screen);
    EXPECT_EQ(resting.Scene(102, 102), GREEN);
    // White under a shadow of alpha 0.5 gives about 127. At rest the shadow lies exactly behind
    // the picture, so 141 is still plain white.
    EXPECT_NEAR(int(resting.Scene(120, 120) & 0xFF), 127, 2) << "the shadow shows through the hole at rest";
    EXPECT_EQ(resting.Scene(141, 120), WHITE);

    // Moving onto it raises it; the sound it plays is not loaded here.
    FailureOf([&] { screen->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(105, 105, false))); });
    // With a shift of 3 the picture now covers 97 to 136 across and 103 to 142 up, the shadow 103
    // to 142 across and 97 to 136 up. So (98, 140) meets only the picture, (141, 98) only the
    // shadow and (140, 140) neither.
    Frame raised = Draw(screen);
    EXPECT_EQ(raised.Scene(98, 140), GREEN) << "up and to the left by 3";
    EXPECT_EQ(raised.Scene(140, 140), WHITE);
    std::uint32_t shadow = raised.Scene(141, 98);
    EXPECT_NEAR(int(shadow & 0xFF), 127, 2) << "half-dark shadow 3 to the right and down";
    EXPECT_EQ(raised.Scene(141, 101), shadow);
}

} // namespace

} // namespace CZ_TEST_FILE
