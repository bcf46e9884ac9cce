/*
 * Drives a MaskModalDialogControl through text messages and checks its states, its black layer and
 * what it does with input. BuildScreen places the dialog between two probes, and the probes write
 * the clicks, keys and draws they get into ProbeLog, from which Click, Key and Drawn keep the
 * lines of interest. Shade draws the screen over white and reads one pixel, so the darkness of the
 * layer can be compared with the fade. Messages change the state, and Update carries a fade
 * forward and ends it. The last test does the same with a ControlledZGlassControl.
 */
#include "game/widgets/WidgetFixture.h"

#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/text/Float.h"
#include "game/gui/GuiFixture.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/widgets/GameControlFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

const int SIDE = 100;
// Measured from the corner of the mask picture, not of the screen; the mask's position is added
// when it is drawn.
const Rect HOLE(40, 40, 20, 20);

// A dialog between the controls of a screen: "before" is asked first and
// drawn last, "under" lies behind the dialog and takes whatever reaches it.
// The dialog's template "Dialog" is one probe at 100..150.
class MaskModalDialogTest : public WidgetTest {
protected:
    // The links are let go in TearDown.
    ~MaskModalDialogTest() noexcept override {}

    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterGameControls();
        RegisterProbe();
        // Unknown template names are looked up among the strings.
        LoadTestWorkbook();
        AddTemplate("Dialog",
                    "<ProbeControl name='dialog'><area x='100' y='100' width='50' height='50'/></ProbeControl>");
        AddTemplate("Named",
                    "<ProbeControl name='[who]'><area x='100' y='100' width='50' height='50'/></ProbeControl>");
        // The two pictures complete each other: where one is opaque the other is transparent, so
        // together they cover the whole square. The small one exists to be refused for its size.
        WritePicture("mask.png", SIDE, SIDE,
                     [](int x, int y) { return HOLE.Contains(x, y) ? 0x00000000u : 0xFFFFFFFFu; });
        WritePicture("invert.png", SIDE, SIDE,
                     [](int x, int y) { return HOLE.Contains(x, y) ? 0xFFFFFFFFu : 0x00000000u; });
        WritePicture("small.png", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
        for (const char* name : {"mask", "invert", "small"}) {
            registered[name] = TextureFactory(Description({{"path", folder.File(std::string(name) + ".png")},
                                                           {"upload", "always"},
                                                           {"storage", "disk-preload"},
                                                           {"filter", "point"}}));
            // Makes the texture known under its short name, which is what "set mask to mask"
            // refers to.
            GetResourceManager().RegisterTexturePath(name, registered[name]);
        }
    }

    void TearDown() override
    {
        // The screen goes first, so no dialog is left that could still be using a template when
        // the templates are unregistered.
        root = ObjectSmartPointer<ControlContainer>();
        // Registered templates are shared by the whole program and would otherwise still be there
        // for the next test.
        for (const std::string& name : _templates)
            TemplateLib::UnregisterTemplate(name);
        WidgetTest::TearDown();
    }

    // Remembers the name as well, so TearDown can take the template out again. Templates
    // registered past this method are not cleaned up.
    void AddTemplate(const std::string& name, const std::string& xml)
    {
        TemplateLib::RegisterTemplate(name, ParseElement(xml));
        _templates.push_back(name);
    }

    // The dialog with the times and the black layer's opacity, in a screen.
    void BuildScreen(float starting, float hiding, int maxBlackAlpha = 255)
    {
        // The receiver's name is free again before the next screen takes it.
        root = ObjectSmartPointer<ControlContainer>();
        // The order of the children decides everything the tests see: input is offered from the
        // first to the last, drawing goes from the last to the first.
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>"
                             "<ProbeControl name='before'><area x='0' y='0' width='20' height='20'/></ProbeControl>"
                             "<MaskModalDialogControl maxBlackAlpha='" +
                             std::to_string(maxBlackAlpha) + "'><messageReceiver name='Modal'/><times starting='" +
                             std::to_string(starting) + "' hiding='" + std::to_string(hiding) +
                             "'/></MaskModalDialogControl>"
                             "<ProbeControl name='under'><area x='0' y='0' width='800' height='600'/></ProbeControl>"
                             "</children></FixedChildrenListControl></ControlContainer>");
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("Modal", message); }
    // The answer is one of "invisible", "starting", "showing" and "hiding".
    static std::string State() { return MessageServer::SendMessageReply("Modal", "get state"); }

    // What the probes saw of a click at the point.
    Lines Click(int x, int y)
    {
        // Emptied first, so the result holds this click alone.
        ProbeLog().clear();
        root->OnLeftButtonDown(x, y);
        root->OnLeftButtonUp(x, y);
        // Only a release logged as "pressed" counts. A probe that sees a release without having
        // held the press adds nothing to the result.
        return Only({":down", ":up pressed"});
    }

    Lines Key()
    {
        ProbeLog().clear();
        // The probes log this message as "key 65".
        root->OnInputMessage(Message("KeyPress", "-65"));
        return Only({":key"});
    }

    Lines Drawn()
    {
        ProbeLog().clear();
        root->Draw();
        return Only({":draw"});
    }

    // Keeps the order of the log. A line that holds two of the searched texts is listed twice, so
    // the texts should not overlap where the exact result matters.
    static Lines Only(const std::vector<std::string>& what)
    {
        Lines seen;
        for (const std::string& line : ProbeLog())
            for (const std::string& w : what)
                if (line.find(w) != std::string::npos)
                    seen.push_back(line);
        return seen;
    }

    // The screen over a white page: the red channel at the point.
    int Shade(int x, int y)
    {
        // White under a black layer makes the result 255 times what the layer lets through: 255
        // with no layer, about 127 at half opacity, 0 when it is fully black.
        Frame frame = DrawFrame([&] {
            device.PushColor(Color(255, 255, 255));
            // The page is a plain fill, so texturing is off for it and on again before the
            // controls draw.
            device.EnableTexture(false);
            device.DrawRect(0, 0, 800, 600);
            device.EnableTexture(true);
            device.PopColor();
            root->Draw();
        });
        // The red channel lies in bits 16 to 23. For shades of grey it stands for all three.
        return int((frame.Scene(x, y) >> 16) & 0xFF);
    }

    ObjectSmartPointer<ControlContainer> root;

private:
    std::vector<std::string> _templates;
};

} // namespace

TEST_F(MaskModalDialogTest, OpensFadesAndClosesThroughItsStates)
{
    BuildScreen(0.5f, 0.5f);
    EXPECT_EQ(State(), "invisible");
    EXPECT_EQ(Drawn(), (Lines{"under:draw", "before:draw"}));
    EXPECT_EQ(Shade(400, 300), 255);

    Send("instantiate Dialog");
    struct Step {
        float dt;
        const char* state;
        int shade;
    };
    // The layer's opacity follows the fade; "hide" half-way down the fade-in
    // starts the fade-out where the fade-in had got to.
    const Step opening[] = {{0.001f, "starting", 255}, {0.249f, "starting", 127}, {0.25f, "showing", 0}};
    for (const Step& step : opening) {
        root->Update(step.dt);
        EXPECT_EQ(State(), step.state) << step.dt;
        EXPECT_NEAR(Shade(400, 300), step.shade, 2) << step.dt;
    }
    EXPECT_EQ(Drawn(), (Lines{"under:draw", "dialog:draw", "before:draw"}));
    // The state changes with the message itself, while the layer lightens only through the updates
    // that follow.
    Send("hide");
    EXPECT_EQ(State(), "hiding");
    root->Update(0.25f);
    EXPECT_NEAR(Shade(400, 300), 127, 2);
    root->Update(0.25f);
    EXPECT_EQ(State(), "invisible");
    // The dialog's probe is gone from the drawing as soon as the fade-out has ended.
    EXPECT_EQ(Drawn(), (Lines{"under:draw", "before:draw"}));

    // Hidden during the fade-in: the fade-out goes on from the same opacity.
    Send("instantiate Dialog");
    root->Update(0.25f);
    Send("hide");
    // No update has passed since "hide", so a jump to full black would show here.
    EXPECT_NEAR(Shade(400, 300), 127, 2);
    // The opacity goes from 0.5 to 0.25, which lets 191 through. As the fade-out began at half, it
    // takes 0.25 seconds and not the whole 0.5.
    root->Update(0.125f);
    EXPECT_NEAR(Shade(400, 300), 191, 2);
    root->Update(0.125f);
    EXPECT_EQ(State(), "invisible");
}

TEST_F(MaskModalDialogTest, WithoutAFadeOutItClosesAtTheNextUpdate)
{
    // The cases differ in how far the fade-in had got when "hide" comes: finished, half-way, not
    // yet updated, or without length.
    struct Case {
        const char* name;
        float starting;
        float beforeHide;
    };
    const Case cases[] = {
        {"hidden while showing", 0.5f, 1.0f},
        {"hidden during the fade-in", 0.5f, 0.25f},
        {"hidden before the first update", 0.5f, 0.0f},
        {"hidden without a fade-in", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        BuildScreen(c.starting, 0.0f);
        Send("instantiate Dialog");
        // A value of 0 means that no Update is called at all, so "hide" directly follows
        // "instantiate".
        if (c.beforeHide > 0)
            root->Update(c.beforeHide);
        EXPECT_EQ(FailureOf([] { Send("hide"); }), "") << c.name;
        // Even with nothing to fade the dialog does not vanish inside the message; it waits in
        // "hiding" for an update.
        EXPECT_EQ(State(), "hiding") << c.name;
        // Nothing left to show of the layer, and no rate made of 0 / 0.
        EXPECT_EQ(FailureOf([&] { EXPECT_EQ(Shade(400, 300), 255) << c.name; }), "") << c.name;
        // The smallest step is enough to close it.
        root->Update(0.001f);
        EXPECT_EQ(State(), "invisible") << c.name;
        EXPECT_EQ(Drawn(), (Lines{"under:draw", "before:draw"})) << c.name;
    }
}

TEST_F(MaskModalDialogTest, KeepsEveryInputFromTheControlsBehindIt)
{
    BuildScreen(0.5f, 0.5f);
    EXPECT_EQ(Click(300, 300), (Lines{"under:down", "under:up pressed"}));
    EXPECT_EQ(Key(), (Lines{"before:key 65", "under:key 65"}));

    Send("instantiate Dialog");
    // Starting or showing alike: the dialog's controls get the input, the
    // black layer holds every press beside them, no key passes.
    for (float dt : {0.1f, 0.5f}) {
        // The first step leaves the dialog "starting" at 0.1 of 0.5 seconds, the second takes it
        // past the end to "showing".
        root->Update(dt);
        EXPECT_EQ(Click(120, 120), (Lines{"dialog:down", "dialog:up pressed"})) << State();
        EXPECT_EQ(Click(300, 300), Lines{}) << State();
        // The probe "before" is asked ahead of the dialog, so the layer does not keep input from
        // it.
        EXPECT_EQ(Click(10, 10), (Lines{"before:down", "before:up pressed"})) << State();
        // The key goes on from "before" to the dialog's own control and ends there.
        EXPECT_EQ(Key(), (Lines{"before:key 65", "dialog:key 65"})) << State();
    }
    Send("hide");
    // During the fade-out the dialog's controls get nothing more, and the layer still keeps the
    // click from "under".
    EXPECT_EQ(Click(120, 120), Lines{});
    EXPECT_EQ(Key(), (Lines{"before:key 65"}));
    // The full fade-out has passed, so the layer is gone and input gets through again.
    root->Update(0.5f);
    EXPECT_EQ(Click(300, 300), (Lines{"under:down", "under:up pressed"}));
}

TEST_F(MaskModalDialogTest, APressHeldByTheDialogWhenItHidesIsTakenByTheLayer)
{
    BuildScreen(0.5f, 0.5f);
    Send("instantiate Dialog");
    root->Update(0.1f);
    ProbeLog().clear();
    root->OnLeftButtonDown(120, 120);
    // Makes sure that the dialog's control really holds the press before "hide" takes the dialog
    // away.
    EXPECT_EQ(Only({":down"}), Lines{"dialog:down"});
    Send("hide");
    root->OnMouseMove(130, 130);
    ProbeLog().clear();
    root->OnLeftButtonUp(130, 130);
    // The release belongs to a press the dialog had taken, so it must reach neither the dialog's
    // control nor the one behind.
    EXPECT_EQ(Only({"dialog:up", ":up pressed"}), Lines{});
    root->Update(0.5f);
    // No press is left over: the next click reaches "under" as an ordinary press and release.
    EXPECT_EQ(Click(300, 300), (Lines{"under:down", "under:up pressed"}));
}

TEST_F(MaskModalDialogTest, ATemplateIsPreparedInSteps)
{
    BuildScreen(0.0f, 0.0f);
    Send("template Named");
    // The text runs from the blank after the closing bracket to the end, so it may hold blanks
    // itself.
    Send("defineText [who] Ann Lee");
    Send("create instance");
    // With a fade-in of 0 the first update leads straight to "showing".
    root->Update(0.1f);
    EXPECT_EQ(State(), "showing");
    EXPECT_EQ(Drawn(), (Lines{"under:draw", "Ann Lee:draw", "before:draw"}));
    // The prepared copy was the dialog's own: the template keeps its parameter.
    Send("hide");
    root->Update(0.1f);
    Send("template Named");
    // This time [who] is not defined, and an instance with an open parameter is refused.
    EXPECT_NE(FailureOf([] { Send("create instance"); }).find("not-fully-instantiated.xml"), std::string::npos);
}

TEST_F(MaskModalDialogTest, MessagesOutOfTurnAreFatal)
{
    // The messages in "before" bring the dialog into a state and must go through; only "message"
    // is expected to fail, with exactly the text in "refusal".
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string message;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"hide while invisible", {}, "hide", "Assertion failed in MaskModalDialogControl.cpp"},
        {"hide while hiding", {"instantiate Dialog", "hide"}, "hide", "Assertion failed in MaskModalDialogControl.cpp"},
        {"instantiate while up",
         {"instantiate Dialog"},
         "instantiate Dialog",
         "Assertion failed in ModalDialogCore.cpp"},
        {"create instance while up",
         {"instantiate Dialog", "template Dialog"},
         "create instance",
         "Assertion failed in ModalDialogCore.cpp"},
        {"create instance without a template", {}, "create instance", "Assertion failed in ModalDialogCore.cpp"},
        {"a second template", {"template Dialog"}, "template Named", "Assertion failed in ModalDialogCore.cpp"},
        {"an unknown template", {}, "template Nowhere", "Error: Template Nowhere not found"},
        {"defineText without a template", {}, "defineText [who] Ann", "Assertion failed in ModalDialogCore.cpp"},
        {"defineText without the blank",
         {"template Named"},
         "defineText [who]Ann",
         "Assertion failed in DefineTextMessage.cpp"},
        {"defineText without the opening bracket",
         {"template Named"},
         "defineText who] Ann",
         "Assertion failed in DefineTextMessage.cpp"},
        {"defineText with empty brackets",
         {"template Named"},
         "defineText [] Ann",
         "Assertion failed in DefineTextMessage.cpp"},
        {"defineText without the closing bracket",
         {"template Named"},
         "defineText [who Ann",
         "Assertion failed in DefineTextMessage.cpp"},
        {"a mask position without a colon",
         {},
         "set mask pos to 100 200",
         "Assertion failed in MaskModalDialogControl.cpp"},
        {"a plain decimal mask alpha", {}, "set mask alpha to 0.5", "Assertion failed in Float.cpp"},
        {"a mask alpha whose parts disagree", {}, "set mask alpha to 0.5/0x3F000000", "Assertion failed in Float.cpp"},
        {"an inverted mask without a mask",
         {},
         "set invert mask to invert",
         "Assertion failed in MaskModalDialogControl.cpp"},
        {"an inverted mask of another size",
         {"set mask to mask"},
         "set invert mask to small",
         "Assertion failed in MaskModalDialogControl.cpp"},
        {"an unknown message", {}, "open", "Error: Message open was not handled by receiver Modal"},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so that no mask, template or state is carried over.
        BuildScreen(0.5f, 0.5f);
        for (const std::string& message : c.before)
            Send(message);
        EXPECT_EQ(Refusal([&] { Send(c.message); }), c.refusal) << c.name;
        // A template left waiting is a failure of its own when the dialog
        // goes: it is used up first.
        root->Update(1.0f);
        // The result is dropped on purpose, since in many cases the dialog is not up and "hide" is
        // refused. The updates around it finish a fade-in and a fade-out, because "create
        // instance" is refused while a dialog is up.
        FailureOf([] { Send("hide"); });
        root->Update(1.0f);
        FailureOf([] { Send("create instance"); });
    }
    // The times have no default: without the element the dialog cannot be built.
    EXPECT_EQ(Refusal([&] { Build("<MaskModalDialogControl><messageReceiver name='M'/></MaskModalDialogControl>"); }),
              "Assertion failed in ModalDialogCore.cpp");
    // Zero is a legal time, as the tests without fades show; a negative one is not.
    EXPECT_EQ(Refusal([&] {
                  Build("<MaskModalDialogControl><messageReceiver name='M'/><times starting='-1' hiding='0'/>"
                        "</MaskModalDialogControl>");
              }),
              "Assertion failed in ModalDialogCore.cpp");
    // 255 is the highest opacity, so 256 is the first value out of range.
    EXPECT_EQ(Refusal([&] {
                  Build("<MaskModalDialogControl maxBlackAlpha='256'><messageReceiver name='M'/>"
                        "<times starting='0' hiding='0'/></MaskModalDialogControl>");
              }),
              "Assertion failed in ModalDialogCore.cpp");
}

TEST_F(MaskModalDialogTest, TheMaskCutsAHoleThatItsInvertCloses)
{
    BuildScreen(0.0f, 0.5f);
    Send("instantiate Dialog");
    root->Update(0.1f);
    Send("set mask to mask");
    // The inverted mask can only follow the mask, because its size is compared with the mask's.
    Send("set invert mask to invert");
    // The position is the mask's upper left corner, so the hole is found at 300 + 40 and 200 + 40.
    Send("set mask pos to 300:200");
    struct Point2 {
        int x, y, shade;
    };
    // The hole is the mask's transparent middle, 340..360 x 240..260.
    const Point2 open[] = {{350, 250, 255}, {310, 210, 0}, {100, 100, 0}, {700, 500, 0}, {350, 100, 0}};
    for (const Point2& p : open)
        EXPECT_NEAR(Shade(p.x, p.y), p.shade, 2) << p.x << "," << p.y;
    // The alpha has to be sent in the stored form of a float, as a plain decimal is refused. At
    // 0.25 the inverted mask covers three quarters of the hole, which leaves 63 of 255.
    Send("set mask alpha to " + Float::ToStoredString(0.25f));
    EXPECT_NEAR(Shade(350, 250), 63, 2);
    Send("set mask alpha to " + Float::ToStoredString(0.0f));
    EXPECT_NEAR(Shade(350, 250), 0, 2);

    // A mask reaching past the screen's corner draws only what is on it.
    Send("set mask alpha to " + Float::ToStoredString(1.0f));
    Send("set mask pos to 750:550");
    // The mask now covers 750 to 850 across and its hole begins at (790, 590). The three points
    // lie beside the mask, in the visible corner of the hole and on the mask's opaque part.
    EXPECT_NEAR(Shade(700, 500), 0, 2);
    EXPECT_NEAR(Shade(795, 595), 255, 2);
    EXPECT_NEAR(Shade(760, 560), 0, 2);

    // Without a mask the layer is one black area again.
    Send("unset mask");
    EXPECT_NEAR(Shade(350, 250), 0, 2);
}

TEST_F(MaskModalDialogTest, AControlledGlassSwallowsInputOnlyWhileOn)
{
    // A screen of its own in place of BuildScreen's: the glass is the first child and so is asked
    // before "under".
    root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>"
                         "<ControlledZGlassControl on='false'><messageReceiver name='Glass'/></ControlledZGlassControl>"
                         "<ProbeControl name='under'><area x='0' y='0' width='800' height='600'/></ProbeControl>"
                         "</children></FixedChildrenListControl></ControlContainer>");
    EXPECT_EQ(Click(300, 300), (Lines{"under:down", "under:up pressed"}));
    EXPECT_EQ(Key(), Lines{"under:key 65"});
    MessageServer::SendMessage("Glass", "turn on");
    EXPECT_EQ(Click(300, 300), Lines{});
    EXPECT_EQ(Key(), Lines{});
    // "turn on" and "turn off" must change something; repeating the present state is refused, so
    // the sender has to know it.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Glass", "turn on"); }),
              "Assertion failed in ControlledZGlassControl.cpp");
    MessageServer::SendMessage("Glass", "turn off");
    EXPECT_EQ(Click(300, 300), (Lines{"under:down", "under:up pressed"}));
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Glass", "turn off"); }),
              "Assertion failed in ControlledZGlassControl.cpp");
    // The report names the element, its receiver name and the message that it did not know.
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("Glass", "switch"); }, "ControlledZGlassControl.cpp",
                        {"<ControlledZGlassControl> element \"Glass\"", "message \"switch\""}));
}

} // namespace CZ_TEST_FILE
