/*
 * Checks scroll buttons, and the dispatcher that shows or hides them, first against recorders and
 * then wired to a real panel. Controls are built from XML strings and find one another by receiver
 * name: "rec min button" reports to "rec", and "help button dispatcher" passes the ends on to
 * "help min button" and "help max button". Mouse calls enter through the root container and
 * messages through MessageServer. The recorders write into one shared list, so the order between
 * receivers is checked too. The last test closes the circle from button to panel to dispatcher and
 * back to the button states.
 */
#include "game/app/messages/MessageServer.h"
#include "game/controls/scroll/CommonScrollButtonControl.h"
#include "game/controls/scroll/CommonScrollPanelControl.h"
#include "game/gui/ButtonPicture.h"
#include "game/gui/tree/ControlContainer.h"
#include "../ControlsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

// Side of the square button picture. With buttons at x 0 and x 100, a mouse at 10 is over the min
// button, 110 to 112 over the max button, and 300 over neither.
const int SIDE = 50;

// A scroll button named after its panel, at (x, 0), telling "Screen" of its
// state changes.
std::string ScrollButton(const std::string& kind, const std::string& name, int x, bool hasDisabled = true)
{
    // The states share one picture, as the tests look at states and messages and not at what is
    // drawn. Without hasDisabled the disabledId attribute is left out altogether; such a button
    // can still be built, and the lack shows only when it has to be disabled.
    return "<" + kind + "ScrollButtonControl><position x=\"" + std::to_string(x) +
           "\" y=\"0\"/><messageReceiver name=\"" + name +
           "\"/><textures normalId=\"scroll button\" activeId=\"scroll button\" pressedId=\"scroll button\"" +
           (hasDisabled ? " disabledId=\"scroll button\"" : "") +
           "/><events receiver=\"Screen\" onActive=\"active\" onPressed=\"pressed\" onNormal=\"normal\" "
           "onDisabled=\"disabled\"/><sounds activeId=\"null\" pressedId=\"null\"/></" +
           kind + "ScrollButtonControl>";
}

// The receiver names carry the wiring: for panel "rec" the buttons become "rec min button" and
// "rec max button", and each finds its panel by the part before the suffix.
std::string Pair(const std::string& panel)
{
    return "<FixedChildrenListControl><children>" + ScrollButton("Min", panel + " min button", 0) +
           ScrollButton("Max", panel + " max button", 100) + "</children></FixedChildrenListControl>";
}

class ScrollButtonsTest : public ControlsTest {
protected:
    ~ScrollButtonsTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        // The buttons refer to this picture by name, so it is registered before a test builds one.
        // Its size also gives the area in which the mouse hits a button.
        ButtonPicture::Register("scroll button", SIDE, SIDE);
    }

    void TearDown() override
    {
        // The tree goes before the base fixture is torn down, so its controls do not outlive what
        // ControlsTest set up for them.
        root = ObjectSmartPointer<ControlContainer>();
        ControlsTest::TearDown();
    }

    // Hands over what was heard since the last call and empties the list, so a step is compared
    // with its own messages only and a silent step shows as an empty list.
    Lines Take()
    {
        Lines taken = heard;
        heard.clear();
        return taken;
    }

    // Finds the button by its receiver name and not through the tree, so it also reaches buttons
    // that a dispatcher built from a template. The button must exist at the time of the call.
    CommonScrollButtonControl::State StateOf(const std::string& name)
    {
        return MessageServer::GetReceiver(name).DynamicCast<CommonScrollButtonControl>()->GetState();
    }

    ObjectSmartPointer<ControlContainer> root;
    Lines heard;
};

// The panel is a recorder here: what each button tells it, and when.
TEST_F(ScrollButtonsTest, TheButtonsTellThePanelOfEachChangeAndFollowItsLimits)
{
    // Both recorders write "name:text" into the same list. That is how a step can demand that
    // "Screen" hears "pressed" before "rec" hears "min pressed".
    RecordingReceiver screen("Screen", heard), panel("rec", heard);
    root = MakeContainer("<ControlContainer>" + Pair("rec") + "</ControlContainer>");
    // The steps form one story, each starting from the state the last one left, so they can't be
    // reordered. For instance, "move 301" is silent only because "move 300" has already made both
    // buttons report that they are not pressed, and "down 10" is swallowed only because the min
    // button was disabled two steps before.
    struct Step {
        std::string action;
        Lines heard;
    } steps[] = {
        {"move 300", {"rec:min not pressed", "rec:max not pressed"}},
        {"move 301", {}},
        {"move 10", {"Screen:active"}},
        {"down 10", {"Screen:pressed", "rec:min pressed"}},
        {"up 10", {"Screen:normal", "Screen:active", "rec:min not pressed"}},
        {"rec min button:position maximal", {"Screen:disabled"}},
        {"rec min button:position maximal", {}},
        {"down 10", {}}, // a disabled button only swallows the press
        {"up 10", {}},
        {"rec min button:position not maximal", {"Screen:normal"}},
        {"rec min button:position not maximal", {}},
        {"rec max button:position minimal", {"Screen:disabled"}},
        {"move 110", {}},
        {"rec max button:position not minimal", {"Screen:normal"}},
        {"rec max button:position not minimal", {}},
        {"move 111", {"Screen:active"}},
        {"down 111", {"Screen:pressed", "rec:max pressed"}},
        // Reaching the end while held lets the panel go.
        {"rec max button:position minimal", {"Screen:disabled"}},
        {"move 112", {"rec:max not pressed"}},
        {"up 112", {}},
    };
    for (const Step& step : steps) {
        const std::string& a = step.action;
        // A colon marks a message, anything else is a mouse action. "rec min button:position
        // maximal" sends "position maximal" to "rec min button", while "move 300" moves the mouse
        // to x 300.
        std::string::size_type colon = a.find(':');
        if (colon != std::string::npos) {
            MessageServer::SendMessage(a.substr(0, colon), a.substr(colon + 1));
        } else {
            int x = std::stoi(a.substr(a.find(' ') + 1));
            // The first four letters tell "move" and "down" apart; what is left is "up". The y of
            // 10 lies within the picture, so x alone decides which button is hit.
            if (a.compare(0, 4, "move") == 0)
                root->OnMouseMove(x, 10);
            else if (a.compare(0, 4, "down") == 0)
                root->OnLeftButtonDown(x, 10);
            else
                root->OnLeftButtonUp(x, 10);
        }
        EXPECT_EQ(Take(), step.heard) << a;
    }
}

TEST_F(ScrollButtonsTest, BadNamesAndAMissingDisabledPictureAreReported)
{
    RecordingReceiver screen("Screen", heard);
    // The suffix must fit the kind of button: a Min button refuses a name that ends in " max
    // button", and the other way round.
    struct Case {
        std::string xml;
        std::string failure;
    } cases[] = {
        {ScrollButton("Min", "help max button", 0), "messageReceiverName ends with \" min button\""},
        {ScrollButton("Max", "help min button", 0), "messageReceiverName ends with \" max button\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureOf([&] { Build(c.xml); }), c.failure) << c.xml;
    // A name that is no more than the suffix.
    EXPECT_EQ(Refusal([&] { Build(ScrollButton("Min", " min button", 0)); }),
              "Assertion failed in ScrollButtonControls.cpp");

    // Building succeeds without the disabled picture. The refusal comes with the first message
    // that would disable the button.
    ObjectSmartPointer<Control> button = Build(ScrollButton("Min", "help min button", 0, false));
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("help min button", "position maximal"); }),
              "Assertion failed in ButtonControl.cpp");
    // "position minimal" is meant for a max button. A min button doesn't know it, and the failure
    // quotes the text it was sent.
    EXPECT_NE(
        FailureOf([] { MessageServer::SendMessage("help min button", "position minimal"); }).find("position minimal"),
        std::string::npos);
}

// A dispatcher's child is its "hidden" template at (0, 1) or its "normal" one
// at (0, 2); each counts its updates, so a rebuilt child starts again at 0.
class ScrollDispatcherTest : public ScrollButtonsTest {
protected:
    ~ScrollDispatcherTest() noexcept override {}

    void SetUp() override
    {
        // The base fixture is set up first, then the templates are added, since a dispatcher names
        // them in its XML. The differing y, 1 or 2, tells in the probe log which of them is on
        // show.
        ScrollButtonsTest::SetUp();
        AddTemplate("Hidden", "<Counter><position x=\"0\" y=\"1\"/></Counter>");
        AddTemplate("Normal", "<Counter><position x=\"0\" y=\"2\"/></Counter>");
    }

    static std::string Dispatcher(const std::string& name)
    {
        return "<ScrollDispatcherControl><messageReceiver name=\"" + name +
               "\"/><templates normal=\"Normal\" hidden=\"Hidden\"/></ScrollDispatcherControl>";
    }
};

TEST_F(ScrollDispatcherTest, ShowsTheButtonsOnlyWhileThereIsSomethingToScroll)
{
    // Recorders stand in for the two buttons, so the texts the dispatcher sends them can be read,
    // the max button's before the min button's.
    RecordingReceiver minButton("help min button", heard), maxButton("help max button", heard);
    ObjectSmartPointer<Control> dispatcher = Build(Dispatcher("help button dispatcher"));
    // The count shows whether the child was kept or rebuilt. From "pos min, not max" to "pos not
    // min, max" the normal child stays and counts 0, 1, 2; then "pos min, max" swaps in a new
    // hidden child at 0, and the last step a new normal one, again at 0. With both ends reached at
    // once the buttons are told nothing.
    struct Step {
        const char* message;
        Lines heard;
        const char* drawn;
    } steps[] = {
        {"", {}, "count 0 at 0,1"},
        {"pos min, max", {}, "count 1 at 0,1"},
        {"pos min, not max",
         {"help max button:position minimal", "help min button:position not maximal"},
         "count 0 at 0,2"},
        {"pos not min, not max",
         {"help max button:position not minimal", "help min button:position not maximal"},
         "count 1 at 0,2"},
        {"pos not min, max",
         {"help max button:position not minimal", "help min button:position maximal"},
         "count 2 at 0,2"},
        {"pos min, max", {}, "count 0 at 0,1"},
        {"pos not min, max",
         {"help max button:position not minimal", "help min button:position maximal"},
         "count 0 at 0,2"},
    };
    for (const Step& step : steps) {
        // The empty message stands for the state right after building: nothing is sent, and the
        // hidden template is already on show.
        if (*step.message != '\0')
            MessageServer::SendMessage("help button dispatcher", step.message);
        EXPECT_EQ(Take(), step.heard) << step.message;
        // Cleared so that the log holds just the one drawing that follows.
        ProbeLog().clear();
        dispatcher->Draw();
        EXPECT_EQ(ProbeLog(), Lines{step.drawn}) << step.message;
        // Updating after the drawing makes the count lag by one step: a child built in this step
        // is drawn with 0 and shows 1 in the next, if it is kept.
        dispatcher->Update(0.1f);
    }
    // Half of a position text is refused as a whole, and the failure quotes it.
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("help button dispatcher", "pos min"); }).find("pos min"),
              std::string::npos);
    dispatcher = ObjectSmartPointer<Control>();

    // Two ways to get the name wrong: nothing before the suffix, which leaves no panel name, and
    // an ending that is not quite the suffix.
    EXPECT_EQ(Refusal([&] { Build(Dispatcher(" button dispatcher")); }),
              "Assertion failed in ScrollButtonControls.cpp");
    EXPECT_EQ(FailureOf([&] { Build(Dispatcher("help button dispatchers")); }),
              "messageReceiverName ends with \" button dispatcher\"");
}

// The help pages as a screen builds them: the panel reports to the
// dispatcher, whose normal template holds the two buttons.
TEST_F(ScrollDispatcherTest, APanelItsDispatcherAndItsButtonsWorkTogether)
{
    RecordingReceiver screen("Screen", heard);
    AddTemplate("Buttons", Pair("help"));
    root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>"
                         "<ScrollDispatcherControl><messageReceiver name=\"help button dispatcher\"/>"
                         "<templates normal=\"Buttons\" hidden=\"Hidden\"/></ScrollDispatcherControl>"
                         "<HScrollPanelControl speed=\"2000\" storageMode=\"object\" isButtonDispatcher=\"true\">"
                         "<messageReceiver name=\"help\"/><checkpoints base=\"0\" difference=\"-490\" amount=\"4\"/>"
                         "</HScrollPanelControl></children></FixedChildrenListControl></ControlContainer>");
    // The root container owns the panel; the weak pointer only looks at it and does not keep it
    // alive.
    ObjectWeakPointer<CommonScrollPanelControl> panel =
        MessageServer::GetReceiver("help").DynamicCast<CommonScrollPanelControl>();
    // The panel reports its ends during an update, and the dispatcher then builds the buttons.
    // Before that the hidden template is on show and there are no buttons to ask for their state.
    root->Update(0.01f);
    // At 0, the largest checkpoint: only the max button can scroll.
    EXPECT_EQ(StateOf("help min button"), CommonScrollButtonControl::DISABLED);
    EXPECT_EQ(StateOf("help max button"), CommonScrollButtonControl::NORMAL);

    root->OnMouseMove(110, 10);
    root->OnLeftButtonDown(110, 10);
    // Holding for 0.05 s at 2000 units a second covers about 100 units. The release then lets the
    // panel glide on to -490, for which the 0.5 s of updates below is ample.
    root->Update(0.05f);
    root->OnLeftButtonUp(110, 10);
    for (int i = 0; i < 50; ++i)
        root->Update(0.01f);
    EXPECT_EQ(panel->GetPos(), -490);
    EXPECT_EQ(StateOf("help min button"), CommonScrollButtonControl::NORMAL);
    // The mouse still rests over the max button, so it is active and not merely normal.
    EXPECT_EQ(StateOf("help max button"), CommonScrollButtonControl::ACTIVE);

    // The last of the four checkpoints, 0 + 3 * -490. The max button learns of it with the next
    // update.
    MessageServer::SendMessage("help", "set -1470");
    root->Update(0.01f);
    EXPECT_EQ(StateOf("help max button"), CommonScrollButtonControl::DISABLED);
}

} // namespace

} // namespace CZ_TEST_FILE
