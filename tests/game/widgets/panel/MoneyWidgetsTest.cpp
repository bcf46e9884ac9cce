/*
 * Checks the widgets that show or depend on the player's money: a counter that runs from the last
 * shown amount to the present one, a panel that widens to fit its texts and reacts to clicks, and
 * a control that picks a template by cost. The amount lives in permanent storage under one name
 * and the last shown amount under another, so tests steer the widgets by writing these and calling
 * Update with chosen times. Values stored before the build decide how a counter starts; values
 * changed afterwards are picked up by an update.
 */
#include "game/widgets/GameWidgetFixture.h"
#include "game/widgets/SilentSample.h"

#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/widgets/panel/IfMoneyControl.h"
#include "game/widgets/panel/MoneyControl.h"
#include "game/widgets/panel/StretchPanelControl.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

// Stands in for the Lua side and keeps each call as one readable line, function name first and the
// argument in brackets, so that whole call lists can be compared.
class LuaCalls : public ILuaFunctionCaller {
public:
    void CallLuaFunction(const std::string& functionName, const std::string& argument) override
    {
        calls.push_back(functionName + "(" + argument + ")");
    }
    Lines calls;
};

const char* const OPTIONS = "<options variableName='Money' oldValueStoreTo='Shown Money' font='money23'/>";

std::string MoneyXml(const std::string& flare = "1.5")
{
    // The first piece is made a std::string because a literal and the plain pointer OPTIONS cannot
    // be added to each other.
    return std::string("<MoneyControl><position x='400' y='300'/>") + OPTIONS +
           "<CountingFlare flareLife='1.0' flareOnce='true' minFlarePause='0' maxFlarePause='0' "
           "beforeFirstFlare='" +
           flare + "'/></MoneyControl>";
}

// The money line and the caption each have a place x and a limit beforeX; a text reaching past its
// limit is what makes the panel widen. A large limit such as 900 keeps the panel at its original
// size.
std::string PanelXml(const std::string& text, const std::string& moneyX, const std::string& moneyBeforeX)
{
    return "<StretchPanelControl><position x='300' y='300'/>" + text + "<invisibleText x='" + moneyX +
           "' y='5' beforeX='" + moneyBeforeX + "'>" + OPTIONS + "</invisibleText><texture textureId='panel'/>" +
           "<children/></StretchPanelControl>";
}

} // namespace

class MoneyWidgetsTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        PermanentStorage::SetLocalInt("Money", 250);
        // A leftover amount from elsewhere would start a count, so the name is removed. Its
        // existence is checked first.
        if (PermanentStorage::IsLocalNameDefined("Shown Money"))
            PermanentStorage::UndefLocalName("Shown Money");
        PermanentStorage::SetGlobalBool("dev", false);
        // 240 x 20: opaque but for its left 10 columns.
        WritePicture("panel.png", 240, 20, [](int x, int) { return x < 10 ? 0u : 0xFFFFFFFFu; });
        registered["panel"] = TextureFactory(Description({{"path", folder.File("panel.png")},
                                                          {"upload", "always"},
                                                          {"storage", "disk-preload"},
                                                          {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath("panel", registered["panel"]);
    }

    Lines heard;
};

TEST_F(MoneyWidgetsTest, MoneyEarnedSinceTheLastVisitCountsUpWithItsSample)
{
    // The old amount has to be stored before the build: with 250 in hand it leaves 150 to count.
    PermanentStorage::SetLocalInt("Shown Money", 100);
    ObjectSmartPointer<Control> control = Build(MoneyXml());
    const MoneyCounter& counter = As<MoneyControl>(control)->GetCounter();
    struct Step {
        float dt;
        int shown;
        bool counting;
    };
    // 1.5 s of waiting, then 1 s of counting.
    const Step steps[] = {
        {0.5f, 100, false}, {0.9f, 100, false}, {0.35f, 138, true}, // 150 x 0.25 = 37.5, rounded up
        {0.5f, 213, true},  {0.5f, 250, false}, {0.1f, 250, false},
    };
    bool sounded = false;
    for (const Step& s : steps) {
        // The count's sample is not loaded: asking for it is how it shows.
        std::string failure = FailureText([&] { control->Update(s.dt); });
        // A failure is expected exactly once, when the count begins and asks for its sample. Any
        // later one would mean that the sample was started again.
        if (!failure.empty()) {
            EXPECT_FALSE(sounded) << "one sample per count";
            EXPECT_EQ(RefusalIn(failure), "Assertion failed in SoundSystemImpl.cpp");
            EXPECT_TRUE(counter.IsCounting());
            sounded = true;
            // The failed check cut that update short where the flare started.
            control->Update(0);
        }
        EXPECT_EQ(counter.GetShownAmount(), s.shown) << s.dt;
        EXPECT_EQ(counter.IsCounting(), s.counting) << s.dt;
        EXPECT_EQ(counter.GetText(), "A" + std::to_string(s.shown) + "B");
    }
    // Without this check a count that never asked for its sample would pass unnoticed.
    EXPECT_TRUE(sounded);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Shown Money"), 250);
}

TEST_F(MoneyWidgetsTest, WithoutAnOlderSmallerAmountTheMoneyShowsAtOnce)
{
    // The three cases are no stored amount (-1), an equal one and a larger one. None starts a
    // count, and the stored amount becomes 250 at once, even down from 300.
    for (int old : {-1, 250, 300}) {
        if (old >= 0)
            PermanentStorage::SetLocalInt("Shown Money", old);
        else if (PermanentStorage::IsLocalNameDefined("Shown Money"))
            PermanentStorage::UndefLocalName("Shown Money");
        // No CountingFlare is read.
        ObjectSmartPointer<Control> control = Build(std::string("<MoneyControl>") + OPTIONS + "</MoneyControl>");
        EXPECT_EQ(As<MoneyControl>(control)->GetCounter().GetShownAmount(), 250) << old;
        EXPECT_EQ(PermanentStorage::GetLocalInt("Shown Money"), 250) << old;
    }
}

TEST_F(MoneyWidgetsTest, AChangeWhileShownCountsSilentlyAndGlows)
{
    ObjectSmartPointer<Control> control = Build(MoneyXml());
    const MoneyCounter& counter = As<MoneyControl>(control)->GetCounter();
    PermanentStorage::SetLocalInt("Money", 90);
    // This update's 0.1 s is not part of the count: 250 is still shown, and the next 0.25 s is
    // exactly half of the 0.5 s count.
    control->Update(0.1f); // the count is set up
    EXPECT_EQ(counter.GetShownAmount(), 250);
    // Updates are called here without catching failures, so a request for the unloaded sample
    // would fail the test. That is how the silence is checked.
    control->Update(0.25f);
    EXPECT_EQ(counter.GetShownAmount(), 170); // 250 - 160 x 0.5
    EXPECT_NEAR(counter.GetGlow(), 1.0f, 1e-3f);
    // The count has now had 0.55 s, past its 0.5 s, and the short update after it leaves the
    // counter at rest on the final amount.
    control->Update(0.3f);
    control->Update(0.01f);
    EXPECT_EQ(counter.GetShownAmount(), 90);
    EXPECT_FALSE(counter.IsCounting());
    EXPECT_EQ(PermanentStorage::GetLocalInt("Shown Money"), 90);
    // Destruction stores the amount as it is then.
    PermanentStorage::SetLocalInt("Money", 95);
    // No update has run since 95 was stored, so only the destructor can have written it. The
    // counter reference is dead from here on.
    control = ObjectSmartPointer<Control>();
    EXPECT_EQ(PermanentStorage::GetLocalInt("Shown Money"), 95);
}

TEST_F(MoneyWidgetsTest, HalfwayCountsRoundAwayFromZero)
{
    struct Case {
        int from, to, shown;
    };
    // The change is rounded and then added to the old amount. From 1 to 0 the half-way change of
    // -0.5 becomes -1 and gives 0, where rounding the amount 0.5 itself would give 1. From 10 to
    // 13 the change 1.5 becomes 2 and gives 12.
    const Case cases[] = {{0, 1, 1}, {1, 0, 0}, {0, -1, -1}, {10, 13, 12}};
    for (const Case& c : cases) {
        PermanentStorage::SetLocalInt("Money", c.from);
        // With both amounts equal the control starts at rest, so the only count is the one from
        // the change below.
        PermanentStorage::SetLocalInt("Shown Money", c.from);
        ObjectSmartPointer<Control> control = Build(std::string("<MoneyControl>") + OPTIONS + "</MoneyControl>");
        PermanentStorage::SetLocalInt("Money", c.to);
        control->Update(0.1f);
        control->Update(0.25f); // phase 0.5 of the 0.5 s count
        EXPECT_EQ(As<MoneyControl>(control)->GetCounter().GetShownAmount(), c.shown) << c.from << " to " << c.to;
    }
    // The refusal names the attribute and the one value it takes.
    EXPECT_TRUE(Refuses(
        [] {
            Build("<MoneyControl><options variableName='Money' oldValueStoreTo='Shown Money' font='money23' "
                  "prefixResourceName='Dollars'/></MoneyControl>");
        },
        "MoneyWidgets.cpp", {"prefixResourceName", "MoneyPrefix"}));
}

TEST_F(MoneyWidgetsTest, APanelWidensToTheLeftToFitItsTexts)
{
    // The width is asked from the device, so the expected places follow the font in use.
    const int w = GetRenderDevice().GetTextWidth("money23", "AB");
    const std::string right = "<text x='100' y='5' beforeX='110' font='money23' id='AB' align='right'/>";
    const std::string left = "<text x='100' y='5' beforeX='110' font='money23' id='AB'/>";
    const std::string centre = "<text x='100' y='5' beforeX='110' font='money23' id='AB' align='center'/>";
    struct Case {
        std::string text;
        std::string moneyX, moneyBeforeX;
        int panelX, moneyX2, column3, column6;
    };
    // These are the overflows past the limits: b for a caption starting at 100 with limit 110, c
    // for one centred there, and m for the money line centred at 200 with limit 202. With a width
    // of 24 they would be 14, 2 and 10.
    const int b = w - 10, c = w / 2 - 10, m = w / 2 - 2;
    // The right edge stays where it was: panel x and column 6 add up to 540 in every case. A
    // right-aligned caption ends at 100 and needs no room. A centred one may fit as well, hence
    // the cut at zero.
    const Case cases[] = {
        {right, "100", "200", 300, 100, 120, 240},
        {left, "100", "200", 300 - b, 100 + b, 120 + b, 240 + b},
        {centre, "100", "200", 300 - (c > 0 ? c : 0), 100 + (c > 0 ? c : 0), 120 + (c > 0 ? c : 0),
         240 + (c > 0 ? c : 0)},
        // The money line centred at 200 overflows 202 by m: the mesh widens by
        // 2m right of 200, the line moves m right, the panel 2m left.
        {right, "200", "202", 300 - 2 * m, 200 + m, 120, 240 + 2 * m},
    };
    for (const Case& k : cases) {
        ObjectSmartPointer<Control> control = Build(PanelXml(k.text, k.moneyX, k.moneyBeforeX));
        auto panel = As<StretchPanelControl>(control);
        EXPECT_EQ(control->GetScreenPos().x, k.panelX) << k.text << k.moneyX;
        EXPECT_EQ(panel->GetMoney()._position.x, k.moneyX2) << k.text << k.moneyX;
        EXPECT_FLOAT_EQ(panel->GetMesh()->GetPoint(3, 1)._x, static_cast<float>(k.column3)) << k.text << k.moneyX;
        EXPECT_FLOAT_EQ(panel->GetMesh()->GetPoint(6, 0)._x, static_cast<float>(k.column6)) << k.text << k.moneyX;
        // Column 2 keeps its place at 80 in every case, so the left end of the picture is not
        // stretched.
        EXPECT_FLOAT_EQ(panel->GetMesh()->GetPoint(2, 0)._x, 80.0f);
    }
    // Refusals name the place or the value the panel cannot take.
    EXPECT_TRUE(Refuses([&] { Build(PanelXml(right, "240", "0")); }, "MoneyWidgets.cpp", {"x 240"}));
    EXPECT_TRUE(Refuses(
        [&] { Build(PanelXml("<text x='1' y='1' beforeX='9' font='money23' id='AB' align='up'/>", "100", "200")); },
        "MoneyWidgets.cpp", {"<text>", "\"up\""}));
    // Without an id the caption is the money text of the variable.
    ObjectSmartPointer<Control> control =
        Build(PanelXml("<text x='100' y='5' beforeX='900' font='money23' variable='Money'/>", "100", "200"));
    EXPECT_EQ(As<StretchPanelControl>(control)->GetText()._text, "A250B");
}

TEST_F(MoneyWidgetsTest, AClickOnThePanelOpensTheMoneyEditorInDevelopmentOnly)
{
    LuaCalls lua;
    // The message server is given a plain pointer to a local object, so it must be taken back
    // before the test returns.
    MessageServer::SetLuaFunctionCaller(&lua);
    // Both limits are far away, so the panel is not widened and stays at 300. Mouse x 305 then
    // falls on the 10 transparent columns and 350 on the opaque part.
    ObjectSmartPointer<Control> control =
        Build(PanelXml("<text x='100' y='5' beforeX='900' font='money23' id='AB'/>", "100", "900"));
    struct Case {
        bool dev;
        int x;
        bool captured;
        Lines calls;
    };
    // Outside development the panel still captures the click but calls nothing. On the transparent
    // edge the click is not taken, even in development.
    const Case cases[] = {
        {false, 350, true, {}},
        {true, 350, true, {"MainScreenAndShopFunc(Main screen or shop money pressed)"}},
        {true, 305, false, {}}, // the transparent left edge
    };
    for (const Case& c : cases) {
        lua.calls.clear();
        PermanentStorage::SetGlobalBool("dev", c.dev);
        // The button events carry no position, so a move has to come first to tell the panel where
        // the mouse is.
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(c.x, 310, false));
        control->OnMouseMove(move);
        EXPECT_EQ(move->IsMouseHandled(), c.captured) << c.x;
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(false));
        control->OnMouseDown(down);
        EXPECT_EQ(down->IsMouseCaptured(), c.captured) << c.x;
        // The release counts wherever the mouse is.
        ObjectSmartPointer<MouseMoveEvent> away(new MouseMoveEvent(10, 10, c.captured));
        control->OnMouseMove(away);
        ObjectSmartPointer<MouseUpEvent> up(new MouseUpEvent(c.captured));
        control->OnMouseUp(up);
        EXPECT_EQ(lua.calls, c.calls) << c.dev << " " << c.x;
    }
    // The recorder is about to go out of scope, and a later message must not reach it through the
    // server.
    MessageServer::SetLuaFunctionCaller(NULL);
}

TEST_F(MoneyWidgetsTest, TheCostChoosesTheTemplateAndOnlyAChangeRebuildsIt)
{
    // Each child writes a line when it is built.
    TemplateLib::RegisterTemplate("can buy", ParseElement("<SimpleTimeCounter><variable name='Enough Time' "
                                                          "defaultValue='0'/><logMessages onCreate='built enough' "
                                                          "onDestroy=''/></SimpleTimeCounter>"));
    TemplateLib::RegisterTemplate("cannot buy", ParseElement("<SimpleTimeCounter><variable name='Short Time' "
                                                             "defaultValue='0'/><logMessages onCreate='built short' "
                                                             "onDestroy=''/></SimpleTimeCounter>"));
    PermanentStorage::SetGlobalBool("betaLog", true);
    // Each child adds the passed time to its own variable, so the two totals tell which child was
    // alive during an update.
    PermanentStorage::SetLocalFloat("Enough Time", 0);
    PermanentStorage::SetLocalFloat("Short Time", 0);
    TemporaryLog log;
    PermanentStorage::SetLocalInt("Money", 99);
    ObjectSmartPointer<Control> control = Build("<IfMoneyControl cost='100'><enough templateName='can buy'/><notEnough "
                                                "templateName='cannot buy'/></IfMoneyControl>");
    // The first child is built together with the control, before any update.
    EXPECT_EQ(CountOf(log.Text(), "built short"), 1);
    // Having exactly the cost is enough: 99 falls short and 100 does not. Repeating 100 and 20
    // shows that an update without a change of side builds nothing.
    const struct {
        int money;
        float enough, shortOf;
        int enoughBuilds, shortBuilds;
    } steps[] = {{99, 0, 1, 0, 1}, {100, 1, 1, 1, 1}, {100, 2, 1, 1, 1}, {20, 2, 2, 1, 2}, {20, 2, 3, 1, 2}};
    for (const auto& s : steps) {
        PermanentStorage::SetLocalInt("Money", s.money);
        // The swap happens within the update and the new child gets its time at once: on the first
        // 100 the enough total is already 1 while the short total stays at 1. A rebuilt child goes
        // on from the stored total, so at 20 the short total moves from 1 to 2.
        control->Update(1);
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("Enough Time"), s.enough) << s.money;
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("Short Time"), s.shortOf) << s.money;
        EXPECT_EQ(CountOf(log.Text(), "built enough"), s.enoughBuilds) << s.money;
        EXPECT_EQ(CountOf(log.Text(), "built short"), s.shortBuilds) << s.money;
    }
}

} // namespace CZ_TEST_FILE
