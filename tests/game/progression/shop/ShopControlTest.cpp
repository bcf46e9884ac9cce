#include "ShopFixture.h"

#include "game/gui/buttons/Button.h"
#include "game/gui/buttons/ButtonSet.h"
#include "game/gui/buttons/SlideBar.h"
#include "game/gui/events/MouseWheelEvent.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

using ShopControlTest = ShopTest;

// A point on the right arrow's picture, in the panel.
const Point RIGHT_ARROW(671 + 4, 31 + 20);

} // namespace

// The panel opens on the beauty tab without a sound, then every tab change
// sounds; the slide bar gets the number of scroll steps of the tab (none for
// a tab that fits the strip, never a negative count), and the arrows are
// enabled only where the strip can move.
TEST_F(ShopControlTest, TabsSwitchWithTheirSoundAndArrowsFollowTheKnob)
{
    BuildPanel();
    Panel().Update(0.0f);
    EXPECT_EQ(Tab(), SHOP_BEAUTY);
    EXPECT_EQ(sounds->Heard(), Lines{}) << "the first tab is silent";
    struct Step {
        const char* what;
        std::function<void()> action;
        int tab;
        int knots;
        bool left;
        bool right;
        Lines sound;
    };
    const Step steps[] = {
        {"opened on beauty: four items", [] {}, SHOP_BEAUTY, 0, false, false, {}},
        {"fish: seven items", [&] { SetTab(SHOP_FISH); }, SHOP_FISH, 2, false, true, {"tab_change"}},
        {"one step right", [&] { Panel().ReceiveMessage("right"); }, SHOP_FISH, 2, true, true, {}},
        {"at the end", [&] { Panel().ReceiveMessage("right"); }, SHOP_FISH, 2, true, false, {}},
        {"comfort: seven items, from the start",
         [&] { SetTab(SHOP_COMFORT); },
         SHOP_COMFORT,
         2,
         false,
         true,
         {"tab_change"}},
        {"back to fish, at its end", [&] { SetTab(SHOP_FISH); }, SHOP_FISH, 2, true, false, {"tab_change"}},
        {"back to the start",
         [&] {
             Panel().ReceiveMessage("left");
             Panel().Update(0.0f);
             Panel().ReceiveMessage("left");
         },
         SHOP_FISH,
         2,
         false,
         true,
         {}},
    };
    for (const Step& step : steps) {
        step.action();
        Panel().Update(0.0f);
        EXPECT_EQ(Tab(), step.tab) << step.what;
        EXPECT_EQ(Panel().GetSlideBar()->GetItemCount(), step.knots) << step.what;
        EXPECT_EQ(Panel().GetLeftArrow()->IsEnabled(), step.left) << step.what;
        EXPECT_EQ(Panel().GetRightArrow()->IsEnabled(), step.right) << step.what;
        EXPECT_EQ(sounds->Heard(), step.sound) << step.what;
        Panel().ReceiveMessage("stop");
    }
}

// A tab of five items or fewer never scrolls: the arrows are ignored there
// (five items would divide by a range of nothing, fewer would push the first
// item out of the strip), and so is the slider's snapping.
TEST_F(ShopControlTest, ATabThatFitsTheStripNeverScrolls)
{
    // Tank 2's five fish fill the strip exactly; its devices cut to three
    // leave room.
    const std::string shop2 = TempDir::Read(folder.File("Shop2.xml"));
    const std::size_t devices = shop2.find("<comfort id=\"2 Medic\"");
    ASSERT_NE(devices, std::string::npos);
    TempDir::Write(folder.File("Shop2.xml"), shop2.substr(0, devices) + shop2.substr(shop2.find("</Comfort>")));
    PermanentStorage::SetLocalString("Current Tank", "2");
    BuildPanel();
    for (int tab : {SHOP_FISH, SHOP_COMFORT}) {
        SetTab(tab);
        for (const char* arrow : {"right", "right", "left", "right"}) {
            Panel().ReceiveMessage(arrow);
            Panel().Update(0.05f);
            EXPECT_EQ(Strip().GetScroll(), 0.0f) << tab << " " << arrow;
            EXPECT_EQ(Strip().GetOffset(), 0) << tab << " " << arrow;
            EXPECT_FALSE(Strip().IsSliding()) << tab << " " << arrow;
        }
        Panel().GetSlideBar()->SetThumbPosition(0.7f);
        Panel().Update(0.05f);
        EXPECT_EQ(Strip().GetOffset(), 0) << tab;
        Panel().ReceiveMessage("stop");
    }
    // The first item is where it belongs, under the pointer at the first slot.
    SetTab(SHOP_FISH);
    MoveTo(SlotMiddle(0).x, SlotMiddle(0).y);
    EXPECT_EQ(Strip().GetHovered(), 0);
}

// An arrow held down steps the strip once at once, again after 0.3 s and then
// every 0.1 s, asking the arrow each time whether it is still held.
TEST_F(ShopControlTest, AHeldArrowRepeatsItsStep)
{
    PermanentStorage::SetLocalString("Current Tank", "3");
    BuildPanel();
    Panel().Update(0.0f);
    ASSERT_EQ(Strip().GetItems(SHOP_BEAUTY).size(), 8u);
    MoveTo(RIGHT_ARROW.x, RIGHT_ARROW.y);
    Press();
    EXPECT_EQ(Panel().GetScrollDirection(), ShopControl::SCROLL_RIGHT);
    const float third = 1.0f / 3.0f;
    struct Wait {
        float dt;
        float scroll;
    };
    const Wait waits[] = {{0.0f, third}, {0.29f, third}, {0.02f, 2 * third}, {0.09f, 2 * third}, {0.02f, 1.0f}};
    for (const Wait& wait : waits) {
        Panel().Update(wait.dt);
        EXPECT_NEAR(Strip().GetScroll(), wait.scroll, 1e-5f) << wait.dt;
        EXPECT_NEAR(Knob(), wait.scroll, 1e-5f) << wait.dt;
    }
    Release();
    Panel().ReceiveMessage("stop");
    EXPECT_EQ(Panel().GetScrollDirection(), ShopControl::SCROLL_NONE);
    Panel().Update(0.5f);
    EXPECT_NEAR(Strip().GetScroll(), 1.0f, 1e-5f);
}

// Each tab keeps its own scroll; leaving the screen hands the tab and the
// scrolls to the tank, and a panel built again takes them back.
TEST_F(ShopControlTest, TheScrollIsKeptPerTabAndComesBackWithTheScreen)
{
    BuildPanel();
    SetTab(SHOP_FISH);
    Panel().ReceiveMessage("right");
    Panel().ReceiveMessage("stop");
    Panel().Update(0.5f);
    SetTab(SHOP_COMFORT);
    EXPECT_EQ(Knob(), 0.0f);
    SetTab(SHOP_FISH);
    EXPECT_FLOAT_EQ(Knob(), 0.5f);
    EXPECT_FLOAT_EQ(Strip().GetScroll(), 0.5f);

    panel = ObjectSmartPointer<Control>();
    ObjectWeakPointer<XmlElement> kept = tank->GetShopState();
    ASSERT_TRUE(kept != NULL);
    EXPECT_EQ(kept->GetIntAttribute("tab"), SHOP_FISH);
    EXPECT_FLOAT_EQ(kept->GetFloatAttribute("slide0"), 0.5f);
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("ShopState"));

    BuildPanel();
    // The strip slides from its start to the kept place as the screen opens.
    Panel().Update(0.0f);
    EXPECT_EQ(Strip().GetOffset(), 0);
    Panel().Update(0.5f);
    EXPECT_EQ(Tab(), SHOP_FISH);
    EXPECT_FLOAT_EQ(Knob(), 0.5f);
    EXPECT_FLOAT_EQ(Strip().GetScroll(), 0.5f);
    // The second fish stands in the first slot.
    EXPECT_EQ(Strip().GetOffset(), -shop::STEP);
    MoveTo(SlotMiddle(0).x, SlotMiddle(0).y);
    EXPECT_EQ(Strip().GetHovered(), 1);
}

// A change of player saves the panel's state for the player who leaves and
// takes up the state the tank keeps for the one who comes.
TEST_F(ShopControlTest, TheStateFollowsAChangeOfPlayer)
{
    BuildPanel();
    SetTab(SHOP_FISH);
    Panel().ReceiveMessage("right");
    Panel().Update(0.5f);
    Panel().BeforePlayerChange();
    EXPECT_EQ(tank->GetShopState()->GetIntAttribute("tab"), SHOP_FISH);
    // Meanwhile the other player's panel stood on comfort.
    PermanentStorage::SetLocalXml("other", ParseXml(R"(<shopState tab="2" slide0="0" slide1="0" slide2="0"/>)"));
    tank->ReceiveMessage("shop get from other");
    Panel().AfterPlayerChange();
    Panel().Update(0.5f);
    EXPECT_EQ(Tab(), SHOP_COMFORT);
    EXPECT_EQ(Strip().GetSavedScroll(SHOP_FISH), 0.0f);

    PermanentStorage::SetLocalXml("back", ParseXml(R"(<shopState tab="0" slide0="1" slide1="0" slide2="0"/>)"));
    tank->ReceiveMessage("shop get from back");
    Panel().AfterPlayerChange();
    Panel().Update(0.0f);
    Panel().Update(0.5f);
    EXPECT_EQ(Tab(), SHOP_FISH);
    EXPECT_FLOAT_EQ(Knob(), 1.0f);
    EXPECT_FLOAT_EQ(Strip().GetScroll(), 1.0f);
    EXPECT_EQ(Strip().GetOffset(), -2 * shop::STEP);
}

// The strip's fish counts are the tank's: two of Fish2, one of Fish4.
TEST_F(ShopControlTest, TheTankCountsTheFishOfTheStrip)
{
    BuildPanel();
    std::vector<int> amounts;
    for (const ShopItem& item : Strip().GetItems(SHOP_FISH))
        amounts.push_back(item.GetAmount());
    EXPECT_EQ(amounts, (std::vector<int>{2, 0, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("FishesTemporary"));
}

// A release lost on the way leaves the panel's press captured; the next
// press ends it first instead of failing its check.
TEST_F(ShopControlTest, APressAfterALostReleaseEndsTheOldCapture)
{
    BuildPanel();
    MoveTo(RIGHT_ARROW.x, RIGHT_ARROW.y);
    Press();
    EXPECT_TRUE(Panel().GetRightArrow()->HandleMessage("down?"));
    std::string failure = FailedCheck([&] { Press(); });
    EXPECT_EQ(failure, "");
    // The second press is a press of its own again.
    EXPECT_TRUE(Panel().GetRightArrow()->HandleMessage("down?"));
    Release();
    EXPECT_FALSE(Panel().GetRightArrow()->HandleMessage("down?"));
}

// Messages the panel does not know fail its check; the ones of the
// tutorial and of the basket's messages that it ignores pass.
TEST_F(ShopControlTest, MessagesOutsideThePanelsVocabularyAreReported)
{
    BuildPanel();
    for (const char* accepted : {"write to log", "read from log", "set tab 2", "CheckForDialogs", "rem icon shell"})
        EXPECT_EQ(FailureOf([&] { Panel().ReceiveMessage(accepted); }), "") << accepted;
    EXPECT_EQ(Tab(), SHOP_COMFORT);
    EXPECT_TRUE(Refuses([&] { Panel().ReceiveMessage("sell everything"); }, "ShopControl.cpp",
                        {"message \"sell everything\""}));
    EXPECT_EQ(Panel().ReceiveMessageReply("what?"), "");
}

// The wheel scrolls the strip where its arrow is enabled, except in the
// tutorial.
TEST_F(ShopControlTest, TheWheelScrollsOutsideTheTutorial)
{
    BuildPanel();
    SetTab(SHOP_FISH);
    MoveTo(SlotMiddle(2).x, SlotMiddle(2).y);
    auto wheel = [&](bool up) {
        ObjectSmartPointer<MouseWheelEvent> turn(new MouseWheelEvent(SlotMiddle(2), false, up));
        panel->OnMouseMove(turn);
        Panel().Update(0.5f);
        return Strip().GetScroll();
    };
    EXPECT_FLOAT_EQ(wheel(false), 0.0f) << "nothing to the left";
    EXPECT_FLOAT_EQ(wheel(true), 0.5f);
    EXPECT_FLOAT_EQ(wheel(true), 1.0f);
    EXPECT_FLOAT_EQ(wheel(true), 1.0f);
    EXPECT_FLOAT_EQ(wheel(false), 0.5f);
    PermanentStorage::SetLocalBool("inTutorial", true);
    EXPECT_FLOAT_EQ(wheel(false), 0.5f);
}

// The slider settles on the nearer whole item (a tie on the lower one),
// sliding there over 0.1 s.
TEST_F(ShopControlTest, TheSliderSnapsToTheNearerItem)
{
    PermanentStorage::SetLocalString("Current Tank", "3");
    BuildPanel();
    Panel().Update(0.0f);
    ASSERT_EQ(Tab(), SHOP_BEAUTY);
    struct Case {
        float knob;
        int item;
    };
    // Eight items: three scroll steps.
    const Case cases[] = {{0.1f, 0}, {0.2f, 1}, {0.5f, 1}, {0.55f, 2}, {0.9f, 3}, {1.0f, 3}, {0.0f, 0}};
    for (const Case& c : cases) {
        Panel().GetSlideBar()->SetThumbPosition(c.knob);
        int before = Strip().GetOffset();
        Panel().Update(0.0f);
        EXPECT_FLOAT_EQ(Strip().GetScroll(), float(c.item) / 3) << c.knob;
        EXPECT_EQ(Strip().GetOffset(), before) << c.knob << ": the slide starts where the strip was";
        Panel().Update(0.05f);
        Panel().Update(0.06f);
        EXPECT_EQ(Strip().GetOffset(), -c.item * shop::STEP) << c.knob;
    }
}

// A second arrow step during the first one's slide goes on from where the
// strip is: it never jumps, and ends a whole step further.
TEST_F(ShopControlTest, ArrowStepsInQuickSuccessionNeverJump)
{
    PermanentStorage::SetLocalString("Current Tank", "3");
    BuildPanel();
    Panel().Update(0.0f);
    Panel().ReceiveMessage("right");
    EXPECT_EQ(Strip().GetOffset(), 0);
    Panel().Update(0.1f);
    int midway = Strip().GetOffset();
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -shop::STEP);
    Panel().ReceiveMessage("right");
    EXPECT_NEAR(Strip().GetOffset(), midway, 1);
    Panel().ReceiveMessage("stop");
    for (int i = 0; i < 5; ++i) {
        int was = Strip().GetOffset();
        Panel().Update(0.05f);
        EXPECT_LE(Strip().GetOffset(), was);
        EXPECT_GE(Strip().GetOffset(), was - shop::STEP);
    }
    EXPECT_EQ(Strip().GetOffset(), -2 * shop::STEP);
}

} // namespace CZ_TEST_FILE
