/*
 * Checks how key names in a listening control's XML turn into key codes, and what the control then
 * does with key presses. The first tests call KeyListeningControl::GetKeyCode directly and hold it
 * against injected platform messages and against fixed numbers. The fixture tests build a small
 * tree from XML, send key presses into its root and read two logs: the messages that reached the
 * receiver "owner", and the keys that got as far as a probe placed last. A key that the listener
 * takes appears only in the first log, so the expected lists also tell whether the press stopped
 * there.
 */
#include "game/app/messages/Message.h"
#include "game/controls/ControlsFixture.h"
#include "game/controls/forms/KeyListeningControl.h"
#include "game/gui/tree/ControlContainer.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/MessageQueue.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The code of the first key-down message that the key gives, 0 when none.
int KeyDownCodeOf(const std::string& platformName)
{
    // Messages left over from an earlier key have to go first, or one of them would be taken for
    // this key's key-down.
    win32::ClearMessageQueue();
    EXPECT_TRUE(win32::testhooks::PushNamedKey(platformName, true)) << platformName;
    EXPECT_TRUE(win32::testhooks::PushNamedKey(platformName, false)) << platformName;
    int code = 0;
    win32::MSG message;
    // The loop runs until the queue is empty, even after the code is found. Alt pressed alone
    // arrives as WM_SYSKEYDOWN instead of WM_KEYDOWN, so both count; wParam holds the virtual-key
    // code in either.
    while (win32::PeekMessage(message))
        if (code == 0 && (message.message == win32::WM_KEYDOWN || message.message == win32::WM_SYSKEYDOWN))
            code = int(message.wParam);
    return code;
}

// Pairs the name written in a key list with the name under which the platform layer injects the
// same key.
struct NamedKey {
    std::string name;
    std::string platformName;
};

// Every name of the table with the key that types it.
std::vector<NamedKey> AllNamedKeys()
{
    std::vector<NamedKey> keys = {
        {"VK_BACK", "Backspace"},    {"VK_TAB", "Tab"},
        {"VK_RETURN", "Return"},     {"VK_SHIFT", "Left Shift"},
        {"VK_CONTROL", "Left Ctrl"}, {"VK_MENU", "Left Alt"},
        {"VK_PAUSE", "Pause"},       {"VK_CAPITAL", "CapsLock"},
        {"VK_ESCAPE", "Escape"},     {"VK_SPACE", "Space"},
        {"VK_PRIOR", "PageUp"},      {"VK_NEXT", "PageDown"},
        {"VK_END", "End"},           {"VK_HOME", "Home"},
        {"VK_LEFT", "Left"},         {"VK_UP", "Up"},
        {"VK_RIGHT", "Right"},       {"VK_DOWN", "Down"},
        {"VK_INSERT", "Insert"},     {"VK_DELETE", "Delete"},
        {"VK_LWIN", "Left GUI"},     {"VK_RWIN", "Right GUI"},
        {"VK_APPS", "Application"},  {"VK_MULTIPLY", "Keypad *"},
        {"VK_ADD", "Keypad +"},      {"VK_SEPARATOR", "Keypad ,"},
        {"VK_SUBTRACT", "Keypad -"}, {"VK_DECIMAL", "Keypad ."},
        {"VK_DIVIDE", "Keypad /"},   {"VK_NUMLOCK", "Numlock"},
        {"VK_SCROLL", "ScrollLock"},
    };
    // The digit 7 gives two pairs, VK_7 with "7" and VK_NUMPAD7 with "Keypad 7": the two keys send
    // different codes.
    for (char digit = '0'; digit <= '9'; ++digit) {
        keys.push_back({std::string("VK_") + digit, std::string(1, digit)});
        keys.push_back({std::string("VK_NUMPAD") + digit, std::string("Keypad ") + digit});
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        keys.push_back({std::string("VK_") + letter, std::string(1, letter)});
    // Counts in int, not char, because F10 to F12 need two digits.
    for (int f = 1; f <= 12; ++f)
        keys.push_back({"VK_F" + std::to_string(f), "F" + std::to_string(f)});
    return keys;
}

TEST(KeyListeningControlTest, EveryKeyNameGivesTheCodeThatItsKeySends)
{
    std::vector<NamedKey> keys = AllNamedKeys();
    // 31 listed pairs, 2 x 10 digits, 26 letters and 12 function keys make 89. A name added to the
    // list changes this sum.
    ASSERT_EQ(keys.size(), 89u);
    for (const NamedKey& key : keys) {
        int code = KeyListeningControl::GetKeyCode(key.name);
        // KeyDownCodeOf gives 0 when no key-down came, so without this check a name with code 0
        // would match a key that sent nothing.
        EXPECT_NE(code, 0) << key.name;
        EXPECT_EQ(KeyDownCodeOf(key.platformName), code) << key.name << " typed as " << key.platformName;
    }
}

TEST(KeyListeningControlTest, TheWindowsValuesOfTheNames)
{
    // Literal numbers catch an error that the name table and the injected keys have in common,
    // which the test above would let through. Both ends of the digit, letter, keypad and
    // function-key ranges are here: 48 and 57, 65 and 90, 96 and 105, 112 and 123.
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"VK_BACK", 8},     {"VK_RETURN", 13}, {"VK_PAUSE", 19}, {"VK_ESCAPE", 27},   {"VK_SPACE", 32},
        {"VK_PRIOR", 33},   {"VK_DELETE", 46}, {"VK_0", 48},     {"VK_9", 57},        {"VK_A", 65},
        {"VK_Z", 90},       {"VK_LWIN", 91},   {"VK_APPS", 93},  {"VK_NUMPAD0", 96},  {"VK_NUMPAD9", 105},
        {"VK_DIVIDE", 111}, {"VK_F1", 112},    {"VK_F12", 123},  {"VK_NUMLOCK", 144}, {"VK_SCROLL", 145},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyListeningControl::GetKeyCode(c.name), c.code) << c.name;
}

TEST(KeyListeningControlTest, NamesOutsideTheTableFail)
{
    // A name must match exactly, in case and without spaces around it. "27" fails here although a
    // key list may hold numbers: GetKeyCode takes names only.
    for (const char* name : {"VK_F13", "vk_escape", "VK_Escape", " VK_ESCAPE", "VK_ESCAPE ", "VK_LSHIFT", "VK_LBUTTON",
                             "VK_OEM_1", "", "27"})
        EXPECT_EQ(Refusal([&] { KeyListeningControl::GetKeyCode(name); }),
                  "Assertion failed in KeyListeningControl.cpp")
            << "'" << name << "'";
}

// Listening controls built from XML through the factory, in a tree before a
// probe named "after" that writes down the keys that reach it unhandled;
// messages go to "owner".
class KeyListeningTreeTest : public ControlsTest {
protected:
    // The noexcept is spelled out because a member whose destructor may throw would otherwise
    // loosen this destructor's specification below that of the virtual one it overrides, which
    // does not compile.
    ~KeyListeningTreeTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        owner = ObjectSmartPointer<RecordingReceiver>(new RecordingReceiver("owner", heard));
    }
    void TearDown() override
    {
        // The tree is released before the receiver that its listeners send to, and both before the
        // base fixture is torn down.
        root = ObjectSmartPointer<ControlContainer>();
        owner = ObjectSmartPointer<RecordingReceiver>();
        ControlsTest::TearDown();
    }

    static std::string Listener(const std::string& keys)
    {
        return "<KeyListeningControl><position x=\"5\" y=\"5\"/><keys>" + keys + "</keys></KeyListeningControl>";
    }
    static std::string Key(const std::string& value, const std::string& message)
    {
        // The values are pasted in unescaped, so a quote or an angle bracket in them would break
        // the XML.
        return "<key value=\"" + value + "\" receiver=\"owner\" message=\"" + message + "\"/>";
    }

    void BuildTree(const std::string& controls)
    {
        // The probe stands behind the given controls, so a key that it logs was taken by none of
        // them.
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>" + controls +
                             "<ProbeControl name=\"after\"/></children></FixedChildrenListControl></ControlContainer>");
    }

    // The messages sent and the keys that got past, for one key press.
    Lines Press(int code)
    {
        // Both logs are emptied around each press, the probe's before and the receiver's after, so
        // a result holds one press only. Code 13 travels as the text "-13". Messages always come
        // before probe lines in the result, whatever their order in time.
        ProbeLog().clear();
        root->OnInputMessage(Message("KeyPress", "-" + std::to_string(code)));
        Lines seen = heard;
        heard.clear();
        for (const std::string& line : ProbeLog())
            if (line.compare(0, 10, "after:key ") == 0)
                seen.push_back(line);
        return seen;
    }

    // The receiver writes into this list, so it is declared before owner and outlives it.
    Lines heard;
    ObjectSmartPointer<RecordingReceiver> owner;
    ObjectSmartPointer<ControlContainer> root;
};

TEST_F(KeyListeningTreeTest, KeysByNameAndByCodeSendTheirMessagesAndStopThere)
{
    // "44" and "+45" are read as numbers, the second with its sign; the other entries go through
    // the name table.
    BuildTree(Listener(Key("VK_RETURN", "confirm") + Key("VK_ESCAPE", "cancel") + Key("44", "print screen") +
                       Key("VK_F1", "help") + Key("+45", "") + Key("VK_9", "nine")));
    struct Case {
        int code;
        Lines seen;
    } cases[] = {
        {13, {"owner:confirm"}},
        {27, {"owner:cancel"}},
        // Print Screen has no name in the table; its code does.
        {44, {"owner:print screen"}},
        {112, {"owner:help"}},
        {57, {"owner:nine"}},
        // An empty message is sent too.
        {45, {"owner:"}},
        {65, {"after:key 65"}},
        {14, {"after:key 14"}},
    };
    // The keys 65 and 14 are not listed, 14 being right next to the listed 13, and both must
    // travel on to the probe.
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.code), c.seen) << c.code;
}

TEST_F(KeyListeningTreeTest, AKeyTakenBeforeTheListenerSendsNothing)
{
    BuildTree("<ProbeControl name=\"taker\" keys=\"true\"/>" + Listener(Key("VK_RETURN", "confirm")));
    // Press keeps only the lines of "after", so an empty result means that neither the owner nor
    // the last probe got the key.
    EXPECT_EQ(Press(13), Lines{});
    // Of two listeners for one key the first one reached sends.
    BuildTree(Listener(Key("13", "first")) + Listener(Key("VK_RETURN", "second") + Key("VK_SPACE", "space")));
    EXPECT_EQ(Press(13), Lines{"owner:first"});
    // Losing key 13 to the first listener does not cost the second one its other key.
    EXPECT_EQ(Press(32), Lines{"owner:space"});
}

TEST_F(KeyListeningTreeTest, AnEmptyListListensToNothing)
{
    // An empty keys element is allowed, unlike a missing one, which BadKeyListsFail expects to be
    // refused.
    BuildTree(Listener(""));
    EXPECT_EQ(Press(13), Lines{"after:key 13"});
}

TEST_F(KeyListeningTreeTest, BadKeyListsFail)
{
    // These lists are refused while the control is built, before any key comes. Duplicates are
    // found by code, not by spelling: VK_RETURN and "13" are both 13.
    struct Case {
        std::string keys;
        const char* failure;
    } cases[] = {
        // A name and a number for one key.
        {Key("VK_RETURN", "a") + Key("13", "b"), "Assertion failed in KeyListeningControl.cpp"},
        {Key("VK_F1", "a") + Key("VK_F1", "b"), "Assertion failed in KeyListeningControl.cpp"},
        {Key("VK_PRINT", "a"), "Assertion failed in KeyListeningControl.cpp"},
        // Lower case is no key name, and no number either.
        {Key("vk_return", "a"), "Assertion failed in KeyListeningControl.cpp"},
        {Key("", "a"), "Assertion failed in KeyListeningControl.cpp"},
        {"<button value=\"13\" receiver=\"owner\" message=\"a\"/>", "Assertion failed in KeyListeningControl.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(Listener(c.keys)); }), c.failure) << c.keys;
    EXPECT_NE(Refusal([&] { Build("<KeyListeningControl/>"); }), "");
    // The message attribute may be empty but may not be left out.
    EXPECT_NE(Refusal([&] { Build(Listener("<key value=\"13\" receiver=\"owner\"/>")); }), "");
}

TEST_F(KeyListeningTreeTest, AListenerForAMissingReceiverFailsOnlyWhenItsKeyIsPressed)
{
    // The receiver's name is looked up when the message is sent, so the tree builds and other keys
    // pass as usual.
    BuildTree(Listener("<key value=\"VK_ESCAPE\" receiver=\"nobody\" message=\"cancel\"/>"));
    EXPECT_EQ(Press(13), Lines{"after:key 13"});
    EXPECT_EQ(Refusal([&] { Press(27); }), "Error: Message receiver 'nobody' not found");
}

} // namespace

} // namespace CZ_TEST_FILE
