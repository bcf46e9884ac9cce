/*
 * These tests cover controls that decide whether, and in which colour, their children are drawn,
 * and a button that can be disabled by message. Markup is built into a control, a stored variable
 * or a sent message changes its condition, and the outcome is compared with a table of steps. For
 * the switching controls the outcome is the number of calls that reach a CallProbe child. The
 * probes add to one shared counter, so a test has to take the counts after each step or they run
 * into the next. Tints and button pictures are judged by a drawn pixel instead.
 */
#include "game/widgets/GameWidgetFixture.h"
#include "game/widgets/SilentSample.h"

#include "game/app/messages/MessageServer.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/widgets/switched/ColorControl.h"
#include "game/widgets/switched/ControllableButtonControl.h"
#include "game/widgets/GameControlFactory.h"
#include "game/widgets/switched/IfControl.h"
#include "game/widgets/switched/MessageDrawControl.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

constexpr int TOLERANCE = 3;

// What reached the probes since the last reset.
struct Calls {
    // The tests fill this by position, as in Calls{s.draws, 1, 1, 1, 1}, so reordering the int
    // fields would compile and compare the wrong counts.
    int draws = 0;
    int updates = 0;
    int downs = 0;
    int ups = 0;
    int moves = 0;
    bool operator==(const Calls& o) const
    {
        return draws == o.draws && updates == o.updates && downs == o.downs && ups == o.ups && moves == o.moves;
    }
};

// Shared by all probes, because they are created from markup and a test holds no pointer to them.
// SetUp and Take() set it back to zero.
Calls calls;

// Lets a failed EXPECT_EQ print the counts by name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Calls& c)
{
    return out << "{draws " << c.draws << ", updates " << c.updates << ", downs " << c.downs << ", ups " << c.ups
               << ", moves " << c.moves << "}";
}

// A child that counts every call it is given.
class CallProbe : public Control {
public:
    using Control::Control;
    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override { ++calls.downs; }
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override { ++calls.ups; }
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override { ++calls.moves; }
    void Draw() override { ++calls.draws; }
    void Update(float) override { ++calls.updates; }
};

// One of each call, as a frame with some input gives it.
void Exercise(ObjectSmartPointer<Control>& control)
{
    // With a single probe, a control that passes everything on leaves exactly {1, 1, 1, 1, 1} in
    // the counter.
    control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(1, 1, false)));
    control->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
    control->OnMouseUp(ObjectSmartPointer<MouseUpEvent>(new MouseUpEvent(false)));
    control->Update(0.1f);
    control->Draw();
}

// The extra markup goes before the children, beside them and not among them: Probed("IfControl",
// "variable='global:dev'") gives an IfControl element whose one child is a CallProbe.
std::string Probed(const std::string& name, const std::string& attributes, const std::string& more = "")
{
    return "<" + name + " " + attributes + ">" + more + "<children><CallProbe/></children></" + name + ">";
}

} // namespace

class SwitchedControlsTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterGameControls();
        // The table can still hold the probe from an earlier test in the same run, so it is added
        // only when missing.
        ControlCreatorTable& own = GetControlTable(ControlFactoryLink::OWN);
        if (!own.Has("CallProbe"))
            own.Add("CallProbe", &MakeControl<CallProbe>);
        // A name left defined by an earlier test would keep its old value, and a control's default
        // would then not be applied. Undefining is done only for names that exist.
        for (const char* name : {"dev", "switch test"})
            if (PermanentStorage::IsGlobalNameDefined(name))
                PermanentStorage::UndefGlobalName(name);
        if (PermanentStorage::IsLocalNameDefined("switch test"))
            PermanentStorage::UndefLocalName("switch test");
        calls = Calls();
    }

    // Reads and clears in one go, so a second call straight afterwards returns all zeros. Call it
    // once per step and keep the result if more than one field is needed.
    Calls Take()
    {
        Calls taken = calls;
        calls = Calls();
        return taken;
    }

    // The colour at the middle of a picture drawn at (100, 100).
    std::uint32_t Middle(ObjectSmartPointer<Control>& control)
    {
        return DrawFrame([&] { control->Draw(); }).Scene(105, 105);
    }
};

TEST_F(SwitchedControlsTest, TheGameLinkBuildsEachSwitchedControlByItsExactName)
{
    struct Case {
        const char* xml;
        // IsKindOf needs its type at compile time, so each row brings its own check. The lambdas
        // capture nothing and therefore convert to plain function pointers.
        bool (*is)(ObjectSmartPointer<Control>&);
    };
    const Case cases[] = {
        {"<IfControl variable='global:dev'><children/></IfControl>",
         [](ObjectSmartPointer<Control>& c) { return c.IsKindOf<IfControl>(); }},
        {"<MessageDrawControl><messageReceiver name='null'/><children/></MessageDrawControl>",
         [](ObjectSmartPointer<Control>& c) { return c.IsKindOf<MessageDrawControl>(); }},
        {"<ColorControl color='#FFFFFF'><children/></ColorControl>",
         [](ObjectSmartPointer<Control>& c) { return c.IsKindOf<ColorControl>(); }},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<XmlElement> xml = ParseElement(c.xml);
        ObjectSmartPointer<Control> control = GameControlFactory(ObjectWeakPointer<Control>(), xml);
        // The null check comes first so that the type check never runs on an empty pointer.
        EXPECT_TRUE(control != NULL && c.is(control)) << c.xml;
    }
    // Element names are matched with their case, and an unknown name gives a null control rather
    // than a failure.
    for (const char* miss : {"ifcontrol", "IFCONTROL", "Ifcontrol"}) {
        ObjectSmartPointer<XmlElement> xml(new XmlElement(miss));
        EXPECT_TRUE(GameControlFactory(ObjectWeakPointer<Control>(), xml) == NULL) << miss;
    }
}

TEST_F(SwitchedControlsTest, AnIfControlPassesEverythingOnOnlyWhileItsVariableIsTrue)
{
    ObjectSmartPointer<Control> control = Build(Probed("IfControl", "variable='global:dev' default='false'"));
    // The undefined name takes the default, and keeps it.
    ASSERT_TRUE(PermanentStorage::IsGlobalNameDefined("dev"));
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("dev"));
    struct Step {
        const char* set; // the value stored before the frame, or nothing
        bool passes;
    };
    // One control lives through all the steps, so a change of the variable has to take effect
    // without a rebuild. The steps that store nothing check that the last value holds: the first
    // still has the default false, the third still has true from the second.
    const Step steps[] = {
        {nullptr, false}, {"true", true}, {nullptr, true}, {"false", false}, {"true", true},
    };
    for (const Step& s : steps) {
        // The null test is needed before the comparison, since a std::string must not be made from
        // a null pointer.
        if (s.set != nullptr)
            PermanentStorage::SetGlobalBool("dev", std::string(s.set) == "true");
        Exercise(control);
        Calls expected;
        // Otherwise expected stays all zeros: while the variable is false not even mouse events or
        // updates may reach the child.
        if (s.passes)
            expected = Calls{1, 1, 1, 1, 1};
        EXPECT_EQ(Take(), expected) << "step " << (&s - steps);
    }
}

TEST_F(SwitchedControlsTest, AnIfControlBindsAGlobalOrAPlayersVariableWithItsDefault)
{
    struct Case {
        const char* attributes;
        bool global;
        bool passes;
    };
    const Case cases[] = {
        {"variable='global:switch test' default='true'", true, true},
        {"variable='local:switch test' default='true'", false, true},
        {"variable='local:switch test'", false, false},
        {"variable='global:switch test'", true, false},
    };
    for (const Case& c : cases) {
        // Both scopes first get the opposite of the expected value, then only the scope under test
        // is undefined. In the first row both become false and the global one is removed, so its
        // default gives true, while a control bound to the local name by mistake would read false.
        // Setting the name first also makes sure there is something to undefine.
        PermanentStorage::SetGlobalBool("switch test", !c.passes);
        PermanentStorage::SetLocalBool("switch test", !c.passes);
        (c.global ? PermanentStorage::UndefGlobalName : PermanentStorage::UndefLocalName)("switch test");
        ObjectSmartPointer<Control> control = Build(Probed("IfControl", c.attributes));
        // Read back before any call is made, which shows that building the control already stores
        // the default, or false where none is given.
        bool stored =
            c.global ? PermanentStorage::GetGlobalBool("switch test") : PermanentStorage::GetLocalBool("switch test");
        EXPECT_EQ(stored, c.passes) << c.attributes;
        Exercise(control);
        // One kind of call is enough here, as the test above compares all five.
        EXPECT_EQ(Take().updates, c.passes ? 1 : 0) << c.attributes;
    }
    // A variable needs the exact prefix, with its case and its colon. The refusal has to quote the
    // name as it was written.
    for (const char* name : {"dev", "Global:dev", "global", ""})
        EXPECT_TRUE(Refuses([&] { Build(Probed("IfControl", std::string("variable='") + name + "'")); },
                            "SwitchedControls.cpp", {std::string("variable \"") + name + "\""}))
            << name;
}

TEST_F(SwitchedControlsTest, AHiddenMessageDrawControlStillTakesInputAndDrawsOnRequest)
{
    ObjectSmartPointer<Control> control =
        Build(Probed("MessageDrawControl", "", "<messageReceiver name='switch drawer'/>"));
    auto drawer = As<MessageDrawControl>(control);
    struct Step {
        const char* message; // sent before the frame, or nothing
        bool visible;
        int draws; // in the message and the frame together
    };
    // The draws add up from two sources. While hidden, "draw" gives 1 from the message and 0 from
    // the frame; while visible it gives 1 + 1 = 2. The request does not change visibility, so the
    // "hide" after it still expects 0 and the "show" after it expects 1.
    const Step steps[] = {
        {nullptr, true, 1}, {"hide", false, 0}, {"draw", false, 1}, {"hide", false, 0},
        {"show", true, 1},  {"draw", true, 2},  {"show", true, 1},
    };
    for (const Step& s : steps) {
        if (s.message != nullptr)
            MessageServer::SendMessage("switch drawer", s.message);
        Exercise(control);
        EXPECT_EQ(drawer->IsVisible(), s.visible) << "step " << (&s - steps);
        // Mouse and update counts stay at 1 in hidden steps too, which is the difference from
        // IfControl.
        EXPECT_EQ(Take(), (Calls{s.draws, 1, 1, 1, 1})) << "step " << (&s - steps);
    }
    // Messages are matched with their case, and the refusal names both the receiver and the
    // message.
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("switch drawer", "Hide"); }, "SwitchedControls.cpp",
                        {"<MessageDrawControl> element \"switch drawer\"", "message \"Hide\""}));
}

TEST_F(SwitchedControlsTest, AColorControlTintsAndFadesItsChildren)
{
    struct Case {
        const char* color;
        std::uint32_t seen; // white drawn over black
    };
    // The last two digits are the opacity: 0x80 of 255 leaves red over black at about 0x80.
    // Without them the colour is opaque, and with 00 nothing of the child shows.
    const Case cases[] = {
        {"#FF000080", 0x800000u},
        {"#FF0000", RED},
        {"#00FF00FF", 0x00FF00u},
        {"#FFFFFF00", BLACK},
    };
    for (const Case& c : cases) {
        // The child is white so that the tint itself is what reaches the screen.
        ObjectSmartPointer<Control> control =
            Build(std::string("<ColorControl color='") + c.color +
                  "'><children><StaticTextureControl><position x='100' y='100'/><texture textureId='white'/>"
                  "</StaticTextureControl></children></ColorControl>");
        std::uint32_t seen = Middle(control);
        EXPECT_TRUE(Near(seen, c.seen, TOLERANCE)) << c.color << " " << std::hex << seen;
        // The colour is the children's only: the next drawing is white again.
        ObjectSmartPointer<Control> plain = Build(
            "<StaticTextureControl><position x='100' y='100'/><texture textureId='white'/></StaticTextureControl>");
        // Both are drawn in one frame at the same place, the plain one last. A tint still in force
        // would colour it, or with "#FFFFFF00" make it vanish.
        EXPECT_TRUE(Near(DrawFrame([&] {
                             control->Draw();
                             plain->Draw();
                         }).Scene(105, 105),
                         WHITE, TOLERANCE))
            << c.color;
    }
    // The colour has no default, so leaving it out is refused; the wording is left open.
    EXPECT_NE(Refusal([] { Build("<ColorControl><children/></ColorControl>"); }), "");
}

TEST_F(SwitchedControlsTest, AControllableButtonMovesOnlyBetweenNormalAndDisabled)
{
    // The disabled picture's event hides a watcher, so that a second entry
    // into the disabled state would show as a hidden watcher.
    ObjectSmartPointer<Control> watcher =
        Build("<MessageDrawControl><messageReceiver name='button watcher'/><children/></MessageDrawControl>");
    auto watch = As<MessageDrawControl>(watcher);
    // Hover and press sound; nothing is heard.
    AddSilentSample("switch click", folder.File("none.ogg"));
    // The button listens as 'switch button' and sends to 'button watcher'. Each state has its own
    // picture colour, so GetState() and the drawn pixel can be checked against each other.
    ObjectSmartPointer<Control> control =
        Build("<ControllableButtonControl><position x='100' y='100'/>"
              "<textures normalId='red' activeId='blue' pressedId='white' disabledId='grey'/>"
              "<sounds activeId='switch click' pressedId='switch click'/>"
              "<events receiver='button watcher' onActive='show' onPressed='show' onNormal='show' onDisabled='hide'/>"
              "<message value='show' receiver='button watcher'/>"
              "<messageReceiver name='switch button'/></ControllableButtonControl>");
    auto button = As<ControllableButtonControl>(control);
    using State = ControllableButtonControl::State;
    enum Action { SEND, MOVE_IN, PRESS, SHOW_WATCHER };
    struct Step {
        Action action;
        const char* message;
        State state;
        std::uint32_t drawn;
        bool watcherVisible;
    };
    // The test shows the watcher by hand between the two Disable messages; it stays visible after
    // the second, so the state was not entered again. Enable leads to NORMAL only from DISABLED:
    // sent to an ACTIVE or PRESSED button it changes nothing.
    const Step steps[] = {
        {SEND, "Enable", State::NORMAL, RED, true},           {SEND, "Disable", State::DISABLED, GREY, false},
        {SHOW_WATCHER, nullptr, State::DISABLED, GREY, true}, {SEND, "Disable", State::DISABLED, GREY, true},
        {SEND, "Enable", State::NORMAL, RED, true},           {MOVE_IN, nullptr, State::ACTIVE, BLUE, true},
        {SEND, "Enable", State::ACTIVE, BLUE, true},          {PRESS, nullptr, State::PRESSED, WHITE, true},
        {SEND, "Enable", State::PRESSED, WHITE, true},
    };
    for (const Step& s : steps) {
        switch (s.action) {
        case SEND: MessageServer::SendMessage("switch button", s.message); break;
        case MOVE_IN:
            control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(105, 105, false)));
            break;
        // The event is given no position, so this step has to follow MOVE_IN, which put the
        // pointer on the button at (105, 105).
        case PRESS: control->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false))); break;
        case SHOW_WATCHER: MessageServer::SendMessage("button watcher", "show"); break;
        }
        control->Update(1.0f);
        EXPECT_EQ(button->GetState(), s.state) << "step " << (&s - steps);
        EXPECT_TRUE(Near(Middle(control), s.drawn, TOLERANCE)) << "step " << (&s - steps);
        EXPECT_EQ(watch->IsVisible(), s.watcherVisible) << "step " << (&s - steps);
    }
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("switch button", "enable"); }, "SwitchedControls.cpp",
                        {"<ControllableButtonControl> element \"switch button\"", "message \"enable\""}));

    // A button without a disabled picture can be built; it fails when told to use that state. The
    // local pointer keeps the button alive while the message is sent.
    ObjectSmartPointer<Control> plain =
        Build("<ControllableButtonControl><textures normalId='red' activeId='blue' pressedId='white'/>"
              "<message value='show' receiver='button watcher'/>"
              "<messageReceiver name='plain button'/></ControllableButtonControl>");
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("plain button", "Disable"); }),
              "Assertion failed in ButtonControl.cpp");
}

} // namespace CZ_TEST_FILE
