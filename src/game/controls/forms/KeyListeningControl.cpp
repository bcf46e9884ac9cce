/*
 * Sends the message bound to a key when that key is pressed. The constructor reads the "key"
 * elements into _map, from virtual-key code to receiver and message, with ReadKeyValue turning
 * each value into a code, by way of the name table for names. OnMouseMove then picks the key
 * events out of the moves, looks up the code, sends, and marks the key handled.
 */
#include "game/controls/forms/KeyListeningControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <map>

namespace {

// Windows gives the digit and letter keys the codes of their ASCII characters, so both runs start
// from a character constant.
constexpr int FIRST_DIGIT_CODE = '0';
constexpr int FIRST_LETTER_CODE = 'A';
constexpr int FIRST_NUMPAD_CODE = 96;
constexpr int FIRST_FUNCTION_KEY_CODE = 112;
constexpr int FUNCTION_KEYS = 12;

void FillKeyCodes(std::map<std::string, int>& map)
{
    // Keys whose codes are listed one by one; the regular runs of digits, numpad, letters and
    // function keys are computed below.
    const std::pair<const char*, int> named[] = {
        {"VK_BACK", 8},        {"VK_TAB", 9},        {"VK_RETURN", 13},   {"VK_SHIFT", 16},     {"VK_CONTROL", 17},
        {"VK_MENU", 18},       {"VK_PAUSE", 19},     {"VK_CAPITAL", 20},  {"VK_ESCAPE", 27},    {"VK_SPACE", 32},
        {"VK_PRIOR", 33},      {"VK_NEXT", 34},      {"VK_END", 35},      {"VK_HOME", 36},      {"VK_LEFT", 37},
        {"VK_UP", 38},         {"VK_RIGHT", 39},     {"VK_DOWN", 40},     {"VK_INSERT", 45},    {"VK_DELETE", 46},
        {"VK_LWIN", 91},       {"VK_RWIN", 92},      {"VK_APPS", 93},     {"VK_MULTIPLY", 106}, {"VK_ADD", 107},
        {"VK_SEPARATOR", 108}, {"VK_SUBTRACT", 109}, {"VK_DECIMAL", 110}, {"VK_DIVIDE", 111},   {"VK_NUMLOCK", 144},
        {"VK_SCROLL", 145},
    };
    for (const auto& key : named)
        map[key.first] = key.second;
    for (int digit = 0; digit <= 9; ++digit) {
        map["VK_" + std::to_string(digit)] = FIRST_DIGIT_CODE + digit;
        map["VK_NUMPAD" + std::to_string(digit)] = FIRST_NUMPAD_CODE + digit;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        map[std::string("VK_") + letter] = FIRST_LETTER_CODE + (letter - 'A');
    // The names count from 1, hence the - 1: "VK_F1" is 112 and "VK_F12" is 123.
    for (int f = 1; f <= FUNCTION_KEYS; ++f)
        map["VK_F" + std::to_string(f)] = FIRST_FUNCTION_KEY_CODE + f - 1;
}

} // namespace

int KeyListeningControl::GetKeyCode(const std::string& image)
{
    // Filled on first use; screens are built on the program's one thread.
    static std::map<std::string, int> map;
    if (map.empty())
        FillKeyCodes(map);
    std::map<std::string, int>::const_iterator found = map.find(image);
    ASSERT(map.find(image) != map.end());
    // The search result is tested again so that a missing name yields 0 and the end iterator is
    // not dereferenced.
    if (found == map.end())
        return 0;
    return found->second;
}

int KeyListeningControl::ReadKeyValue(const std::string& value)
{
    // A value shorter than three characters is compared as it is, without an error, and goes on to
    // be read as a number. "VK_5" gives 53, the digit key, while a plain "5" is the code 5 itself.
    if (value.compare(0, 3, "VK_") == 0)
        return GetKeyCode(value);
    // A value that is neither a name nor a number would listen to a key
    // nobody meant.
    int code = 0;
    bool isNumber = Int::Scan(value, code);
    ASSERT_TEXT(isNumber, "sscanf(value, \"%d\", &iValue) == 1");
    return code;
}

KeyListeningControl::KeyListeningControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> keys = xe->GetFirstChildElement("keys");
    for (ObjectWeakPointer<XmlElement> oneKeyXml = keys->GetFirstChildElement(); oneKeyXml != NULL;
         oneKeyXml = oneKeyXml->GetNextElement()) {
        ASSERT_TEXT(oneKeyXml->GetName() == "key", "oneKeyXml->GetName() == \"key\"");
        int iValue = ReadKeyValue(oneKeyXml->GetStringAttribute("value"));
        // A code may be listed only once, however it is written: "VK_F1" and "112" are the same
        // key and would clash.
        ASSERT(_map.find(iValue) == _map.end());
        _map[iValue] =
            ObjectSmartPointer<ReceiverAndMessage>(new ReceiverAndMessage(ObjectSmartPointer<XmlElement>(oneKeyXml)));
    }
}

KeyListeningControl::~KeyListeningControl() noexcept(false) {}

void KeyListeningControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The cast gives null for an ordinary mouse move, which is ignored here.
    KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->());
    if (key == nullptr || key->IsKeyHandled())
        return;
    std::map<int, ObjectSmartPointer<ReceiverAndMessage>>::const_iterator found = _map.find(key->GetKey());
    // A key that is not listed stays unhandled, so controls after this one can still use it.
    if (found == _map.end())
        return;
    found->second->Send();
    key->SetKeyHandled();
}
