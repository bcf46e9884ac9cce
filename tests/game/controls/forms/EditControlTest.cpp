/*
 * Checks a one-line text field: typing and editing keys, characters it refuses, its width limit,
 * its messages, its XML description and placing the cursor with the mouse. Most tests build the
 * field from XML, set its text by message and send it key or character events. The cursor is not
 * read directly: a "^" is typed and its place in the returned text shows where the cursor stood.
 * Text is held as UTF-8, while typed characters arrive as bytes of the code page kept in the
 * global setting "temp:codepage", so that setting has to be right at the moment of typing.
 */
#include "game/controls/forms/EditControl.h"
#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/controls/ControlsFixture.h"
#include "game/core/text/utils.hpp"
#include "game/gui/events/CharEvent.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/media/render/RenderDevice.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/MessageQueue.h"
#include "support/RenderDeviceInside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Windows virtual-key codes. UP stands for the keys the field leaves to others.
const int BACK = 8;
const int END = 35;
const int HOME = 36;
const int LEFT = 37;
const int UP = 38;
const int RIGHT = 39;
const int DELETE = 46;

const int GLYPH_WIDTH = 8;
const int FONT_HEIGHT = 16;

// "edit": ASCII, the Latin letters, Cyrillic and the euro sign 8 wide, a
// blank 4; control characters have no glyph and so no width.
void AddEditFont()
{
    RenderDevice& device = GetRenderDevice();
    // The device keeps its fonts from test to test, so the font is filled in once.
    if (device.HasFont("edit"))
        return;
    DeviceFont& font = RenderDeviceInside::Fonts(device)["edit"];
    font.height = FONT_HEIGHT;
    font.spaceWidth = 4;
    auto add = [&](int first, int last) {
        for (int code = first; code <= last; ++code)
            font.GetChar(code).B = GLYPH_WIDTH;
    };
    // Both ends are included. The ranges hold what the tests type, such as U+00E9 and U+0142 in
    // the second and U+0416 and U+0451 in the third. A character outside them, such as a tab, has
    // no width and the field refuses it.
    add(33, 126);
    add(0xA1, 0x17F);
    add(0x410, 0x451);
    add(0x20AC, 0x20AC);
}

// The text is centred on x = 400, so width 100 gives an area from 350 to 449. The disallowed
// argument is pasted in as the raw attributes of its element.
std::string Field(int width, const std::string& disallowed)
{
    return R"(<EditControl><position x="400" y="300"/><messageReceiver name="name field"/>)"
           "<width value=\"" +
           std::to_string(width) + R"("/><font name="edit"/><cursor width="2" color="#FF8000"/>)" +
           "<disallowedSymbols " + disallowed + "/></EditControl>";
}

// template bars square brackets, textFormat braces and the colour sign, dos the signs not allowed
// in file names, and extra lists further symbols. NO_RULES has no extra, which may be left out.
const char* const ALL_RULES = R"(template="true" textFormat="true" dos="true" extra="%")";
const char* const NO_RULES = R"(template="false" textFormat="false" dos="false")";

// One keyboard input for Send: a key code when isKey is set, otherwise a byte in the current code
// page.
struct Typed {
    bool isKey;
    int code;
};
Typed Key(int code) { return Typed{true, code}; }
Typed Char(int code) { return Typed{false, code}; }

class EditControlTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        AddEditFont();
        // The setting is global and several tests change it, so each test begins with the Western
        // page.
        PermanentStorage::SetGlobalInt("temp:codepage", 1252);
    }

    // Whether the field took the key or character.
    static bool Send(ObjectSmartPointer<Control>& field, Typed typed)
    {
        if (typed.isKey) {
            ObjectSmartPointer<KeyDownEvent> event(new KeyDownEvent(Point(0, 0), false, typed.code));
            // Keys and characters reach a control through OnMouseMove as well; the type of the
            // event tells them apart.
            field->OnMouseMove(event);
            return event->IsKeyHandled();
        }
        ObjectSmartPointer<CharEvent> event(new CharEvent(Point(0, 0), false, static_cast<unsigned char>(typed.code)));
        field->OnMouseMove(event);
        return event->IsCharHandled();
    }

    // The text with a "^" typed where the cursor stands.
    static std::string WithCursor(ObjectSmartPointer<Control>& field)
    {
        // Undoes the page a case may have set. The "^" stays in the field, so a second call would
        // return two of them.
        PermanentStorage::SetGlobalInt("temp:codepage", 1252);
        EXPECT_TRUE(Send(field, Char('^')));
        return MessageServer::SendMessageReply("name field", "get value");
    }

    // A field holding the text with the cursor before character cursor.
    ObjectSmartPointer<Control> Holding(const std::string& text, unsigned cursor, int width = 400,
                                        const std::string& rules = ALL_RULES)
    {
        // Setting the value puts the cursor behind the text, so Home brings it to 0 and each Right
        // then steps over one character, whatever its length in bytes. The default width of 400
        // leaves room for the "^" typed later.
        ObjectSmartPointer<Control> field = Build(Field(width, rules));
        MessageServer::SendMessage("name field", "set value " + text);
        Send(field, Key(HOME));
        for (unsigned i = 0; i < cursor; ++i)
            Send(field, Key(RIGHT));
        return field;
    }
};

TEST_F(EditControlTest, EditingMovesTheCursorByCharacters)
{
    // "aéЖ" in UTF-8: characters of one and two bytes.
    const std::string text = "a\xC3\xA9\xD0\x96";
    // Refused characters come back unhandled, but an editing key is taken even when it has nothing
    // to do, such as Backspace at the start. The same byte gives different letters by page: 0xE9
    // is U+00E9 in 1252, stored as C3 A9, and U+0439 in 1251, stored as D0 B9.
    struct Case {
        const char* what;
        std::string text;
        unsigned cursor;
        Typed typed;
        int codePage;
        std::string result; // "^" marks the cursor
        bool handled;
    } cases[] = {
        {"typing at the end", "abc", 3, Char('d'), 1252, "abcd^", true},
        {"typing at the start", "abc", 0, Char('d'), 1252, "d^abc", true},
        {"e acute in the Western page", text, 1, Char(0xE9), 1252, "a\xC3\xA9^\xC3\xA9\xD0\x96", true},
        {"Cyrillic in its page", "", 0, Char(0xC6), 1251, "\xD0\x96^", true},
        {"the same byte in the Cyrillic page", "ab", 1, Char(0xE9), 1251, "a\xD0\xB9^b", true},
        {"the euro sign", "", 0, Char(0x80), 1252, "\xE2\x82\xAC^", true},
        {"a byte the page leaves undefined", "ab", 1, Char(0x98), 1251, "a^b", false},
        {"a character without width", "ab", 2, Char('\t'), 1252, "ab^", false},
        {"a bracket of templates", "ab", 1, Char('['), 1252, "a^b", false},
        {"a closing bracket", "ab", 1, Char(']'), 1252, "a^b", false},
        {"a mark-up sign", "ab", 1, Char('{'), 1252, "a^b", false},
        {"a colour sign", "ab", 1, Char('#'), 1252, "a^b", false},
        {"a file-name sign", "ab", 1, Char('?'), 1252, "a^b", false},
        {"a backslash", "ab", 1, Char('\\'), 1252, "a^b", false},
        {"an extra symbol", "ab", 1, Char('%'), 1252, "a^b", false},
        {"a blank", "ab", 1, Char(' '), 1252, "a ^b", true},
        {"Backspace over two bytes", text, 2, Key(BACK), 1252, "a^\xD0\x96", true},
        {"Backspace at the start", text, 0, Key(BACK), 1252, "^" + text, true},
        {"Delete before two bytes", text, 1, Key(DELETE), 1252, "a^\xD0\x96", true},
        {"Delete at the end", text, 3, Key(DELETE), 1252, text + "^", true},
        {"Home on an empty text", "", 0, Key(HOME), 1252, "^", true},
        {"Home", text, 3, Key(HOME), 1252, "^" + text, true},
        {"End", text, 0, Key(END), 1252, text + "^", true},
        {"Left at the start", text, 0, Key(LEFT), 1252, "^" + text, true},
        {"Left over two bytes", text, 2, Key(LEFT), 1252, "a^\xC3\xA9\xD0\x96", true},
        {"Right at the end", text, 3, Key(RIGHT), 1252, text + "^", true},
        {"Right over two bytes", text, 1, Key(RIGHT), 1252, "a\xC3\xA9^\xD0\x96", true},
        {"a key it does not edit with", text, 1, Key(UP), 1252, "a^\xC3\xA9\xD0\x96", false},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Control> field = Holding(c.text, c.cursor);
        // Set after the field is built, so the cases also show that the page is read when a
        // character is typed, not when the field is created.
        PermanentStorage::SetGlobalInt("temp:codepage", c.codePage);
        EXPECT_EQ(Send(field, c.typed), c.handled) << c.what;
        EXPECT_EQ(WithCursor(field), c.result) << c.what;
    }
}

TEST_F(EditControlTest, WithoutRulesEverySymbolIsTyped)
{
    // The fifteen symbols need 15 * 8 = 120 of the 400, so the width limit cannot be what refuses
    // one.
    ObjectSmartPointer<Control> field = Holding("", 0, 400, NO_RULES);
    for (char symbol : std::string("[]#{}\\/:*?\"<>|%"))
        EXPECT_TRUE(Send(field, Char(symbol))) << symbol;
    EXPECT_EQ(MessageServer::SendMessageReply("name field", "get value"), "[]#{}\\/:*?\"<>|%");
}

TEST_F(EditControlTest, TypingStopsAtTheWidthButScriptsDoNot)
{
    // Room for four glyphs.
    ObjectSmartPointer<Control> field = Holding("abc", 3, 4 * GLYPH_WIDTH);
    // "abc" takes 24 and the fourth glyph makes 32, exactly the width: a text that just fills the
    // field is still allowed.
    EXPECT_TRUE(Send(field, Char('d')));
    EXPECT_EQ(MessageServer::SendMessageReply("name field", "get value"), "abcd");
    // Full: refused, but taken, so that no later control types it.
    EXPECT_TRUE(Send(field, Char('e')));
    // In page 1252 this is U+00C6, which has a glyph and two UTF-8 bytes; it is refused for lack
    // of room just like the "e".
    EXPECT_TRUE(Send(field, Char(0xC6)));
    EXPECT_EQ(MessageServer::SendMessageReply("name field", "get value"), "abcd");

    // A script's text may be wider; the cursor goes after it.
    MessageServer::SendMessage("name field", "set value [too] #wide# text");
    // The value has brackets and colour signs that typing would refuse, and needs 15 * 8 + 2 * 4 =
    // 128 in a field 32 wide. Neither rule applies to the message.
    EXPECT_EQ(MessageServer::SendMessageReply("name field", "get value"), "[too] #wide# text");
    // Editing goes on working in a text that is too wide, and the lost "t" shows that the cursor
    // stood at the end.
    EXPECT_TRUE(Send(field, Key(BACK)));
    EXPECT_EQ(MessageServer::SendMessageReply("name field", "get value"), "[too] #wide# tex");
}

TEST_F(EditControlTest, MessagesAndTheirChecks)
{
    ObjectSmartPointer<Control> field = Build(Field(100, ALL_RULES));
    EXPECT_EQ(MessageServer::SendMessageReply("name field", "get value"), "");
    // The rows run in order on one field, which starts with its cursor enabled. Each message is
    // accepted once and refused when it would change nothing; an empty refusal means that no
    // failure occurred.
    struct Case {
        const char* message;
        std::string refusal;
    } cases[] = {
        {"disable cursor", ""},
        {"disable cursor", "Assertion failed in EditControl.cpp"},
        {"enable cursor", ""},
        {"enable cursor", "Assertion failed in EditControl.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { MessageServer::SendMessage("name field", c.message); }), c.refusal) << c.message;
    // A message or request the field does not know is a failure, not something it ignores.
    EXPECT_NE(FailureOf([&] { MessageServer::SendMessage("name field", "clear"); }), "");
    EXPECT_NE(FailureOf([&] { MessageServer::SendMessageReply("name field", "get text"); }), "");
}

TEST_F(EditControlTest, ItsDescriptionIsChecked)
{
    struct Case {
        const char* what;
        std::string xml;
        std::string refusal;
        std::string named; // what the refusal names
    } cases[] = {
        {"an unknown font",
         R"(<EditControl><messageReceiver name="f"/><width value="10"/><font name="nonesuch"/>)"
         R"(<cursor width="2" color="#FFFFFF"/><disallowedSymbols template="true" textFormat="true" dos="true"/>)"
         R"(</EditControl>)",
         "Assertion failed in EditControl.cpp", "\"nonesuch\""},
        {"a rule that is no bool",
         R"(<EditControl><messageReceiver name="f"/><width value="10"/><font name="edit"/>)"
         R"(<cursor width="2" color="#FFFFFF"/><disallowedSymbols template="yes" textFormat="true" dos="true"/>)"
         R"(</EditControl>)",
         "Error: attribute 'template' of element <disallowedSymbols> has the value \"yes\"; expected true or "
         "false\nin XML text, line 1",
         "\"yes\""},
    };
    for (const Case& c : cases) {
        // Built once, with the whole failure text kept: the refusal is picked out of it, while the
        // offending name may stand elsewhere in the text, as the font's name does beside the
        // assertion.
        std::string failure = FailureText([&] { Build(c.xml); });
        EXPECT_EQ(RefusalIn(failure), c.refusal) << c.what;
        EXPECT_NE(failure.find(c.named), std::string::npos) << c.what << ": " << failure;
    }
    // Each of the four elements is required.
    for (const char* missing : {"width", "font", "cursor", "disallowedSymbols"}) {
        // Cuts one element out of a valid description, from its "<" up to and including the "/>";
        // the 2 is the length of that ending. The rest stays well formed, so the missing element
        // is the cause of the failure.
        std::string xml = Field(10, ALL_RULES);
        std::string::size_type at = xml.find(std::string("<") + missing);
        xml.erase(at, xml.find("/>", at) + 2 - at);
        EXPECT_NE(FailureOf([&] { Build(xml); }), "") << missing;
    }
}

TEST_F(EditControlTest, TheBlinkPhaseNeedsTime)
{
    // Zero is refused as well as negative time. The hundred steps of 0.37 add up to 37 and must
    // pass without a failure at any point of the blinking.
    ObjectSmartPointer<Control> field = Build(Field(100, ALL_RULES));
    EXPECT_EQ(Refusal([&] { field->Update(0.0f); }), "Assertion failed in EditControl.cpp");
    EXPECT_EQ(Refusal([&] { field->Update(-1.0f); }), "Assertion failed in EditControl.cpp");
    EXPECT_EQ(FailureOf([&] {
                  for (int i = 0; i < 100; ++i)
                      field->Update(0.37f);
              }),
              "");
}

// A press and drag over the text places the cursor at the nearest boundary.
class EditControlMouseTest : public EditControlTest {
protected:
    // The field's text "abc" (24 wide) stands from 388 to 412 on y 301..316.
    std::string TypedAfterPress(int x, int y, const std::vector<int>& dragTo = {})
    {
        // Here the mouse goes through a container, as the press has to be given to the control
        // under the pointer and the drag after it to the same one.
        ObjectSmartPointer<ControlContainer> root =
            MakeContainer("<ControlContainer>" + Field(100, ALL_RULES) + "</ControlContainer>");
        // This leaves the cursor at the end, so "abc^" is also the result when the press is not
        // taken.
        MessageServer::SendMessage("name field", "set value abc");
        root->OnMouseMove(x, y);
        root->OnLeftButtonDown(x, y);
        for (int to : dragTo)
            root->OnMouseMove(to, y);
        // The button is released where the drag ended, or at the press if there was none.
        int last = dragTo.empty() ? x : dragTo.back();
        root->OnLeftButtonUp(last, y);
        // The message carries the character as a decimal number, here "94".
        root->OnInputMessage(Message("KeyPress", std::to_string('^')));
        return MessageServer::SendMessageReply("name field", "get value");
    }
};

TEST_F(EditControlMouseTest, APressPlacesTheCursorAtTheNearestBoundary)
{
    // The boundaries lie at 388, 396, 404 and 412. A press at 393 is nearer to 396 and gives
    // "a^bc"; 392 is exactly between two and goes to the left one; 409 is past the middle of "c"
    // at 408 and goes to 412. The drag passes 402, which means 404, and ends at 397, which means
    // 396, so the last point decides.
    struct Case {
        const char* what;
        int x;
        int y;
        std::vector<int> dragTo;
        const char* typed;
    } cases[] = {
        {"on the first boundary", 388, 305, {}, "^abc"},
        {"just right of the middle of 'a'", 393, 305, {}, "a^bc"},
        {"half-way: the left boundary", 392, 305, {}, "^abc"},
        {"in 'c'", 409, 310, {}, "abc^"},
        {"left of the text, in the area", 351, 305, {}, "^abc"},
        {"right of the text, in the area", 449, 305, {}, "abc^"},
        {"on the font's top row, half-way", 400, 316, {}, "a^bc"},
        {"dragged on", 389, 305, {402, 397}, "a^bc"},
        // Outside the area the press is not taken: the cursor stays at the end.
        {"left of the area", 349, 305, {}, "abc^"},
        {"right of the area", 450, 305, {}, "abc^"},
        {"on the base line", 393, 300, {}, "abc^"},
        {"above the font", 393, 317, {}, "abc^"},
        {"a drag that does not start on the field", 300, 305, {393}, "abc^"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedAfterPress(c.x, c.y, c.dragTo), c.typed) << c.what;
}

TEST_F(EditControlTest, TextTypedOnTheKeyboardLandsAsUtf8WhateverTheConfiguredPage)
{
    // In each row the text typed and the value expected are the same UTF-8. Letters outside the
    // page are mixed in on purpose: U+0416 is not in 1252 and U+00E9 is not in 1251, while 1250
    // has both U+0142 and U+00E9.
    struct Case {
        int codePage;
        const char* typed;
        const char* value;
    } cases[] = {
        {1251, "\xD0\x96\xD1\x91z", "\xD0\x96\xD1\x91z"},
        // The Cyrillic letter beyond the Western page comes as its code point.
        {1252, "\xC3\xA9\xE2\x82\xAC\xD0\x96", "\xC3\xA9\xE2\x82\xAC\xD0\x96"},
        {1251, "\xD0\x96Jos\xC3\xA9", "\xD0\x96Jos\xC3\xA9"},
        {1250, "\xC5\x82\xC3\xA9", "\xC5\x82\xC3\xA9"},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<ControlContainer> root =
            MakeContainer("<ControlContainer>" + Field(400, ALL_RULES) + "</ControlContainer>");
        // The keyboard side and the field read the same setting.
        win32::SetInputCodePage(c.codePage);
        // If the two pages differed, a byte made in one would be read in the other: 0xC6 is U+0416
        // in 1251 but U+00C6 in 1252.
        PermanentStorage::SetGlobalInt("temp:codepage", c.codePage);
        // Messages still waiting from before would otherwise be typed into this field too.
        win32::ClearMessageQueue();
        ASSERT_TRUE(win32::testhooks::PushText(c.typed));
        win32::MSG message;
        // Plays the part of the window loop. WM_CHAR carries a byte of the page and goes on as its
        // decimal number; WM_UNICHAR carries a code point and goes on as UTF-8 text. Other
        // messages in the queue are passed over.
        while (win32::PeekMessage(message))
            if (message.message == win32::WM_CHAR)
                root->OnInputMessage(Message("KeyPress", std::to_string(message.wParam)));
            else if (message.message == win32::WM_UNICHAR)
                root->OnInputMessage(Message("TextInput", utils::Utf8_FromCodePoint(unsigned(message.wParam))));
        EXPECT_EQ(MessageServer::SendMessageReply("name field", "get value"), c.value) << c.codePage;
    }
    // SetUp resets the stored page but not the keyboard's, so this puts the keyboard back to the
    // Western page for later tests.
    win32::SetInputCodePage(1252);
}

} // namespace

} // namespace CZ_TEST_FILE
