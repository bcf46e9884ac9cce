#include "game/app/messages/MessageServer.h"
#include "game/controls/ControlsFixture.h"
#include "game/controls/forms/TabSetControl.h"
#include "game/gui/ButtonBench.h"
#include "game/gui/ButtonPicture.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Order = std::vector<int>;

std::string Unhandled(const std::string& text)
{
    return "Error: Message " + text + " was not handled by receiver tabs";
}

// A tab set "tabs" built from XML by its own element name in front of the
// bench's probe, with three (or more) tabs side by side that overlap: each
// tab's picture is opaque from 10 to 90 of its 100 pixels, and the tabs stand
// 60 apart from x = 100, so tab 0 covers the left part of tab 1 and so on.
class TabSetControlTest : public ControlsTest {
protected:
    ~TabSetControlTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        for (const char* name : {"t_front", "t_rear", "t_active"})
            ButtonPicture::Register(name, 100, 30, Rect(10, 0, 80, 30));
        bench.reset(new ButtonBench({"tab_change"}));
        PermanentStorage::CreatePlayer("Second");
        PermanentStorage::SetActivePlayer("Tester");
    }
    void TearDown() override
    {
        bench.reset();
        ControlsTest::TearDown();
    }

    static std::string TabSetXml(int tabs)
    {
        std::string xml = "<TabSetControl><position x=\"100\" y=\"100\"/><messageReceiver name=\"tabs\"/><tabs>";
        for (int i = 0; i < tabs; ++i)
            xml += "<OneTabControl><position x=\"" + std::to_string(TAB_STEP * i) +
                   "\" y=\"0\"/><textures frontId=\"t_front\" rearId=\"t_rear\" activeId=\"t_active\"/>"
                   "</OneTabControl>";
        return xml + "</tabs></TabSetControl>";
    }

    void BuildTabs(int tabs = 3) { bench->BuildRoot(TabSetXml(tabs)); }

    Order GetOrder() { return MessageServer::GetReceiver("tabs").DynamicCast<TabSetControl>()->GetOrder(); }

    // A point that only tab i's picture covers.
    static int OnlyTab(int i) { return 100 + TAB_STEP * i + 60; }
    // The pointer comes to the point, then presses and lets go there.
    void ClickAt(int x)
    {
        bench->root->OnMouseMove(x, 110);
        bench->Click(x, 110);
    }

    // The pictures drawn, bottom first, each with its x.
    Lines Drawn()
    {
        ButtonPicture::Log().clear();
        bench->root->Draw();
        Lines drawn;
        for (const std::string& line : ButtonPicture::Log())
            drawn.push_back(line.substr(0, line.find(',')));
        return drawn;
    }

    static constexpr int TAB_STEP = 60;
    std::unique_ptr<ButtonBench> bench;
};

TEST_F(TabSetControlTest, ARearTabTakenByAClickComesToTheFrontWithItsSound)
{
    BuildTabs();
    EXPECT_EQ(GetOrder(), (Order{0, 1, 2}));
    EXPECT_EQ(Drawn(), (Lines{"t_rear 220", "t_rear 160", "t_front 100"}));
    struct Step {
        const char* what;
        int x;
        Order order;
        Lines events;
    } steps[] = {
        {"tab 2", OnlyTab(2), {2, 0, 1}, {"sound tab_change"}},
        {"tab 0", OnlyTab(0), {0, 2, 1}, {"sound tab_change"}},
        {"the front tab", OnlyTab(0), {0, 2, 1}, {}},
        // Tab 0 in front covers the left of tab 1.
        {"tab 1 where the front tab covers it", 100 + TAB_STEP + 20, {0, 2, 1}, {}},
        // Tab 2, second, covers the left of tab 1 too: it comes to the front.
        {"tab 1 where tab 2 covers it", 100 + 2 * TAB_STEP + 20, {2, 0, 1}, {"sound tab_change"}},
        {"beside the tabs", 500, {2, 0, 1}, {"under:down"}},
        {"tab 1", OnlyTab(1), {1, 2, 0}, {"sound tab_change"}},
    };
    for (const Step& step : steps) {
        ClickAt(step.x);
        EXPECT_EQ(GetOrder(), step.order) << step.what;
        EXPECT_EQ(bench->Events(), step.events) << step.what;
    }
    bench->root->OnMouseMove(500, 110);
    EXPECT_EQ(Drawn(), (Lines{"t_rear 100", "t_rear 220", "t_front 160"}));
    // Over a rear tab it lights up.
    bench->root->OnMouseMove(OnlyTab(0), 110);
    EXPECT_EQ(Drawn(), (Lines{"t_active 100", "t_rear 220", "t_front 160"}));
}

TEST_F(TabSetControlTest, AnArmedSetReportsOneTabChange)
{
    BuildTabs();
    MessageServer::SendMessage("tabs", "report tab change to owner");
    // Only a receiver: nothing is sent and the receiver stays set.
    ClickAt(OnlyTab(1));
    EXPECT_EQ(bench->Events(), Lines{"sound tab_change"});
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("tabs", "report tab change to someone"); }),
              "Assertion failed in TabSetControl.cpp");
    MessageServer::SendMessage("tabs", "set change message tab changed");
    ClickAt(OnlyTab(1));
    EXPECT_EQ(bench->Events(), Lines{});
    ClickAt(OnlyTab(2));
    EXPECT_EQ(bench->Events(), (Lines{"owner:tab changed", "sound tab_change"}));
    ClickAt(OnlyTab(0));
    EXPECT_EQ(bench->Events(), Lines{"sound tab_change"});
    // Armed again, it reports again.
    MessageServer::SendMessage("tabs", "report tab change to owner");
    MessageServer::SendMessage("tabs", "set change message again");
    ClickAt(OnlyTab(1));
    EXPECT_EQ(bench->Events(), (Lines{"owner:again", "sound tab_change"}));
}

TEST_F(TabSetControlTest, MessagesOutOfOrderAndUnknownOnesFail)
{
    BuildTabs();
    struct Case {
        std::vector<const char*> messages;
        std::string failure;
    } cases[] = {
        {{"set change message x"}, "Assertion failed in TabSetControl.cpp"},
        {{"report tab change to "}, "Assertion failed in TabSetControl.cpp"},
        {{"report tab change to owner", "set change message x", "set change message y"},
         "Assertion failed in TabSetControl.cpp"},
        {{"report tab change to owner", "set change message "}, "Assertion failed in TabSetControl.cpp"},
        {{"report tab change to owner", "report tab change to owner"}, "Assertion failed in TabSetControl.cpp"},
        {{"show"}, Unhandled("show")},
    };
    for (const Case& c : cases) {
        BuildTabs();
        EXPECT_EQ(Refusal([&] {
                      for (const char* message : c.messages)
                          MessageServer::SendMessage("tabs", message);
                  }),
                  c.failure)
            << c.messages.back();
    }
    BuildTabs();
    EXPECT_EQ(Refusal([] { MessageServer::SendMessageReply("tabs", "get order"); }), Unhandled("get order"));
}

TEST_F(TabSetControlTest, EachPlayerKeepsHisOwnOrder)
{
    BuildTabs();
    ClickAt(OnlyTab(2));
    ASSERT_EQ(GetOrder(), (Order{2, 0, 1}));
    // Saved only when the player changes.
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("tabs tab order"));
    PermanentStorage::SetActivePlayer("Second");
    EXPECT_EQ(GetOrder(), (Order{0, 1, 2}));
    ClickAt(OnlyTab(1));
    EXPECT_EQ(GetOrder(), (Order{1, 0, 2}));
    PermanentStorage::SetActivePlayer("Tester");
    EXPECT_EQ(PermanentStorage::GetLocalString("tabs tab order"), "2 0 1");
    EXPECT_EQ(GetOrder(), (Order{2, 0, 1}));
    // The pointer still rests where it chose tab 1 for the other player.
    EXPECT_EQ(Drawn(), (Lines{"t_active 160", "t_rear 100", "t_front 220"}));
    ClickAt(OnlyTab(1));
    // The screen goes away and comes back: the order went into the store.
    bench->root = ObjectSmartPointer<ControlContainer>();
    EXPECT_EQ(PermanentStorage::GetLocalString("tabs tab order"), "1 2 0");
    BuildTabs();
    EXPECT_EQ(GetOrder(), (Order{1, 2, 0}));
    PermanentStorage::SetActivePlayer("Second");
    EXPECT_EQ(GetOrder(), (Order{1, 0, 2}));
}

TEST_F(TabSetControlTest, AStoredOrderThatDoesNotFitTheTabsGivesTheFirstTabInFront)
{
    struct Case {
        const char* stored;
        int tabs;
        Order order;
    } cases[] = {
        {"2 0 1", 3, {2, 0, 1}},  {"2 0 1", 4, {0, 1, 2, 3}},        {"2 0 1 3", 3, {0, 1, 2}},
        {"0 1", 3, {0, 1, 2}},    {"1 1 2", 3, {0, 1, 2}},           {"1 2 3", 3, {0, 1, 2}},
        {"2  0 1", 3, {0, 1, 2}}, {" 2 0 1", 3, {0, 1, 2}},          {"2 0 1 ", 3, {0, 1, 2}},
        {"", 3, {0, 1, 2}},       {"a b c", 3, {0, 1, 2}},           {"0", 1, {0}},
        {"1 0 x", 3, {0, 1, 2}},  {"99999999999 0 1", 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        bench->root = ObjectSmartPointer<ControlContainer>();
        PermanentStorage::SetLocalString("tabs tab order", c.stored);
        BuildTabs(c.tabs);
        EXPECT_EQ(GetOrder(), c.order) << "'" << c.stored << "' for " << c.tabs;
    }
}

TEST_F(TabSetControlTest, ATabSetNeedsTabs)
{
    EXPECT_EQ(Refusal([&] { Build("<TabSetControl><messageReceiver name=\"tabs\"/><tabs/></TabSetControl>"); }),
              "Assertion failed in TabSetControl.cpp");
    EXPECT_EQ(Refusal([&] {
                  Build("<TabSetControl><messageReceiver name=\"tabs\"/><tabs><StaticTextureControl>"
                        "<texture textureId=\"t_front\"/></StaticTextureControl></tabs></TabSetControl>");
              }),
              "Assertion failed in ObjectSmartPointer.h");
}

} // namespace

} // namespace CZ_TEST_FILE
