/*
 * Checks the table that turns key names into Windows key codes from two sides. One test types each
 * key through the emulated message queue and compares the code of its key-down message with
 * GetKeyCode. Another compares chosen names with the fixed Windows numbers, which would show an
 * error shared by the table and the queue. The last one makes sure that names are matched exactly.
 */
#include "game/controls/KeyListeningControl.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageQueue.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The code of the first key-down message that the key gives, 0 when none.
int KeyDownCodeOf(const std::string& platformName)
{
    // Messages left over from an earlier key would otherwise be taken for this one's.
    win32::ClearMessageQueue();
    EXPECT_TRUE(win32::testhooks::PushNamedKey(platformName, true)) << platformName;
    EXPECT_TRUE(win32::testhooks::PushNamedKey(platformName, false)) << platformName;
    int code = 0;
    win32::MSG message;
    // The loop reads on after the first key-down, so the release is taken off the queue too.
    // Windows reports Alt as WM_SYSKEYDOWN, so without that second test VK_MENU would give 0.
    while (win32::PeekMessage(message))
        if (code == 0 && (message.message == win32::WM_KEYDOWN || message.message == win32::WM_SYSKEYDOWN))
            code = int(message.wParam);
    return code;
}

struct NamedKey {
    std::string name;
    std::string platformName;
};

// Every name of the table with the key that types it.
std::vector<NamedKey> AllNamedKeys()
{
    // Shift, Ctrl and Alt are typed with their left keys, yet the message must carry the general
    // code, such as VK_SHIFT.
    std::vector<NamedKey> keys = {
        {"VK_BACK", "Backspace"},   {"VK_TAB", "Tab"},           {"VK_RETURN", "Return"},
        {"VK_SHIFT", "Left Shift"}, {"VK_CONTROL", "Left Ctrl"}, {"VK_MENU", "Left Alt"},
        {"VK_PAUSE", "Pause"},      {"VK_CAPITAL", "CapsLock"},  {"VK_ESCAPE", "Escape"},
        {"VK_SPACE", "Space"},      {"VK_PRIOR", "PageUp"},      {"VK_NEXT", "PageDown"},
        {"VK_END", "End"},          {"VK_HOME", "Home"},         {"VK_LEFT", "Left"},
        {"VK_UP", "Up"},            {"VK_RIGHT", "Right"},       {"VK_DOWN", "Down"},
        {"VK_INSERT", "Insert"},    {"VK_DELETE", "Delete"},     {"VK_LWIN", "Left GUI"},
        {"VK_RWIN", "Right GUI"},   {"VK_APPS", "Application"},  {"VK_MULTIPLY", "Keypad *"},
        {"VK_ADD", "Keypad +"},     {"VK_SEPARATOR", "Keypad ,"}, {"VK_SUBTRACT", "Keypad -"},
        {"VK_DECIMAL", "Keypad ."}, {"VK_DIVIDE", "Keypad /"},   {"VK_NUMLOCK", "Numlock"},
        {"VK_SCROLL", "ScrollLock"},
    };
    for (char digit = '0'; digit <= '9'; ++digit) {
        keys.push_back({std::string("VK_") + digit, std::string(1, digit)});
        keys.push_back({std::string("VK_NUMPAD") + digit, std::string("Keypad ") + digit});
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        keys.push_back({std::string("VK_") + letter, std::string(1, letter)});
    for (int f = 1; f <= 12; ++f)
        keys.push_back({"VK_F" + std::to_string(f), "F" + std::to_string(f)});
    return keys;
}

TEST(KeyListeningControlTest, EveryKeyNameGivesTheCodeThatItsKeySends)
{
    std::vector<NamedKey> keys = AllNamedKeys();
    // 31 listed names, 2 * 10 digits, 26 letters and 12 function keys make 89. A name added above
    // changes this number.
    ASSERT_EQ(keys.size(), 89u);
    for (const NamedKey& key : keys) {
        int code = KeyListeningControl::GetKeyCode(key.name);
        EXPECT_NE(code, 0) << key.name;
        EXPECT_EQ(KeyDownCodeOf(key.platformName), code) << key.name << " typed as " << key.platformName;
    }
}

TEST(KeyListeningControlTest, TheWindowsValuesOfTheNames)
{
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"VK_BACK", 8},    {"VK_RETURN", 13},   {"VK_PAUSE", 19}, {"VK_ESCAPE", 27}, {"VK_SPACE", 32},
        {"VK_PRIOR", 33},  {"VK_DELETE", 46},   {"VK_0", 48},     {"VK_9", 57},      {"VK_A", 65},
        {"VK_Z", 90},      {"VK_LWIN", 91},     {"VK_APPS", 93},  {"VK_NUMPAD0", 96}, {"VK_NUMPAD9", 105},
        {"VK_DIVIDE", 111}, {"VK_F1", 112},     {"VK_F12", 123},  {"VK_NUMLOCK", 144}, {"VK_SCROLL", 145},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyListeningControl::GetKeyCode(c.name), c.code) << c.name;
}

TEST(KeyListeningControlTest, NamesOutsideTheTableFail)
{
    // Other case, blanks around the name, left and right variants, an empty name and a bare number
    // are not in the table. Each fails at the lookup; no code such as 0 is returned.
    for (const char* name : {"VK_F13", "vk_escape", "VK_Escape", " VK_ESCAPE", "VK_ESCAPE ", "VK_LSHIFT", "VK_LBUTTON",
                             "VK_OEM_1", "", "27"})
        EXPECT_EQ(FailedCheck([&] { KeyListeningControl::GetKeyCode(name); }),
                  "Assertion failed: map.find(image) != map.end()")
            << "'" << name << "'";
}

} // namespace
