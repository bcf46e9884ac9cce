#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/controls/containers/CommonControls.h"
#include "game/gui/GuiFixture.h"
#include "game/gui/factory/LoadControlTree.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// Sends its "message" to its "receiver" on every update.
class Sender : public ProbeControl {
public:
    Sender(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : ProbeControl(parent, xe), _receiver(xe->GetStringAttribute("receiver")),
          _message(xe->GetStringAttribute("message"))
    {
    }
    void Update(float) override { MessageServer::SendMessage(_receiver, _message); }

private:
    std::string _receiver;
    std::string _message;
};

// Writes down its construction and destruction.
class Lifetime : public ProbeControl {
public:
    Lifetime(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : ProbeControl(parent, xe)
    {
        ProbeLog().push_back("made " + xe->GetStringAttribute("name"));
    }
    ~Lifetime() noexcept(false) override { ProbeLog().push_back("gone"); }
};

const char* const TEMPLATES = R"(<FinalTemplateCollection><base>
    <Template templateName="ProbeTemplate"><ProbeControl name="[name]"><area x="0" y="0" width="100" height="100"/></ProbeControl></Template>
    <Template templateName="SenderTemplate"><Sender name="sender" receiver="[receiver]" message="erase top child"/></Template>
    <Template templateName="LifetimeTemplate"><Lifetime name="[name]"/></Template>
    <Template templateName="EvenPath"><path/></Template>
    <Template templateName="DialogTemplate"><FixedChildrenListControl><children>
        <InOutMovingControl time="0.4"><position x="0" y="0"/><messageReceiver name="Dialog mover"/>
            <namedPositions><position name="in" x="0" y="0"/><position name="out" x="0" y="-300"/></namedPositions>
            <path templateName="EvenPath"/>
            <children><Lifetime name="dialog"/><ProbeControl name="dialog" keys="true"><area x="0" y="0" width="100" height="100"/></ProbeControl></children>
        </InOutMovingControl>
        <ZGlassControl/>
    </children></FixedChildrenListControl></Template>
</base></FinalTemplateCollection>)";

class InstanceControlsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        RegisterProbe();
        RegisterCommonControls();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        if (!table.Has("Sender")) {
            table.Add("Sender", &MakeControl<Sender>);
            table.Add("Lifetime", &MakeControl<Lifetime>);
        }
        TempDir::Write(dir.File("Templates_English.xml"), TEMPLATES);
        LoadTestWorkbook();
    }

    // The screen: the templates file, an instance and a mutable list "Screen",
    // over the controls given.
    ObjectSmartPointer<ControlContainer> LoadScreen(const std::string& beneath = "")
    {
        TempDir::Write(dir.File("Screen.xml"), R"(<ControlContainer><FixedChildrenListControl><children>
            <XmlFileControl><file name=")" + dir.File("Templates_[locale].xml") +
                                                   R"("/></XmlFileControl>
            <TemplateInstanceControl><position x="10" y="20"/><base templateName="ProbeTemplate"/>
                <changes name="instance"/></TemplateInstanceControl>
            <MutableChildrenListControl><messageReceiver name="Screen"/></MutableChildrenListControl>)" +
                                                   beneath +
                                                   R"(</children></FixedChildrenListControl></ControlContainer>)");
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(dir.File("Screen.xml")));
        ObjectSmartPointer<ControlContainer> root(new ControlContainer(document->GetRootElement()));
        ProbeLog().clear();
        return root;
    }

    Lines Take()
    {
        Lines log = ProbeLog();
        ProbeLog().clear();
        return log;
    }

    // The presses and the releases of a press alone: every probe hears a release.
    Lines TakePresses()
    {
        Lines presses;
        for (const std::string& line : Take())
            if (line.find(":down") != std::string::npos || line.find(":up pressed") != std::string::npos)
                presses.push_back(line);
        return presses;
    }

    void Send(const std::string& message) { MessageServer::SendMessage("Screen", message); }
};

TEST_F(InstanceControlsTest, ScreensLoadThroughFilesTemplatesAndMessages)
{
    ObjectSmartPointer<ControlContainer> root = LoadScreen();
    EXPECT_TRUE(TemplateLib::IsTemplateRegistered("ProbeTemplate"));
    Send("template ProbeTemplate");
    Send("defineText [name] bottom");
    Send("create top instance");
    Send("template ProbeTemplate");
    Send("defineText [name] top");
    Send("create top instance");
    root->Draw();
    // The instance is drawn under the list, whose top child is drawn last.
    EXPECT_EQ(Take(), (Lines{"bottom:draw", "top:draw", "instance:draw"}));
    // The instance stands at (10, 20): (5, 5) is only over the list's children.
    root->OnLeftButtonDown(5, 5);
    EXPECT_EQ(Take(), Lines{"top:down"});
    root->OnLeftButtonUp(5, 5);
    Take();
    // The instance covers the list's top child there, which stops hovering.
    root->OnLeftButtonDown(15, 25);
    EXPECT_EQ(Take(), (Lines{"instance:down", "top:leave"}));
    root->OnLeftButtonUp(15, 25);
    Send("clear children list");
    Take();
    root->Draw();
    EXPECT_EQ(Take(), Lines{"instance:draw"});
    root = ObjectSmartPointer<ControlContainer>();
    EXPECT_FALSE(TemplateLib::IsTemplateRegistered("ProbeTemplate"));
}

// A dialog in front of a menu, both over (5, 5); the dialog's first click
// either closes it (the list's top child erased, as a dialog's OK does) or
// leaves it. The second click of the double click, at the same point, must
// reach only the control that took the first: once that is gone, nothing.
TEST_F(InstanceControlsTest, TheSecondClickOfADoubleClickGoesNowhereOnceItsFirstClicksControlWent)
{
    struct Case {
        const char* name;
        bool closes;
        Lines second;
    } cases[] = {
        {"a dialog that closes on its click", true, Lines{}},
        {"a dialog that stays", false, Lines{"dialog:down", "dialog:up pressed"}},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<ControlContainer> root = LoadScreen();
        for (const char* name : {"menu", "dialog"}) {
            Send("template ProbeTemplate");
            Send(std::string("defineText [name] ") + name);
            Send("create top instance");
        }
        root->OnLeftButtonDown(5, 5);
        root->OnLeftButtonUp(5, 5);
        EXPECT_EQ(TakePresses(), (Lines{"dialog:down", "dialog:up pressed"})) << c.name;
        if (c.closes)
            Send("erase top child");
        root->OnLeftButtonDoubleClick(5, 5);
        root->OnLeftButtonUp(5, 5);
        Lines second = TakePresses();
        EXPECT_EQ(second, c.second) << c.name;
        // The next click, a click of its own, reaches what is there.
        root->OnLeftButtonDown(5, 5);
        root->OnLeftButtonUp(5, 5);
        EXPECT_EQ(TakePresses(), (Lines{std::string(c.closes ? "menu" : "dialog") + ":down",
                                        std::string(c.closes ? "menu" : "dialog") + ":up pressed"}))
            << c.name;
        Send("clear children list");
    }
}

// A menu under the list of dialogs.
const char* const MENU = R"(<ProbeControl name="menu"><area x="0" y="0" width="100" height="100"/></ProbeControl>)";

// A dialog over a menu, both over (5, 5), closes as the game's dialogs do:
// its panel is sent out and its list told to close it. Until nothing in it
// moves any more it stays, and every press, hover and key that reaches it is
// taken there: the clicks of a person's triple click on its OK, aimed at the
// dialog, reach neither the menu under it nor the dialog's own controls. Then
// it goes, and a click of its own reaches the menu.
TEST_F(InstanceControlsTest, AClosingDialogTakesEveryPressUntilItHasGone)
{
    struct Case {
        const char* name;
        bool sentOut;
        // Seconds between the clicks while it closes, and how many.
        float pace;
        int clicks;
    } cases[] = {
        {"its panel sliding out, clicked at a quick pace", true, 0.08f, 4},
        {"its panel sliding out, clicked at an unhurried pace", true, 0.15f, 2},
        {"nothing in it moving", false, 0, 0},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<ControlContainer> root = LoadScreen(MENU);
        Send("template DialogTemplate");
        Send("create top instance");
        auto click = [&root] {
            root->OnLeftButtonDown(5, 5);
            root->OnLeftButtonUp(5, 5);
        };
        click();
        EXPECT_EQ(TakePresses(), (Lines{"dialog:down", "dialog:up pressed"})) << c.name;
        if (c.sentOut)
            MessageServer::SendMessage("Dialog mover", "move to out");
        Send("close children list");
        for (int n = 0; n < c.clicks; ++n) {
            root->Update(c.pace);
            click();
            root->OnMouseMove(6, 6);
            root->OnInputMessage(Message("KeyPress", "-13"));
            // The presses, keys and goings the menu and the dialog heard (the
            // probe over the list hears every release and key).
            Lines seen;
            for (const std::string& line : Take())
                if (line.rfind("instance:", 0) != 0 &&
                    (line.find(":down") != std::string::npos || line.find(":up pressed") != std::string::npos ||
                     line.find(":key") != std::string::npos || line == "gone"))
                    seen.push_back(line);
            EXPECT_EQ(seen, Lines{}) << c.name << ", click " << n + 1;
        }
        // The panel arrives, and the dialog goes with the update that finds it there.
        root->Update(0.5f);
        const Lines last = Take();
        EXPECT_EQ(std::count(last.begin(), last.end(), "gone"), 1) << c.name;
        click();
        EXPECT_EQ(TakePresses(), (Lines{"menu:down", "menu:up pressed"})) << c.name;
    }
}

// A press held on a dialog when it starts closing is let go with the dialog:
// its release presses nothing, under it or in it, and the next click reaches
// what is there.
TEST_F(InstanceControlsTest, APressHeldOnAClosingDialogIsReleasedWithIt)
{
    ObjectSmartPointer<ControlContainer> root = LoadScreen(MENU);
    Send("template DialogTemplate");
    Send("create top instance");
    root->OnLeftButtonDown(5, 5);
    EXPECT_EQ(TakePresses(), Lines{"dialog:down"});
    MessageServer::SendMessage("Dialog mover", "move to out");
    Send("close children list");
    root->Update(0.5f);
    root->OnLeftButtonUp(5, 5);
    EXPECT_EQ(TakePresses(), Lines{});
    // Pressed over the closing dialog, released once it has gone.
    Send("template DialogTemplate");
    Send("create top instance");
    MessageServer::SendMessage("Dialog mover", "move to out");
    Send("close children list");
    root->Update(0.1f);
    root->OnLeftButtonDown(5, 5);
    root->Update(0.5f);
    root->OnMouseMove(5, 5);
    root->OnLeftButtonUp(5, 5);
    EXPECT_EQ(TakePresses(), Lines{});
    root->OnLeftButtonDown(5, 5);
    root->OnLeftButtonUp(5, 5);
    EXPECT_EQ(TakePresses(), (Lines{"menu:down", "menu:up pressed"}));
}

TEST_F(InstanceControlsTest, MutableListChecksItsMessages)
{
    ObjectSmartPointer<ControlContainer> root = LoadScreen();
    struct Case {
        Lines messages;
        const char* failure;
    } cases[] = {
        {{"template ProbeTemplate", "defineText [name] a", "create top instance", "create top instance"},
         "Assertion failed in MutableChildrenListControl.cpp"},
        {{"clear children list", "template ProbeTemplate", "defineText [name] a", "create instance before 1"},
         "Assertion failed in MutableChildrenListControl.cpp"},
        {{"clear children list", "erase top child"}, "Assertion failed in MutableChildrenListControl.cpp"},
        {{"erase child at 0"}, "Assertion failed in MutableChildrenListControl.cpp"},
        {{"template ProbeTemplate", "defineText name] a"}, "Assertion failed in DefineTextMessage.cpp"},
        {{"create top instance"}, "Assertion failed in MutableChildrenListControl.cpp"},
    };
    for (const Case& c : cases) {
        std::string failure = Refusal([&] {
            for (const std::string& message : c.messages)
                Send(message);
        });
        EXPECT_EQ(failure, c.failure) << c.messages.back();
        // The next case starts from an empty list with nothing prepared.
        Refusal([&] { Send("defineText [name] x"); });
        Refusal([&] { Send("create bottom instance"); });
        Send("clear children list");
    }
}

TEST_F(InstanceControlsTest, RemovalDuringAPassIsRefusedButPostedWorks)
{
    ObjectSmartPointer<ControlContainer> root = LoadScreen();
    Send("template SenderTemplate");
    Send("defineText [receiver] Screen");
    Send("create top instance");
    EXPECT_EQ(Refusal([&] { root->Update(0.1f); }), "Assertion failed in MutableChildrenListControl.cpp");
    Send("clear children list");
    Send("template SenderTemplate");
    Send("defineText [receiver] post:Screen");
    Send("create top instance");
    root->Update(0.1f);
    Take();
    root->Draw();
    EXPECT_EQ(Take(), Lines{"instance:draw"});
}

TEST_F(InstanceControlsTest, ReplacingDestroysTheOldChildFirst)
{
    ObjectSmartPointer<ControlContainer> root = LoadScreen();
    for (const char* name : {"a", "b", "c"}) {
        Send("template LifetimeTemplate");
        Send(std::string("defineText [name] ") + name);
        Send("create top instance");
    }
    Take();
    Send("template LifetimeTemplate");
    Send("defineText [name] new");
    Send("create instance replacing 1");
    EXPECT_EQ(Take(), (Lines{"gone", "made new"}));
    root->Draw();
    EXPECT_EQ(Take(), (Lines{"a:draw", "new:draw", "c:draw", "instance:draw"}));
    Send("erase child at 0");
    Send("erase bottom child");
    Send("template LifetimeTemplate");
    Send("defineText [name] first");
    Send("create instance before 0");
    Take();
    root->Draw();
    EXPECT_EQ(Take(), (Lines{"first:draw", "c:draw", "instance:draw"}));
}

TEST_F(InstanceControlsTest, MissingTemplatesAreReportedByName)
{
    EXPECT_EQ(Refusal([&] {
                  CreateControl(ObjectWeakPointer<Control>(),
                                ParseElement("<TemplateInstanceControl><base templateName=\"Nowhere\"/><changes/>"
                                             "</TemplateInstanceControl>"));
              }),
              "Error: Template Nowhere not found");
}

} // namespace

namespace {

// Loads another tree from its update, then goes on using itself.
class TreeLoader : public ProbeControl {
public:
    TreeLoader(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : ProbeControl(parent, xe), _file(xe->GetStringAttribute("file"))
    {
    }
    void Update(float) override
    {
        LoadControlTree(_file);
        ProbeLog().push_back("still here after loading " + _file);
    }

private:
    std::string _file;
};

TEST_F(InstanceControlsTest, AHandlerThatLoadsANewTreeKeepsItsOldOneUntilItReturns)
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    if (!table.Has("TreeLoader"))
        table.Add("TreeLoader", &MakeControl<TreeLoader>);
    std::string next = dir.File("Next.xml");
    TempDir::Write(next, "<ControlContainer><ProbeControl name=\"next\"/></ControlContainer>");
    TempDir::Write(dir.File("First.xml"), "<ControlContainer><FixedChildrenListControl><children><TreeLoader file=\"" +
                                              next +
                                              "\"/><Lifetime name=\"old\"/></children>"
                                              "</FixedChildrenListControl></ControlContainer>");
    LoadControlTree(dir.File("First.xml"));
    Take();
    // Only the global link holds the old tree while its entry runs.
    ControlContainer* first = ControlContainer::GetCurrent().operator->();
    first->Update(0.5f);
    EXPECT_EQ(Take(), (Lines{"still here after loading " + next, "old:update 0.500000", "gone"}));
    ControlContainer::GetCurrent()->Draw();
    EXPECT_EQ(Take(), Lines{"next:draw"});
    ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer>());

    TempDir::Write(dir.File("Plain.xml"), "<FixedChildrenListControl/>");
    EXPECT_EQ(Refusal([&] { LoadControlTree(dir.File("Plain.xml")); }), "Assertion failed in LoadControlTree.cpp");
}

} // namespace

} // namespace CZ_TEST_FILE
