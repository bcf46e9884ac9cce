// The sound layer first: the JPEG library's header defines TRUE and FALSE.
#include "../FloorSound.h"
#include "game/core/geometry/CyclicFloat.h"
#include "game/media/TextureFixture.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/scenery/Contrajur.h"
#include "game/tank/scenery/Kroshki.h"
#include "game/tank/scenery/Parus.h"
#include "game/tank/scenery/Rotate3D.h"
#include "game/tank/scenery/Shadow.h"
#include "game/tank/scenery/Sprite.h"
#include "game/tank/scenery/SpriteRolShowVariable.h"
#include "game/tank/scenery/Tentenaki.h"
#include "game/tank/scenery/Tentenaki2.h"
#include "game/tank/scenery/Waterplant.h"

#include <gtest/gtest.h>

#include <functional>

namespace CZ_TEST_FILE {

namespace {

// Scene gives colours without alpha, so they compare directly with 0xRRGGBB. Black is what a pixel
// shows where nothing was drawn.
constexpr std::uint32_t BLACK = 0x000000u;
constexpr std::uint32_t WHITE = 0xFFFFFFu;

// Scenery pieces on real pictures, drawn into the back buffer.
class BackgroundSpriteDrawTest : public TextureTest {
protected:
    // An opaque picture of one colour (0xRRGGBB), or of the given pixels.
    UsingPointer<Texture> Solid(const std::string& name, int width, int height, std::uint32_t rgb)
    {
        // The top byte is the alpha, set to full so that the colour reaches the frame unblended.
        return Painted(name, width, height, [rgb](int, int) { return 0xFF000000u | rgb; });
    }
    // The name becomes both the file name and the key under which the texture is kept, so pictures
    // used together in a test need different names. The point filter keeps neighbouring pixels
    // from mixing, which the exact colour checks rely on.
    UsingPointer<Texture> Painted(const std::string& name, int width, int height, const Pixel& pixel)
    {
        std::string path = WritePicture(name + ".png", width, height, pixel);
        registered[name] = TextureFactory(
            Description({{"path", path}, {"upload", "refcount"}, {"storage", "disk-preload"}, {"filter", "point"}}));
        return UsingPointer<Texture>(registered[name]);
    }

    // Draws without updating, so the frame shows the state the sprite was left in and a test
    // decides itself when time passes.
    template <class Kind>
    Frame DrawFrame(const ObjectSmartPointer<Kind>& sprite)
    {
        StartFrame();
        sprite->Draw();
        return FinishFrame();
    }
};

} // namespace

TEST_F(BackgroundSpriteDrawTest, AStillPictureCoversItsRectangleAtItsPosition)
{
    ObjectSmartPointer<Sprite> sprite(new Sprite(Solid("rock", 16, 8, 0xC08040)));
    sprite->SetPosition(Point(100, 50));
    Frame frame = DrawFrame(sprite);
    // 16 x 8 pixels from (100, 50) cover x 100 to 115 and y 50 to 57, so the checks take the two
    // opposite corners and then the first pixels outside.
    EXPECT_EQ(frame.Scene(100, 50), 0xC08040u);
    EXPECT_EQ(frame.Scene(115, 57), 0xC08040u);
    EXPECT_EQ(frame.Scene(99, 50), BLACK);
    EXPECT_EQ(frame.Scene(116, 50), BLACK);
    EXPECT_EQ(frame.Scene(100, 58), BLACK);
}

TEST_F(BackgroundSpriteDrawTest, APropellerTurnsAboutItsPivot)
{
    // A blade whose root (red) is at the pivot and whose tip is blue.
    ObjectSmartPointer<Rotate3D> blade(new Rotate3D(
        Painted("blade", 20, 10, [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF0000FFu; }), 0, 5, 0, 0, 0.25f));
    // The pivot (0, 5) is the middle of the blade's left edge. At rest the red half covers x 400
    // to 409 and the blue half 410 to 419.
    blade->SetPosition(Point(400, 300));
    Frame still = DrawFrame(blade);
    EXPECT_EQ(still.Scene(403, 300), 0xFF0000u);
    EXPECT_EQ(still.Scene(416, 300), 0x0000FFu);
    EXPECT_EQ(still.Scene(400, 316), BLACK);
    // A quarter turn later it points up.
    for (int step = 0; step < 4; ++step)
        blade->Update(0.25f);
    // Four updates of 0.25 s make one second, which at 0.25 turns a second is a quarter turn.
    // Scene y grows upwards, so the tip is now found at y 316 and its old place is empty.
    Frame turned = DrawFrame(blade);
    EXPECT_EQ(turned.Scene(400, 303), 0xFF0000u);
    EXPECT_EQ(turned.Scene(400, 316), 0x0000FFu);
    EXPECT_EQ(turned.Scene(416, 300), BLACK);
}

// With no swing every bendable kind shows its picture where it stands.
TEST_F(BackgroundSpriteDrawTest, EveryMeshKindAtRestCoversItsPicture)
{
    // The shadow is given pointers to these cycles, so they have to outlive it. They are never
    // advanced here, which keeps the shadow at rest although its last argument is 9, not 0.
    CyclicFloat cycleX(7.0f), cycleY(3.0f);
    using Make = std::function<ObjectSmartPointer<BaseSprite>(UsingPointer<Texture>)>;
    const std::pair<const char*, Make> kinds[] = {
        {"shadow",
         [&](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Shadow(t, &cycleX, &cycleY, 9)); }},
        {"sail", [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Parus(t, 0)); }},
        {"plant", [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Waterplant(t, 0)); }},
        {"tentacles", [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Tentenaki(t, 0)); }},
        {"logo",
         [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Tentenaki2(t, 0, 3, 2, 1, 1)); }},
        {"crumbs", [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Kroshki(t, 0)); }},
    };
    for (const auto& kind : kinds) {
        ObjectSmartPointer<BaseSprite> sprite = kind.second(Solid(kind.first, 40, 64, 0x40C0FF));
        sprite->SetPosition(Point(200, 100));
        Frame frame = DrawFrame(sprite);
        // The 40 x 64 picture covers x 200 to 239 and y 100 to 163. Its four corners and a point
        // inside may be off by 2, but the pixels just outside must be exactly black.
        for (Point inside : {Point(200, 100), Point(239, 100), Point(200, 163), Point(239, 163), Point(220, 130)})
            EXPECT_TRUE(Near(frame.Scene(inside.x, inside.y), 0x40C0FF, 2))
                << kind.first << " at " << inside.x << "," << inside.y << ": " << std::hex
                << frame.Scene(inside.x, inside.y);
        for (Point outside : {Point(199, 100), Point(240, 100), Point(200, 99), Point(200, 164)})
            EXPECT_EQ(frame.Scene(outside.x, outside.y), BLACK)
                << kind.first << " at " << outside.x << "," << outside.y;
    }
}

TEST_F(BackgroundSpriteDrawTest, ABacklitFringeShowsBetweenTwoFifthsAndAllOfItsPicture)
{
    ObjectSmartPointer<Contrajur> fringe(new Contrajur(Solid("fringe", 64, 16, WHITE), 4));
    fringe->SetPosition(Point(100, 100));
    // The first frame is drawn before any update, so the ten frames span 0.45 s of movement.
    for (int frame = 0; frame < 10; ++frame) {
        Frame drawn = DrawFrame(fringe);
        // Steps of 7 from 100 end at 163, the last column of the picture.
        for (int x = 100; x < 164; x += 7) {
            int grey = int(drawn.Scene(x, 108) & 0xFF);
            // Two fifths of 255 is 102, and the bound of 100 leaves a little room for rounding.
            EXPECT_GE(grey, 100) << x;
            EXPECT_LE(grey, 255) << x;
            // The picture is white, so dimming must leave the three channels equal: multiplying by
            // 0x010101 repeats the grey in each.
            EXPECT_EQ(drawn.Scene(x, 108), std::uint32_t(grey * 0x010101)) << x;
        }
        fringe->Update(0.05f);
    }
}

// The floor's glow adds its mask to the dimmed picture.
TEST_F(BackgroundSpriteDrawTest, TheBoughtFloorsGlowIsAdded)
{
    // A fatal failure inside a called function only leaves that function, so the macro is needed
    // to stop the test when the sound cannot be opened.
    ASSERT_NO_FATAL_FAILURE(OpenFloorSound());
    // The floor is built while its variable is 0 and the variable is set to 1 afterwards, so the
    // sprite sees the purchase happen and plays the roll-out.
    PermanentStorage::SetLocalInt("1 Dno", 0);
    ObjectSmartPointer<SpriteRolShowVariable> floor(
        new SpriteRolShowVariable(Solid("floor", 32, 16, 0xC80000), Solid("floorMask", 32, 16, 0x0000FF), "1 Dno"));
    floor->SetPosition(Point(300, 40));
    PermanentStorage::SetLocalInt("1 Dno", 1);
    // The wait, the roll-out, and a little over half of the glow's rise.
    const float steps[] = {0.125f, 0.5f, 1.0f, 0.175f};
    for (float step : steps)
        floor->Update(step);
    // The last step goes 0.175 s into a rise of 0.3 s, so g is about 0.583.
    float g = 1 - (0.3f - 0.175f) / 0.3f;
    Frame frame = DrawFrame(floor);
    // The picture's red is dimmed by up to 0.4 and the mask's blue added at up to 0.2. With g at
    // 0.583 red is 200 * 0.767, about 153, and blue 255 * 0.117, about 29. The tolerance of 3
    // absorbs the rounding.
    std::uint32_t expected = (std::uint32_t(0xC8 * (1 - 0.4f * g)) << 16) | std::uint32_t(0xFF * 0.2f * g);
    EXPECT_TRUE(Near(frame.Scene(310, 45), expected, 3)) << std::hex << frame.Scene(310, 45) << " not " << expected;
    // The floor is 16 high from y 40 and so ends at 55: the glow must not spill past it.
    EXPECT_EQ(frame.Scene(310, 60), BLACK);
}

} // namespace CZ_TEST_FILE
