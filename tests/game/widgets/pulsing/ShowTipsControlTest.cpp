/*
 * Builds a ShowTipsControl from XML for a prepared player and tips file, and checks which tip it
 * picks, when the tip is sent and what the panel is told. The control picks its tip while it is
 * being built, from values in PermanentStorage, so a test sets those values before it calls Visit.
 * Update then runs the pause down, and once it has passed, the control sends its messages to two
 * TipScreen receivers. Both write into the one list heard, which therefore keeps the order of
 * messages across them. ResetPlayer puts the stored values back between the cases of a test.
 */
#include "game/widgets/SilentSample.h"
#include "game/widgets/WidgetFixture.h"

#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/widgets/pulsing/ShowTipsControl.h"
#include "support/Failures.h"

#include <functional>
#include <memory>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const char* const PLAYER = "tip reader";
const char* const BYSTANDER = "bystander";

// The panel list the tip goes to: it writes down what it hears and, when told
// which template to take, what that template and the tip's text hold then.
class TipScreen : public MessageReceiver {
public:
    // The base class takes its name from a messageReceiver element, so one is made here from text.
    // The list is kept by reference and has to outlive this receiver.
    TipScreen(const std::string& name, std::vector<std::string>& heard)
        : MessageReceiver(ObjectSmartPointer<XmlElement>(
              ReadText("<s><messageReceiver name='" + name + "'/></s>")->GetRootElement())),
          _heard(heard)
    {
    }

    void ReceiveMessage(const std::string& message) override
    {
        _heard.push_back(GetReceiverName() + ":" + message);
        const std::string head = "template ";
        // The blank belongs to the prefix: from "template X" the rest is "X", the name to look up.
        if (message.compare(0, head.size(), head) == 0) {
            // The look has to be taken while the message is being handled, because the control has
            // unregistered both templates by the time its Update returns.
            panel = Describe(TemplateLib::TryGetTemplate(message.substr(head.size()), true));
            text = Describe(TemplateLib::TryGetTemplate(ShowTipsControl::TIP_TEXT_TEMPLATE, true));
        }
    }

    // Descriptions as they stood at the last "template " message; both stay empty until one
    // arrives.
    std::string panel;
    std::string text;

private:
    std::vector<std::string>& _heard;
};

class ShowTipsControlTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Tip texts are wrapped in this font; the panel names the font of its text.
        if (!GetRenderDevice().HasFont("white_text_14"))
            GetRenderDevice().AddFontAlias("white_text_14", "money23");
        // The sound system is emptied after every test.
        AddSilentSample("tip_show", folder.File("missing.wav"));
        // The names are the addresses the control sends to: the screen gets the template messages,
        // the panel gets "show".
        screen.reset(new TipScreen("ShopTipsScreen", heard));
        panel.reset(new TipScreen("ShopTips", heard));
        ResetPlayer();
    }

    // The receivers are let go before the base fixture takes down what it set up.
    void TearDown() override
    {
        screen.reset();
        panel.reset();
        WidgetTest::TearDown();
    }

    // A fresh player past the first levels who asked for a tip, and the tips file.
    void ResetPlayer()
    {
        // Tests read heard by index, so what an earlier case left in the list would shift the
        // entries.
        heard.clear();
        // Only a player who is not playing can be removed.
        if (!PermanentStorage::DoesPlayerExist(BYSTANDER))
            PermanentStorage::CreatePlayer(BYSTANDER);
        PermanentStorage::SetActivePlayer(BYSTANDER);
        if (PermanentStorage::DoesPlayerExist(PLAYER))
            PermanentStorage::DeletePlayer(PLAYER);
        // Making the player anew drops the values a former case stored for it, such as "Current
        // Tip" or "Spam Time".
        PermanentStorage::CreatePlayer(PLAYER);
        PermanentStorage::SetActivePlayer(PLAYER);
        // ResetPlayer runs several times within a test, while the template stays registered from
        // the first time on.
        if (!TemplateLib::IsTemplateRegistered("ShopTipsTemplate"))
            TemplateLib::RegisterTemplate(
                "ShopTipsTemplate",
                ObjectSmartPointer<XmlElement>(
                    ReadText("<ExpandingControl x='[x]' y='[y]' height='[height]' textX='[textX]' textY='[textY]'>"
                             "<children><StaticTextControl><div fontName='money23'/></StaticTextControl>"
                             "<_text_/></children></ExpandingControl>")
                        ->GetRootElement()));
        // Order holds the general tips in the sequence they are given; Special holds tips looked
        // up by element name. The third tip is escaped here, so after parsing it reads "Light &
        // <heat>".
        TempDir::Write(folder.File("tips.xml"), "<Tips><Order><one>Feed them</one><two>Clean it</two>"
                                                "<three>Light &amp; &lt;heat&gt;</three></Order>"
                                                "<Special><fish>More fish</fish><beauty>Plant more</beauty>"
                                                "<comfort>Warm it</comfort><firstCup>A cup</firstCup>"
                                                "<firstLigthning>Lightning</firstLigthning>"
                                                "<firstLosing>Try again</firstLosing><twoCup>Next tank</twoCup>"
                                                "</Special></Tips>");
        // Level 3 is the lowest level the tests use that gets a tip; level 2 gets none.
        PermanentStorage::SetLocalInt("LevelNumber", 3);
        PermanentStorage::SetLocalBool("show next tip", true);
        // With both cups at "None" no cup tip is due, so a case starts from the general tips
        // unless it changes something.
        PermanentStorage::SetLocalString("1 Cup", "None");
        PermanentStorage::SetLocalString("2 Cup", "None");
    }

    // Builds the control, which picks its tip at once from the stored values. The pause is passed
    // as text because it goes straight into the XML.
    ObjectSmartPointer<Control> Visit(const std::string& pause = "2")
    {
        // A textWidth of 1000 is wide enough for the tips of this file to stay on one line unless
        // they hold a "|". The values 40, 60 and 8 come back in the messages to the screen.
        return Build("<ShowTipsControl><messageReceiver name='Tips'/><messagesFile name='" + folder.File("tips.xml") +
                     "'/><options varShowTips='show tips' varShowNext='show next tip' pauseBeforeShow='" + pause +
                     "' visibleTime='8' x='40' y='60' textWidth='1000'/></ShowTipsControl>");
    }

    // The result is a weak pointer, so the caller has to keep the control itself alive while using
    // it.
    static ObjectWeakPointer<ShowTipsControl> As(ObjectSmartPointer<Control>& control)
    {
        return ObjectWeakPointer<Control>(control).DynamicCast<ShowTipsControl>();
    }

    // The first line of the tip a visit prepares, or "-" for none.
    std::string VisitTip()
    {
        // A visit clears this flag whether or not it prepares a tip, so it is set again for the
        // next one.
        PermanentStorage::SetLocalBool("show next tip", true);
        ObjectSmartPointer<Control> control = Visit();
        auto tips = As(control);
        // A pause timer above zero is the sign that a tip was prepared. The control goes at the
        // return without an Update, so its tip is never shown.
        return tips->GetPauseTimer() > 0 && !tips->GetLines().empty() ? tips->GetLines()[0] : "-";
    }

    // A visit whose tip is shown to the end.
    std::string ShowVisit()
    {
        PermanentStorage::SetLocalBool("show next tip", true);
        ObjectSmartPointer<Control> control = Visit();
        auto tips = As(control);
        std::string tip = tips->GetPauseTimer() > 0 ? tips->GetLines()[0] : "-";
        // One step of 3 carries the timer from the default pause of 2 to below zero, which is what
        // makes the tip show.
        control->Update(3.0f);
        return tip;
    }

    // Declared before the two receivers that refer to it, so it is destroyed after them.
    std::vector<std::string> heard;
    std::unique_ptr<TipScreen> screen;
    std::unique_ptr<TipScreen> panel;
};

TEST_F(ShowTipsControlTest, ATipIsPreparedOnlyForAPlayerPastTheFirstLevelsWhoAskedForOne)
{
    // Each case changes one value of the state ResetPlayer leaves. The "asked" case changes
    // nothing and so proves that the starting state itself yields a tip.
    struct Case {
        const char* what;
        std::function<void()> set;
        bool prepared;
    };
    const Case cases[] = {
        {"asked", [] {}, true},
        {"tips off", [] { PermanentStorage::SetLocalBool("show tips", false); }, false},
        {"in the tutorial", [] { PermanentStorage::SetLocalBool("inTutorial", true); }, false},
        {"tutorial over", [] { PermanentStorage::SetLocalBool("inTutorial", false); }, true},
        {"level 2", [] { PermanentStorage::SetLocalInt("LevelNumber", 2); }, false},
        {"no level", [] { PermanentStorage::UndefLocalName("LevelNumber"); }, false},
        {"not asked", [] { PermanentStorage::SetLocalBool("show next tip", false); }, false},
    };
    for (const Case& c : cases) {
        ResetPlayer();
        c.set();
        ObjectSmartPointer<Control> control = Visit();
        EXPECT_EQ(As(control)->GetPauseTimer() > 0, c.prepared) << c.what;
        // The request is used up even when no tip was prepared.
        EXPECT_FALSE(PermanentStorage::GetLocalBool("show next tip")) << c.what;
    }
}

TEST_F(ShowTipsControlTest, GeneralTipsFollowTheOrderOncePerShownTipAndDoNotStartAgain)
{
    // "Current Tip" moves on only when a tip is shown. That is why "Clean it" comes twice below:
    // VisitTip leaves early, and ShowVisit then gets the same tip again.
    EXPECT_EQ(ShowVisit(), "Feed them");
    // A screen left before its tip shows does not count the tip.
    EXPECT_EQ(VisitTip(), "Clean it");
    EXPECT_EQ(ShowVisit(), "Clean it");
    EXPECT_EQ(ShowVisit(), "Light & <heat>");
    EXPECT_EQ(PermanentStorage::GetLocalString("Current Tip"), "three");
    // "three" is the last element of Order, so nothing follows it.
    EXPECT_EQ(VisitTip(), "-");
}

TEST_F(ShowTipsControlTest, AnIndicatorTipComesWhenOneLagsAndAtMostEveryTenMinutesOfPlay)
{
    // An indicator lags when it is below half of both others: fish at 0.2 is under 0.45 and 0.4,
    // while 0.5 against 1.0 is exactly half and does not count. The window works on playTime minus
    // spamTime, which must be more than 600: 1000 - 400 and 900 - 300 are exactly 600 and fail,
    // 900.5 - 300 passes.
    struct Case {
        float fish, beauty, comfort;
        float playTime;
        int spamTime;
        std::string tip;
        // "Spam Time" is a whole number, so a play time of 900.5 is stored as 900. It stays as it
        // was when the window had not yet passed.
        int spamAfter;
    };
    const Case cases[] = {
        {0.2f, 0.9f, 0.8f, 1000, 300, "More fish", 1000},
        {0.9f, 0.2f, 0.8f, 1000, 300, "Plant more", 1000},
        {0.9f, 0.8f, 0.3f, 1000, 300, "Warm it", 1000},
        // Not strictly below half of both: no indicator tip, yet the window restarts.
        {0.5f, 1.0f, 1.0f, 1000, 300, "Feed them", 1000},
        // Within ten minutes the indicators are not looked at.
        {0.2f, 0.9f, 0.8f, 1000, 400, "Feed them", 400},
        {0.2f, 0.9f, 0.8f, 900.0f, 300, "Feed them", 300},
        {0.2f, 0.9f, 0.8f, 900.5f, 300, "More fish", 900},
    };
    for (const Case& c : cases) {
        ResetPlayer();
        // The indicator names are made of the current tank's name and a fixed ending, so the
        // values below must start with "Reef".
        PermanentStorage::SetLocalString("Current Tank", "Reef");
        PermanentStorage::SetLocalFloat("Reef Fish indicator value", c.fish);
        PermanentStorage::SetLocalFloat("Reef Beauty indicator value", c.beauty);
        PermanentStorage::SetLocalFloat("Reef Comfort indicator value", c.comfort);
        PermanentStorage::SetLocalFloat("Player in game time", c.playTime);
        PermanentStorage::SetLocalInt("Spam Time", c.spamTime);
        EXPECT_EQ(VisitTip(), c.tip) << c.fish << " " << c.playTime << " " << c.spamTime;
        EXPECT_EQ(PermanentStorage::GetLocalInt("Spam Time"), c.spamAfter) << c.fish;
        // The name "SpecialTips" comes into being only when an indicator tip was chosen. The 0.5
        // case restarts the window and still leaves it undefined.
        EXPECT_EQ(PermanentStorage::IsLocalNameDefined("SpecialTips"), c.tip != "Feed them") << c.fish;
    }
}

TEST_F(ShowTipsControlTest, ProgressTipsComeOnceEach)
{
    struct Case {
        const char* what;
        // Runs after ResetPlayer and stores the one piece of progress the case is about.
        std::function<void()> set;
        std::string tip;
        std::string later; // on the next visit
    };
    const Case cases[] = {
        {"bronze cup", [] { PermanentStorage::SetLocalString("1 Cup", "Bronze"); }, "A cup", "Feed them"},
        {"lightning", [] { PermanentStorage::SetLocalInt("firstLigthning", 1); }, "Lightning", "Feed them"},
        {"first loss", [] { PermanentStorage::SetLocalInt("Levels lost", 1); }, "Try again", "Feed them"},
        {"second loss", [] { PermanentStorage::SetLocalInt("Levels lost", 2); }, "Feed them", "Feed them"},
        {"silver cup",
         [] {
             // The tip for the next tank needs the first cup at "Silver" while the second is still
             // "None".
             PermanentStorage::SetLocalString("1 Cup", "Silver");
             PermanentStorage::SetLocalString("2 Cup", "None");
         },
         "Next tank", "Feed them"},
    };
    for (const Case& c : cases) {
        ResetPlayer();
        c.set();
        // The player is not reset between the two visits, so the second one sees what the first
        // has marked as spent.
        EXPECT_EQ(VisitTip(), c.tip) << c.what;
        // The special tip is spent when chosen, shown or not.
        EXPECT_EQ(VisitTip(), c.later) << c.what;
        // The value moves from 1 to 2 when its tip is chosen, which keeps the tip from coming
        // again. The other cases never define the name and get the default 0.
        EXPECT_EQ(PermanentStorage::GetLocalIntOrDef("firstLigthning", 0), c.tip == "Lightning" ? 2 : 0) << c.what;
    }
}

TEST_F(ShowTipsControlTest, TheTipShowsAfterItsPauseUnlessHeldAndReachesThePanelAsText)
{
    // The timer goes from 1 to 0.5, is held through the step of 5, then falls to 0.25 and at last
    // to -0.25, where the tip shows.
    ObjectSmartPointer<Control> control = Visit("1");
    control->Update(0.5f);
    MessageServer::SendMessage("Tips", "Pause");
    control->Update(5.0f);
    EXPECT_TRUE(heard.empty());
    MessageServer::SendMessage("Tips", "Continue");
    control->Update(0.25f);
    EXPECT_TRUE(heard.empty());
    control->Update(0.5f);
    std::string panelName = ShowTipsControl::TIP_PANEL_TEMPLATE;
    // The order matters to the receiver: the template is named first, its parameters are filled in
    // next, the instance is created, and only then can the panel be told to show. A one-line tip
    // gives the heights 123 and 113. The visible time is sent as a decimal and as the bits of the
    // float, 0x41000000 for 8.
    std::vector<std::string> expected = {
        "ShopTipsScreen:template " + panelName,
        "ShopTipsScreen:defineText [height] 123",
        "ShopTipsScreen:defineText [welcomeHeight] 113",
        "ShopTipsScreen:defineText [x] 40",
        "ShopTipsScreen:defineText [y] 60",
        "ShopTipsScreen:defineText [visibleTime] 8.000000e+000/0x41000000",
        "ShopTipsScreen:defineText [parent] ShopTipsScreen",
        "ShopTipsScreen:create top instance",
        "ShopTips:show",
    };
    EXPECT_EQ(heard, expected);
    // Both templates live only for the length of the sending, so the next tip can register them
    // under the same names.
    EXPECT_FALSE(TemplateLib::IsTemplateRegistered(ShowTipsControl::TIP_PANEL_TEMPLATE));
    EXPECT_FALSE(TemplateLib::IsTemplateRegistered(ShowTipsControl::TIP_TEXT_TEMPLATE));
    control->Update(5.0f);
    EXPECT_EQ(heard.size(), expected.size()) << "once only";
}

TEST_F(ShowTipsControlTest, ATimerThatLandsOnZeroNeverShows)
{
    ObjectSmartPointer<Control> control = Visit("1");
    // 1 and 0.5 are exact in binary, so two of these steps bring the timer to precisely zero and
    // not to a tiny remainder on either side.
    control->Update(0.5f);
    control->Update(0.5f);
    control->Update(0.5f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(PermanentStorage::GetLocalString("Current Tip"), "");
}

TEST_F(ShowTipsControlTest, ATipWithMarkUpCharactersStaysText)
{
    // The third tip holds "&" and "<".
    PermanentStorage::SetLocalString("Current Tip", "two");
    ObjectSmartPointer<Control> control = Visit("1");
    control->Update(1.5f);
    // The characters come out as the text of one line and are not parsed as tags or entities.
    EXPECT_EQ(screen->text, "<div><line>T[Light & <heat>]</></>");
    // The panel does not hold the tip itself; it refers to the text template by name.
    EXPECT_NE(screen->panel.find("<div resourceName=[" + std::string(ShowTipsControl::TIP_TEXT_TEMPLATE) + "]>"),
              std::string::npos)
        << screen->panel;
    EXPECT_NE(screen->panel.find("textY=[85]"), std::string::npos) << screen->panel;
}

TEST_F(ShowTipsControlTest, ThePanelGrowsWithTheLinesOfTheTip)
{
    struct Case {
        const char* tip;
        int lines;
    };
    // The font is 16 high: each line past the first adds 16.
    for (Case c : {Case{"A|B|C", 3}, Case{"A|B", 2}, Case{"AB", 1}}) {
        ResetPlayer();
        // Has to come after ResetPlayer, which writes the usual tips file to the same place.
        TempDir::Write(folder.File("tips.xml"),
                       std::string("<Tips><Order><one>") + c.tip + "</one></Order><Special/></Tips>");
        ObjectSmartPointer<Control> control = Visit("1");
        // A "|" in the tip starts a new line, so "A|B|C" has three.
        ASSERT_EQ(As(control)->GetLines().size(), std::size_t(c.lines)) << c.tip;
        control->Update(1.5f);
        // For three lines h is 32, which gives a height of 155, a welcomeHeight of 145 and a textY
        // of 117.
        int h = 16 * (c.lines - 1);
        // Stops the test here if too few messages came, since the next lines read entries 1 and 2.
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ(heard[1], "ShopTipsScreen:defineText [height] " + std::to_string(h + 123)) << c.tip;
        EXPECT_EQ(heard[2], "ShopTipsScreen:defineText [welcomeHeight] " + std::to_string(h + 113)) << c.tip;
        EXPECT_NE(screen->panel.find("textY=[" + std::to_string(h + 85) + "]"), std::string::npos) << c.tip;
    }
}

TEST_F(ShowTipsControlTest, OnlyPauseAndContinueAreKnown)
{
    ObjectSmartPointer<Control> control = Visit();
    // A text other than the empty one means that a check failed while the message was handled.
    EXPECT_NE(FailedCheck([] { MessageServer::SendMessage("Tips", "Stop"); }), "");
}

} // namespace

} // namespace CZ_TEST_FILE
