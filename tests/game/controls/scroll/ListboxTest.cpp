#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/controls/scroll/ListboxControl.h"
#include "game/gui/ButtonPicture.h"
#include "game/gui/tree/ControlContainer.h"
#include "../ControlsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// A probe that writes down where it is drawn: "row <screen y> <name>".
class RowProbe : public ProbeControl {
public:
    RowProbe(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : ProbeControl(parent, xe), _name(xe->GetStringAttribute("name"))
    {
    }
    void Draw() override { ProbeLog().push_back("row " + std::to_string(GetScreenPos().y) + " " + _name); }

private:
    std::string _name;
};

const int LIST_Y = 300;
const int ITEM_HEIGHT = 20;
const int VISIBLE_ROWS = 5;

// The players screen's list: five visible rows 20 units apart. Each item is a
// button over its row, with a probe named after its value (active ones with a
// "*"); the scroll panel holds a probe that shows the amount and difference.
const char* const LISTBOX = "<ListboxControl><position x=\"0\" y=\"300\"/>"
                            "<messageReceiver name=\"Players listbox\"/>"
                            "<templates activeItemTemplate=\"ActiveItem\" normalItemTemplate=\"NormalItem\" "
                            "scrollTemplate=\"ListScroll\"/>"
                            "<dimensions itemDistance=\"-20\" minActiveIndex=\"0\" maxActiveIndex=\"4\"/>"
                            "<doubleClickMessage value=\"Players listbox double click\" receiver=\"Screen\"/>"
                            "</ListboxControl>";

// The panel's buttons beside the rows, the min button at the top.
const int SCROLL_BUTTON_X = 300;
const int SCROLL_BUTTON_SIDE = 20;
const int MIN_BUTTON_Y = 0;
const int MAX_BUTTON_Y = -40;

std::string ScrollButton(const std::string& kind, int y)
{
    const std::string lower = kind == "Min" ? "min" : "max";
    return "<" + kind + "ScrollButtonControl><position x=\"" + std::to_string(SCROLL_BUTTON_X) + "\" y=\"" +
           std::to_string(y) + "\"/><messageReceiver name=\"[vScrollName] " + lower +
           " button\"/><textures normalId=\"list scroll\" activeId=\"list scroll\" pressedId=\"list scroll\" "
           "disabledId=\"list scroll\"/><sounds activeId=\"null\" pressedId=\"null\"/></" +
           kind + "ScrollButtonControl>";
}

std::string Item(const std::string& mark)
{
    return "<FixedChildrenListControl><position x=\"0\" y=\"[y]\"/><children>"
           "<RowProbe name=\"" +
           mark +
           "[value]\"/><MessageButtonControl><textures normalId=\"list item\" activeId=\"list item\" "
           "pressedId=\"list item\"/><message value=\"click on [value]\" receiver=\"[listboxId]\"/>"
           "<sounds activeId=\"null\" "
           "pressedId=\"null\"/></MessageButtonControl></children></FixedChildrenListControl>";
}

class ListboxTest : public ControlsTest {
protected:
    ~ListboxTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        // A missing template is looked for among the strings before it is reported.
        PermanentStorage::SetGlobalString("temp:locale", "English");
        LoadTestWorkbook();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        if (!table.Has("RowProbe"))
            table.Add("RowProbe", &MakeControl<RowProbe>);
        ButtonPicture::Register("list item", 200, ITEM_HEIGHT);
        ButtonPicture::Register("list scroll", SCROLL_BUTTON_SIDE, SCROLL_BUTTON_SIDE);
        AddTemplate("ListScroll",
                    "<FixedChildrenListControl><children>" + ScrollButton("Min", MIN_BUTTON_Y) +
                        ScrollButton("Max", MAX_BUTTON_Y) +
                        "<VScrollPanelControl speed=\"1000\" storageMode=\"object\"><position x=\"0\" "
                        "y=\"[scrollY]\"/><messageReceiver name=\"[vScrollName]\"/>"
                        "<checkpoints base=\"0\" difference=\"[difference]\" amount=\"[amount]\"/><children>"
                        "<RowProbe name=\"scroll [amount]x[difference]\"/>"
                        "<MutableChildrenListControl><messageReceiver name=\"[mutableListName]\"/>"
                        "</MutableChildrenListControl></children></VScrollPanelControl></children>"
                        "</FixedChildrenListControl>");
        AddTemplate("NormalItem", Item(""));
        AddTemplate("ActiveItem", Item("*"));
    }

    void TearDown() override
    {
        root = ObjectSmartPointer<ControlContainer>();
        ControlsTest::TearDown();
    }

    void MakeList(const std::string& xml = LISTBOX)
    {
        root = MakeContainer("<ControlContainer>" + std::string(xml) + "</ControlContainer>");
    }

    void Send(const std::string& message) { MessageServer::SendMessage("Players listbox", message); }

    void Fill(int count)
    {
        Send("clear");
        for (int i = 0; i < count; ++i)
            Send("add normal v" + std::to_string(i));
    }

    void Press(int key) { root->OnInputMessage(Message("KeyPress", std::to_string(-key))); }

    // The screen y of the item in the row, below the list's top.
    static int RowY(int row) { return LIST_Y - row * ITEM_HEIGHT; }

    // Presses and releases the value's button, the second time as a double
    // click when asked.
    void Click(const std::string& value, bool isDouble = false)
    {
        int y = ItemY(value) + ITEM_HEIGHT / 2;
        root->OnLeftButtonDown(10, y);
        root->OnLeftButtonUp(10, y);
        if (!isDouble)
            return;
        root->OnLeftButtonDoubleClick(10, ItemY(value) + ITEM_HEIGHT / 2);
        root->OnLeftButtonUp(10, y);
    }

    void Settle()
    {
        for (int i = 0; i < 50; ++i)
            root->Update(0.01f);
    }

    // "Y=<scroll y> amount=<checkpoints>: " and the items of the visible rows
    // from the top, the active one with a "*".
    std::string Shown()
    {
        Draw();
        std::string shown =
            "Y=" + MessageServer::SendMessageReply("Players listbox vScroll", "get Y") + " amount=" + _amount + ":";
        for (int row = 0; row < VISIBLE_ROWS; ++row)
            for (const auto& item : _itemY)
                if (item.second == RowY(row))
                    shown += " " + item.first;
        return shown;
    }

    int ItemY(const std::string& value)
    {
        Draw();
        auto i = _itemY.find(value);
        if (i == _itemY.end())
            i = _itemY.find("*" + value);
        EXPECT_NE(i, _itemY.end()) << value;
        return i == _itemY.end() ? 0 : i->second;
    }

    ObjectSmartPointer<ControlContainer> root;
    Lines heard;

private:
    void Draw()
    {
        ProbeLog().clear();
        root->Draw();
        _itemY.clear();
        for (const std::string& line : ProbeLog()) {
            if (line.compare(0, 4, "row ") != 0)
                continue;
            std::string::size_type blank = line.find(' ', 4);
            int y = std::atoi(line.substr(4, blank - 4).c_str());
            std::string name = line.substr(blank + 1);
            if (name.compare(0, 7, "scroll ") == 0)
                _amount = name.substr(7, name.find('x') - 7);
            else
                _itemY[name] = y;
        }
    }

    std::map<std::string, int> _itemY;
    std::string _amount;
};

// Ten values v0 .. v9, driven as the players screen and the user drive them.
TEST_F(ListboxTest, MessagesKeysAndClicksMoveTheActiveRow)
{
    RecordingReceiver screen("Screen", heard);
    MakeList();
    Fill(10);
    const std::map<std::string, int> keys = {{"Home", 36}, {"End", 35},    {"Up", 38},
                                             {"Down", 40}, {"PageUp", 33}, {"PageDown", 34}};
    struct Step {
        std::string action;
        std::string shown;
    } steps[] = {
        // The active row sits mid-window, or as far up or down as the ends allow.
        {"set active v0", "Y=0 amount=6: *v0 v1 v2 v3 v4"},
        {"set active v4", "Y=40 amount=6: v2 v3 *v4 v5 v6"},
        {"set active v9", "Y=100 amount=6: v5 v6 v7 v8 *v9"},
        {"set active v8", "Y=100 amount=6: v5 v6 v7 *v8 v9"},
        {"Home", "Y=0 amount=6: *v0 v1 v2 v3 v4"},
        {"Down", "Y=0 amount=6: v0 *v1 v2 v3 v4"},
        {"End", "Y=100 amount=6: v5 v6 v7 v8 *v9"},
        {"Up", "Y=100 amount=6: v5 v6 v7 *v8 v9"},
        {"Down", "Y=100 amount=6: v5 v6 v7 v8 *v9"},
        {"Down", "Y=100 amount=6: v5 v6 v7 v8 *v9"}, // the last stays
        // Back by 2, centred, back by 2 more; forward the other way round.
        {"PageUp", "Y=100 amount=6: *v5 v6 v7 v8 v9"},
        {"PageUp", "Y=20 amount=6: *v1 v2 v3 v4 v5"},
        {"PageDown", "Y=20 amount=6: v1 v2 v3 v4 *v5"},
        {"PageDown", "Y=100 amount=6: v5 v6 v7 v8 *v9"},
        // An arrow past the window's edge scrolls one row.
        {"set active v4", "Y=40 amount=6: v2 v3 *v4 v5 v6"},
        {"Up", "Y=40 amount=6: v2 *v3 v4 v5 v6"},
        {"Up", "Y=40 amount=6: *v2 v3 v4 v5 v6"},
        {"Up", "Y=20 amount=6: *v1 v2 v3 v4 v5"},
        {"set active v4", "Y=40 amount=6: v2 v3 *v4 v5 v6"},
        {"Down", "Y=40 amount=6: v2 v3 v4 *v5 v6"},
        {"Down", "Y=40 amount=6: v2 v3 v4 v5 *v6"},
        {"Down", "Y=60 amount=6: v3 v4 v5 v6 *v7"},
        // Scrolling the panel with its buttons moves the view only: the
        // active value stays, out of sight; an arrow then moves it on and
        // brings it back into the window.
        {"set active v0", "Y=0 amount=6: *v0 v1 v2 v3 v4"},
        {"panel min", "Y=20 amount=6: v1 v2 v3 v4 v5"},
        {"panel min", "Y=40 amount=6: v2 v3 v4 v5 v6"},
        {"Down", "Y=0 amount=6: v0 *v1 v2 v3 v4"},
        {"set active v9", "Y=100 amount=6: v5 v6 v7 v8 *v9"},
        {"panel max", "Y=80 amount=6: v4 v5 v6 v7 v8"},
        // A click selects without scrolling.
        {"click v5", "Y=80 amount=6: v4 *v5 v6 v7 v8"},
        {"click v5", "Y=80 amount=6: v4 *v5 v6 v7 v8"},
        // The value after the removed one becomes active; after the last, the one before.
        {"remove active", "Y=60 amount=5: v3 v4 *v6 v7 v8"},
        {"set active v9", "Y=80 amount=5: v4 v6 v7 v8 *v9"},
        {"remove active", "Y=60 amount=4: v3 v4 v6 v7 *v8"},
    };
    std::string shown;
    for (const Step& step : steps) {
        std::string action = step.action;
        if (keys.count(action) != 0) {
            Press(keys.at(action));
            Settle();
        } else if (action.compare(0, 6, "panel ") == 0) {
            int y = LIST_Y + (action == "panel min" ? MIN_BUTTON_Y : MAX_BUTTON_Y) + SCROLL_BUTTON_SIDE / 2;
            root->OnLeftButtonDown(SCROLL_BUTTON_X + SCROLL_BUTTON_SIDE / 2, y);
            root->OnLeftButtonUp(SCROLL_BUTTON_X + SCROLL_BUTTON_SIDE / 2, y);
            Settle();
        } else if (action.compare(0, 6, "click ") == 0) {
            Click(action.substr(6));
        } else {
            Send(action);
        }
        EXPECT_EQ(Shown(), step.shown) << "after " << action << ", from " << shown;
        shown = step.shown;
    }
    EXPECT_EQ(heard, Lines{});
}

TEST_F(ListboxTest, ADoubleClickSendsItsMessageAndOnlyPageKeysPassOn)
{
    RecordingReceiver screen("Screen", heard);
    MakeList("<FixedChildrenListControl><children>" + std::string(LISTBOX) +
             "<ProbeControl name=\"after\"/></children></FixedChildrenListControl>");
    EXPECT_EQ(MessageServer::SendMessageReply("Players listbox", "is empty"), "true");
    Fill(3);
    EXPECT_EQ(MessageServer::SendMessageReply("Players listbox", "is empty"), "false");
    Send("set active v0");
    Click("v2");
    EXPECT_EQ(heard, Lines{});
    Click("v1", true);
    EXPECT_EQ(heard, Lines{"Screen:Players listbox double click"});
    EXPECT_EQ(MessageServer::SendMessageReply("Players listbox", "get active"), "v1");
    // The second click of a double click whose first click chose another row,
    // or fell outside the list (the button that opened it), chooses its row only.
    heard.clear();
    const int v2 = ItemY("v2") + ITEM_HEIGHT / 2;
    root->OnLeftButtonDoubleClick(10, v2);
    root->OnLeftButtonUp(10, v2);
    EXPECT_EQ(heard, Lines{});
    EXPECT_EQ(MessageServer::SendMessageReply("Players listbox", "get active"), "v2");

    struct Case {
        int key;
        bool isPassedOn;
    } cases[] = {{38, false}, {40, false}, {36, false}, {35, false}, {33, true}, {34, true}, {65, true}};
    for (const Case& c : cases) {
        ProbeLog().clear();
        Press(c.key);
        EXPECT_EQ(ProbeLinesWith("after:key"), c.isPassedOn ? Lines{"after:key " + std::to_string(c.key)} : Lines{})
            << c.key;
    }
    // Keys do nothing without an active value, and are left to others.
    Send("clear");
    EXPECT_EQ(MessageServer::SendMessageReply("Players listbox", "is empty"), "true");
    ProbeLog().clear();
    Press(38);
    EXPECT_EQ(ProbeLinesWith("after:key"), Lines{"after:key 38"});
}

// Player names reach the item templates as "defineText [value] " + name: a
// name with brackets must show as it is and never be taken for a parameter.
TEST_F(ListboxTest, NamesWithBracketsShowAsTheyAre)
{
    RecordingReceiver screen("Screen", heard);
    MakeList();
    const Lines names = {"Bob[1]", "[listboxId]", "[value]", "[y]", "]x[", "a]b", "[", "Ann"};
    Send("clear");
    for (const std::string& name : names)
        Send("add normal " + name);
    Send("set active [listboxId]");
    EXPECT_EQ(Shown(), "Y=20 amount=4: Bob[1] [ *[listboxId] [value] [y]");
    Click("[value]", true);
    EXPECT_EQ(MessageServer::SendMessageReply("Players listbox", "get active"), "[value]");
    EXPECT_EQ(heard, Lines{"Screen:Players listbox double click"});
    Send("set active ]x[");
    EXPECT_EQ(Shown(), "Y=60 amount=4: [listboxId] [value] [y] *]x[ a]b");
    Click("a]b");
    EXPECT_EQ(MessageServer::SendMessageReply("Players listbox", "get active"), "a]b");
}

TEST_F(ListboxTest, BrokenUseIsReported)
{
    MakeList();
    struct Case {
        Lines messages;
        std::string failure;
    } cases[] = {
        {{"add normal v0", "set active v0", "add normal v1"}, "_activeValue == \"\""},
        {{"add normal v0", "add normal v0"}, "_values.find(newValue) == _values.end()"},
        {{"add normal "}, "newValue != \"\""},
        {{"add normal v0", "set active v0", "remove active"}, "_values.size() > 1"},
        {{"remove active"}, "_activeValue != \"\""},
        {{"add normal v0", "set active v1"}, "_values.find(newActiveValue) != _values.end()"},
        {{"add normal v0", "click on v1"}, "_values.find(_newActiveValue) != _values.end()"},
        {{"add normal v0", "add normal v1", "click on v0", "click on v1"}, "_newActiveValue == \"\""},
    };
    for (const Case& c : cases) {
        Send("clear");
        std::string failure = FailureOf([&] {
            for (const std::string& message : c.messages)
                Send(message);
        });
        EXPECT_EQ(failure, c.failure) << c.messages.back();
        root = ObjectSmartPointer<ControlContainer>();
        MakeList();
    }
    EXPECT_EQ(Refusal([] { MessageServer::SendMessageReply("Players listbox", "get active"); }),
              "Assertion failed in ListboxControl.cpp");
    EXPECT_NE(FailureOf([&] { Send("sort"); }).find("sort"), std::string::npos);
    EXPECT_NE(FailureOf([] { MessageServer::SendMessageReply("Players listbox", "count"); }).find("count"),
              std::string::npos);

    // A click that arrives outside a mouse-up is found at the next one.
    Fill(2);
    Send("set active v0");
    root->OnLeftButtonDown(10, 10);
    Send("click on v1");
    EXPECT_EQ(Refusal([&] { root->OnLeftButtonUp(10, 10); }), "Assertion failed in ListboxControl.cpp");
    root = ObjectSmartPointer<ControlContainer>();

    AddTemplate("ShortScroll", "<VScrollPanelControl speed=\"1000\" storageMode=\"object\"><position x=\"0\" "
                               "y=\"[scrollY]\"/><messageReceiver name=\"[vScrollName]\"/><checkpoints base=\"0\" "
                               "difference=\"[difference]\" amount=\"1\"/></VScrollPanelControl>");
    auto listbox = [](const std::string& scroll, int distance, int minRow, int maxRow) {
        return "<ListboxControl><messageReceiver name=\"Players listbox\"/><templates "
               "activeItemTemplate=\"ActiveItem\" "
               "normalItemTemplate=\"NormalItem\" scrollTemplate=\"" +
               scroll + "\"/><dimensions itemDistance=\"" + std::to_string(distance) + "\" minActiveIndex=\"" +
               std::to_string(minRow) + "\" maxActiveIndex=\"" + std::to_string(maxRow) +
               "\"/><doubleClickMessage value=\"x\" receiver=\"Screen\"/></ListboxControl>";
    };
    struct Broken {
        std::string xml;
        std::string refusal;
        std::vector<std::string> named; // what a failed check names
    } broken[] = {
        {listbox("ListScroll", -20, 3, 2), "Assertion failed in ListboxControl.cpp", {}},
        {listbox("ListScroll", 0, 0, 4), "Assertion failed in ListboxControl.cpp", {}},
        {listbox("NoScroll", -20, 0, 4), "Error: Template NoScroll not found", {}},
        // A scroll template without every parameter the list fills in.
        {listbox("ShortScroll", -20, 0, 4),
         "Assertion failed in PreparedTemplate.cpp",
         {"\"ShortScroll\"", "\"[mutableListName]\""}},
    };
    for (const Broken& b : broken) {
        std::string failure = FailureText([&] { Build(b.xml); });
        EXPECT_EQ(RefusalIn(failure), b.refusal) << b.xml;
        for (const std::string& name : b.named)
            EXPECT_NE(failure.find(name), std::string::npos) << name << " in " << failure;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
