/*
 * Builds single parts of the choose screen from short XML snippets and reads their state back
 * through getters, so that parsing, start values and arithmetic are checked without a whole
 * screen. The fixture registers the one picture that the static items draw and are hit on; the
 * textures "white", "grey" and "red" are not added here and must already exist, with the widths
 * the tests expect. Parts that change over time are stepped by hand with fixed time spans. Bad
 * data goes through Refusal, which hands back the failure text, an empty text meaning that the
 * data was accepted.
 */
#include "game/widgets/GameWidgetFixture.h"

#include "game/progression/choose/CassetteRols.h"
#include "game/progression/choose/ChooseControlContextHelp.h"
#include "game/progression/choose/ChooseControlStatic.h"
#include "game/progression/choose/FlyByPathEffect.h"
#include "support/Failures.h"

#include <vector>

namespace CZ_TEST_FILE {

namespace {

// A 20x10 picture whose left quarter is clear.
constexpr int SHAPE_WIDTH = 20;
constexpr int SHAPE_HEIGHT = 10;
constexpr int CLEAR_LEFT = 5;

// The position is pasted in as raw attributes, so a caller can leave one out, such as z, to
// provoke a refusal. The help element goes in as a child of the item. The texture id must match
// the picture added in SetUp.
std::string Static(const std::string& position, const std::string& help = "")
{
    return "<staticItem>" + help + "<texture textureId='shape'/><exactPosition " + position + "/></staticItem>";
}

// The only item the base can be seen through without a picture.
class BareItem : public ChooseControlItem {
public:
    using ChooseControlItem::ChooseControlItem;
    float GetDepth() override { return 0; }
    float GetX() override { return 0; }
    float GetY() override { return 0; }
    bool IsPointInside(int, int) override { return false; }
    bool IsBusy() override { return false; }
};

} // namespace

class ChooseControlPartsTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        // The row is ignored: on all ten rows columns 0 to 4 have alpha 0 and columns 5 to 19 are
        // opaque white.
        AddPicture("shape", SHAPE_WIDTH, SHAPE_HEIGHT,
                   [](int x, int) { return x < CLEAR_LEFT ? 0x00000000u : 0xFFFFFFFFu; });
    }
};

TEST_F(ChooseControlPartsTest, AnItemHasHelpOnlyWhenItNamesATemplate)
{
    ChooseControlStatic plain(ParseElement(Static("x='0' y='0' z='1'")));
    EXPECT_EQ(plain.GetHelpToolTip(), "");
    ChooseControlStatic helped(ParseElement(Static("x='0' y='0' z='1'", "<helpToolTip templateName='ShapeHelp'/>")));
    EXPECT_EQ(helped.GetHelpToolTip(), "ShapeHelp");
    // Leaving the help element out is fine and gives an empty name, but an element without its
    // templateName is refused.
    EXPECT_NE(Refusal([&] { ChooseControlStatic broken(ParseElement(Static("x='0' y='0' z='1'", "<helpToolTip/>"))); }),
              "");
    // What an item leaves to the base: no message, no cursor change, commands ignored.
    BareItem bare(ParseElement("<item/>"));
    // These calls come before the checks, so the empty message below also shows that neither the
    // command nor the click left one behind.
    bare.ExecuteCommand("First Show");
    bare.OnClick();
    bare.OnMouseEnter();
    bare.OnMouseLeave();
    bare.Update(0.1f);
    EXPECT_EQ(bare.GetPendingMessage(), "");
    EXPECT_FALSE(bare.IsClickable());
    EXPECT_EQ(bare.GetHelpToolTip(), "");
}

TEST_F(ChooseControlPartsTest, AStaticPictureTakesTheMouseOnItsOpaquePixelsAtItsRoundedPlace)
{
    ChooseControlStatic item(ParseElement(Static("x='100.5' y='50.4' z='0.25'")));
    // The getters return the position as it was read; rounding shows only in hit testing and
    // drawing.
    EXPECT_FLOAT_EQ(item.GetX(), 100.5f);
    EXPECT_FLOAT_EQ(item.GetY(), 50.4f);
    EXPECT_FLOAT_EQ(item.GetDepth(), 0.25f);
    EXPECT_FALSE(item.IsBusy());
    EXPECT_FALSE(item.IsClickable());
    // The picture counts as standing at (101, 50).
    struct Case {
        int x, y;
        bool inside;
    };
    // With the corner at (101, 50) the opaque part covers x 106 to 120 and y 50 to 59. The first
    // two points are its opposite corners, and the next four lie one pixel beyond its left, right,
    // far y and near y edges.
    const Case cases[] = {
        {101 + CLEAR_LEFT, 50, true},
        {101 + SHAPE_WIDTH - 1, 50 + SHAPE_HEIGHT - 1, true},
        {101 + CLEAR_LEFT - 1, 55, false}, // the clear part
        {101 + SHAPE_WIDTH, 55, false},
        {110, 50 + SHAPE_HEIGHT, false},
        {110, 49, false},
        {100, 55, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item.IsPointInside(c.x, c.y), c.inside) << c.x << "," << c.y;
    Frame frame = DrawFrame([&] { item.Draw(); });
    // Column 9, row 5 of the picture, which is opaque; the next point would be column 29, past the
    // width of 20.
    EXPECT_EQ(frame.Scene(110, 55), WHITE);
    EXPECT_EQ(frame.Scene(130, 55), BLACK);
    // The depth has no default: an item without z is refused.
    EXPECT_NE(Refusal([&] { ChooseControlStatic noDepth(ParseElement(Static("x='0' y='0'"))); }), "");
}

TEST_F(ChooseControlPartsTest, TheContextHelpStartsHiddenWithItsDelaysRead)
{
    ObjectSmartPointer<Control> owner =
        Build("<StaticTextureControl><texture textureId='white'/></StaticTextureControl>");
    ChooseControlContextHelp help(ParseElement("<ChooseControl><times initial='1.5' reshow='0.5'/></ChooseControl>"),
                                  ObjectWeakPointer<Control>(owner));
    EXPECT_TRUE(help.GetHelpControl() == NULL);
    EXPECT_EQ(help.GetOwner().GetLinkInfo(), owner.GetLinkInfo());
    // Both delays come from the times element inside the parsed one, not from attributes of the
    // control itself.
    EXPECT_FLOAT_EQ(help.GetTimes()->initialTime, 1.5f);
    EXPECT_FLOAT_EQ(help.GetTimes()->reshowTime, 0.5f);
    EXPECT_EQ(help.GetTemplateName(), "");
    EXPECT_EQ(help.GetPreviousTemplateName(), "");
    EXPECT_EQ(help.GetMousePosition(), Point(0, 0));
    EXPECT_FLOAT_EQ(help.GetTime(), 0);
    // The XML names none of the next three values, so they are what a new object starts with.
    EXPECT_FLOAT_EQ(help.GetSpeed(), 6.0f);
    EXPECT_FLOAT_EQ(help.GetOutTime(), 1000.0f);
    EXPECT_FLOAT_EQ(help.GetOverTime(), 0);
    // A reshow delay of 1 is longer than the initial 0.5, the reverse of the accepted pair above.
    // The expected text places the failure in HelpTimes.cpp, so it is the times that are refused
    // and not the empty owner.
    EXPECT_EQ(Refusal([] {
                  ChooseControlContextHelp late(
                      ParseElement("<ChooseControl><times initial='0.5' reshow='1'/></ChooseControl>"),
                      ObjectWeakPointer<Control>());
              }),
              "Assertion failed in HelpTimes.cpp");
}

TEST_F(ChooseControlPartsTest, CassetteReelsSpeedUpToTheirTopSpeedAndStopFasterThanTheyStart)
{
    CassetteRols rols(ParseElement("<rols><upTexture textureId='white'/><leftRol textureId='grey'/>"
                                   "<rightRol textureId='red'/></rols>"));
    EXPECT_FLOAT_EQ(rols.GetMaxSpeed(), 195.0f);
    // The three textures have different widths, so a mix-up between the elements would show here.
    EXPECT_EQ(rols.GetUpTexture()->GetRect().width, 20);
    EXPECT_EQ(rols.GetLeftRol()->GetRect().width, 10);
    EXPECT_EQ(rols.GetRightRol()->GetRect().width, 40);
    EXPECT_FLOAT_EQ(rols.GetAngle(), 0);
    EXPECT_FLOAT_EQ(rols.GetSpeed(), 0);
    EXPECT_FALSE(rols.IsStopping());
    // The angle moves by the speed before the speed changes.
    struct Step {
        float dt;
        float angle, speed;
    };
    // The steps add up on one object. The second turns 0.4 * 97.5 = 39 degrees with the speed left
    // by the first; the last reaches 234 + 195 = 429, which wraps to 69.
    const Step starting[] = {
        {0.4f, 0, 97.5f}, // half the top speed in 0.4 s
        {0.4f, 39, 195},  // at the top after 0.8 s
        {1.0f, 234, 195}, // and no faster
        {1.0f, 69, 195},  // past a full turn it starts again from 0
    };
    for (const Step& s : starting) {
        rols.Spin(s.dt);
        EXPECT_NEAR(rols.GetAngle(), s.angle, 1e-3f) << s.dt;
        EXPECT_NEAR(rols.GetSpeed(), s.speed, 1e-3f) << s.dt;
    }
    // Begins at top speed and already stopping. The first step gives -35.1 + 0.2 * 195 = 3.9, the
    // second 3.9 + 0.2 * 97.5 = 23.4. Losing 97.5 takes 0.2 s where gaining it took 0.4 s, and the
    // last step shows that the speed stays at 0 instead of turning negative.
    rols.SetState(-35.1f, 195, true);
    const Step stopping[] = {
        {0.2f, 3.9f, 97.5f},
        {0.2f, 23.4f, 0},
        {1.0f, 23.4f, 0},
    };
    for (const Step& s : stopping) {
        rols.Spin(s.dt);
        EXPECT_NEAR(rols.GetAngle(), s.angle, 1e-3f) << s.dt;
        EXPECT_NEAR(rols.GetSpeed(), s.speed, 1e-3f) << s.dt;
    }
    // Coming to rest does not clear the flag.
    EXPECT_TRUE(rols.IsStopping());
}

TEST_F(ChooseControlPartsTest, AFlyingGroupStartsItsObjectsOneAfterAnother)
{
    FlyByPathEffect::Path path(
        ParseElement("<itemsGroup textureId='white' count='3' deltaTime='0.5' pause='1.0' xS='10' yS='20' angleS='90'>"
                     "<other n='9' startTime='0' finishTime='1'/>"
                     "<pathKey n='4' startTime='0.25' finishTime='0.75'/><pathKey n='1' startTime='0' finishTime='1' "
                     "notRecalc='true'/><key n='2' startTime='0.5' finishTime='1'/></itemsGroup>"));
    EXPECT_EQ(path.GetTexture()->GetRect().width, 20);
    EXPECT_TRUE(path.GetAnimation() == NULL);
    EXPECT_EQ(path.GetCount(), 3);
    EXPECT_FLOAT_EQ(path.GetDeltaTime(), 0.5f);
    // From the first "pathKey" on, whatever the following elements are called.
    const std::vector<FlyByPathEffect::PathKey>& keys = path.GetKeys();
    // Three of the four elements count: "other" stands before the first "pathKey" and is skipped,
    // while "key" stands after it and is kept. The assertion also guards the indexing below.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].n, 4);
    EXPECT_FLOAT_EQ(keys[0].startTime, 0.25f);
    EXPECT_FLOAT_EQ(keys[0].finishTime, 0.75f);
    EXPECT_FALSE(keys[0].notRecalc);
    EXPECT_TRUE(keys[1].notRecalc);
    EXPECT_EQ(keys[2].n, 2);
    std::vector<FlyByPathEffect::FlyingObject>& objects = path.GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    // Local time starts at minus the pause, less deltaTime for each earlier object: -1.0 - 2 * 0.5
    // = -2.0 for the third.
    const float starts[] = {-1.0f, -1.5f, -2.0f};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const FlyByPathEffect::FlyingObject& o = objects[i];
        EXPECT_FLOAT_EQ(o.localTime, starts[i]);
        EXPECT_FLOAT_EQ(o.x, 10);
        EXPECT_FLOAT_EQ(o.y, 20);
        // The previous position is not seeded from xS: it is 0 while x is already 10.
        EXPECT_FLOAT_EQ(o.previousX, 0);
        EXPECT_FLOAT_EQ(o.alpha, 0);
        EXPECT_EQ(o.keyIndex, 1);
        EXPECT_EQ(o.frameIndex, 0);
        EXPECT_FALSE(o.isFinished);
        EXPECT_FLOAT_EQ(o.heading.angle, 90);
        // The snippet gives only the angle; the limit and the factor are start values of the
        // heading.
        EXPECT_FLOAT_EQ(o.heading.snapLimit, 5.0f);
        EXPECT_FLOAT_EQ(o.heading.turnFactor, 0.02f);
    }
}

TEST_F(ChooseControlPartsTest, AFlyingGroupNeedsAPathKeyAndReadsAnAnimationOnlyWithoutATexture)
{
    // The animation "nowhere" does not exist, yet construction succeeds, because a texture id
    // keeps the animation id from being looked up. A count of 0 gives no objects, but the keys are
    // still read.
    FlyByPathEffect::Path still(ParseElement("<itemsGroup textureId='white' animationId='nowhere' count='0' "
                                             "deltaTime='0'><pathKey n='0' startTime='0' finishTime='1'/>"
                                             "</itemsGroup>"));
    EXPECT_TRUE(still.GetObjects().empty());
    EXPECT_FLOAT_EQ(still.GetKeys()[0].finishTime, 1);
    EXPECT_EQ(Refusal([] {
                  FlyByPathEffect::Path animated(ParseElement(
                      "<itemsGroup animationId='nowhere' count='1' deltaTime='0'><pathKey n='0' startTime='0' "
                      "finishTime='1'/></itemsGroup>"));
              }),
              "Error: Animation 'nowhere' not found");
    // A "key" element is accepted only after a "pathKey", as in the test before; alone it leaves
    // the group without a first key.
    EXPECT_EQ(Refusal([] {
                  FlyByPathEffect::Path keyless(
                      ParseElement("<itemsGroup textureId='white' count='1' deltaTime='0'><key n='0' startTime='0' "
                                   "finishTime='1'/></itemsGroup>"));
              }),
              "Assertion failed in FlyByPathEffect.cpp");
}

} // namespace CZ_TEST_FILE
