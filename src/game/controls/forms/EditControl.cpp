/*
 * Edits, measures and draws one line of UTF-8 text. _cursorPos counts characters, not bytes, so
 * the text is cut and joined at the cursor through the Utf8 helpers. Keys and typed characters
 * arrive through OnMouseMove, which sorts them by class into OnKey and OnChar. Draw and
 * PlaceCursorByMouse both start from GetTextLeft, which keeps the cursor set by a click in line
 * with the text on screen. Update only moves the blink phase that Draw turns into the cursor's
 * opacity.
 */
#include "game/controls/forms/EditControl.h"

#include "game/app/startup/StartUp.h"
#include "game/controls/forms/EditReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/core/text/String.h"
#include "game/core/text/utils.hpp"
#include "game/gui/events/CharEvent.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/win32/input/VirtualKeys.h"
#include "game/gui/events/MouseMoveEvent.h"

#include <climits>
#include <cmath>

namespace {

// Characters that would open a template parameter, rich-text mark-up or a
// file-name part when the text is used there.
const char* const TEMPLATE_SYMBOLS = "[]";
const char* const TEXT_FORMAT_SYMBOLS = "#{}";
const char* const DOS_SYMBOLS = "\\/:*?\"<>|";

constexpr float TEXT_SCALE = 1.0f;
constexpr int LEFT_ALIGNED = 0;

} // namespace

EditControl::EditControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    _width = xe->GetFirstChildElement("width")->GetIntAttribute("value");
    _fontName = xe->GetFirstChildElement("font")->GetStringAttribute("name");
    ASSERT_TEXT(GetRenderDevice().HasFont(_fontName), "the edit field's font \"" + _fontName + "\" is not loaded");
    ObjectWeakPointer<XmlElement> cursor = xe->GetFirstChildElement("cursor");
    _cursorWidth = cursor->GetIntAttribute("width");
    _cursorColor = cursor->GetColorAttribute("color");
    // The sets add up: each flag appends its symbols, and "extra" appends any others.
    ObjectWeakPointer<XmlElement> disallowed = xe->GetFirstChildElement("disallowedSymbols");
    if (disallowed->GetBoolAttribute("template"))
        _disallowedSymbols += TEMPLATE_SYMBOLS;
    if (disallowed->GetBoolAttribute("textFormat"))
        _disallowedSymbols += TEXT_FORMAT_SYMBOLS;
    if (disallowed->GetBoolAttribute("dos"))
        _disallowedSymbols += DOS_SYMBOLS;
    _disallowedSymbols += disallowed->GetStringAttributeOrDef("extra", "");
}

// With a field 200 wide at x 500, a text of 60 starts at 470, centred. A text of 260 starts at 500
// + 100 - 260 = 340, so its end meets the field's right edge at 600.
int EditControl::GetTextLeft(int screenX)
{
    int width = GetRenderDevice().GetTextWidth(_fontName, _value);
    // A text wider than the field (a long name read from the store) shows its
    // end, where typing goes on; its head is clipped at the field's left edge.
    if (width > _width)
        return screenX + _width / 2 - width;
    return screenX - width / 2;
}

// Tests the position recorded by the last OnMouseMove, not one taken from the current event.
bool EditControl::IsMouseInArea()
{
    Point screen = GetScreenPos();
    Point mouse = GetLastMousePos();
    int left = screen.x - _width / 2;
    int height = GetRenderDevice().GetFontHeight(_fontName);
    // The text box stands on its base line: the top row is in, the base is out.
    return left <= mouse.x && mouse.x < left + _width && screen.y < mouse.y && mouse.y <= screen.y + height;
}

void EditControl::CheckCursorRange()
{
    ASSERT_TEXT(_cursorPos <= utils::Utf8_StringLength(_value),
                "0 <= _cursorPos && _cursorPos <= utils::Utf8_StringLength(_value)");
}

void EditControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    int left = GetTextLeft(screen.x);
    device.SetFont(_fontName);
    device.PushClipRect(Rect(screen.x - _width / 2, screen.y, _width, device.GetFontHeight(_fontName)),
                        ClipSides::LEFT_RIGHT);
    // Drawn left-aligned because the left edge already includes the centring.
    device.DrawString(left, screen.y, _value, TEXT_SCALE, LEFT_ALIGNED, false);
    device.PopClipRect();
    if (!_isCursorEnabled)
        return;
    CheckCursorRange();
    // The cursor stands after the first _cursorPos characters, so its offset is the drawn width of
    // that prefix.
    int cursorX = left + device.GetTextWidth(_fontName, utils::Utf8_Substr(_value, 0, _cursorPos));
    // A triangle over the blink cycle: hidden at its start, full at its middle.
    float alpha = 2 * _cursorTime;
    // Folds the second half of the cycle back: phase 0.25 gives 0.5, and phase 0.75 gives 1.5,
    // then 0.5 again.
    if (alpha > 1)
        alpha = 2 - alpha;
    device.PushAlpha(alpha);
    device.PushColor(_cursorColor);
    device.EnableTexture(false);
    device.DrawRect(cursorX, screen.y, _cursorWidth, device.GetFontHeight(_fontName));
    // Texturing was off for the plain cursor bar and has to be on again for whatever is drawn
    // next.
    device.EnableTexture(true);
    device.PopColor();
    device.PopAlpha();
}

void EditControl::Update(float dt)
{
    ASSERT(dt > 0.0f);
    _cursorTime += dt / _cursorPeriod;
    ASSERT(_cursorTime > 0.0f);
    // Dropping the whole part keeps the phase in [0, 1) even after a frame longer than a full
    // period: 0.9 + 2.3 = 3.2 becomes 0.2.
    _cursorTime -= std::floor(_cursorTime);
    ASSERT(0.0f <= _cursorTime && _cursorTime < 1.0f);
}

void EditControl::ReceiveMessage(const std::string& message)
{
    std::string text = message;
    if (String::IsHeadCut(text, EditReceiver::SET_VALUE)) {
        // Scripts may set any text: neither the symbols nor the width apply.
        _value = text;
        // The old position could lie past the end of a shorter text, so the cursor moves to the
        // new end.
        _cursorPos = utils::Utf8_StringLength(_value);
    } else if (message == EditReceiver::DISABLE_CURSOR) {
        // Disabling and enabling must alternate. The flag only stops Draw from showing the cursor;
        // keys and characters still edit the text.
        ASSERT(_isCursorEnabled);
        _isCursorEnabled = false;
    } else if (message == EditReceiver::ENABLE_CURSOR) {
        ASSERT(!_isCursorEnabled);
        _isCursorEnabled = true;
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

std::string EditControl::ReceiveMessageReply(const std::string& query)
{
    if (query == EditReceiver::GET_VALUE)
        return _value;
    return MessageReceiver::ReceiveMessageReply(query);
}

void EditControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) { _press.PressOnArea(e, IsMouseInArea()); }

void EditControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) { _press.Release(e); }

void EditControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    _press.Move(e, HoverPress::Look::PASSIVE, IsMouseInArea());
    // Runs at every move while the press is held, so the cursor follows a drag as well as a click.
    if (e->IsMouseCaptured() && _press.IsHeld())
        PlaceCursorByMouse();
    // Keys and characters are told apart by the event's own class.
    if (KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->()))
        OnKey(*key);
    else if (CharEvent* character = dynamic_cast<CharEvent*>(e.operator->()))
        OnChar(*character);
}

void EditControl::PlaceCursorByMouse()
{
    RenderDevice& device = GetRenderDevice();
    int textLeft = GetTextLeft(GetScreenPos().x);
    int mouseX = GetLastMousePos().x;
    std::string::size_type bestPos = std::string::npos;
    int bestDistance = INT_MAX;
    unsigned character = 0;
    // Walks the character boundaries, byte being the offset and character the cursor position.
    // With the text at x 100, boundaries at widths 0, 10 and 20 and the mouse at 116, the
    // distances are 16, 6 and 4, so position 2 wins.
    for (unsigned byte = 0;; ++character) {
        int prefixWidth = device.GetTextWidth(_fontName, _value.substr(0, byte));
        int distance = Math::Abs(prefixWidth + textLeft - mouseX);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestPos = character;
        }
        // Tested after measuring, so the boundary behind the last character is a candidate too and
        // an empty text gives position 0.
        if (byte >= _value.length())
            break;
        // Moves byte past one whole character; stepping by single bytes would cut a multi-byte
        // character in two.
        utils::Utf8_ReadChar(_value, byte);
    }
    ASSERT(bestPos != std::string::npos);
    if (bestPos != std::string::npos)
        _cursorPos = unsigned(bestPos);
}

void EditControl::OnKey(KeyDownEvent& key)
{
    if (key.IsKeyHandled())
        return;
    unsigned length = utils::Utf8_StringLength(_value);
    switch (key.GetKey()) {
    case win32::VK_BACK:
        CheckCursorRange();
        if (_cursorPos > 0) {
            // Backspace removes the character before the cursor, so the cursor steps back with it;
            // Delete removes the one after it and the cursor stays.
            _value = utils::Utf8_Erase(_value, _cursorPos - 1, 1);
            --_cursorPos;
        }
        CheckCursorRange();
        break;
    case win32::VK_END: _cursorPos = length; break;
    case win32::VK_HOME: _cursorPos = 0; break;
    case win32::VK_LEFT:
        if (_cursorPos > 0)
            --_cursorPos;
        break;
    case win32::VK_RIGHT:
        if (_cursorPos < length)
            ++_cursorPos;
        break;
    case win32::VK_DELETE:
        CheckCursorRange();
        if (_cursorPos < length)
            _value = utils::Utf8_Erase(_value, _cursorPos, 1);
        CheckCursorRange();
        break;
    // Keys the field has no use for stay unhandled, so that other controls can still take them.
    default: return;
    }
    // An editing key counts as taken even when it changed nothing, such as Backspace at the start
    // of the text.
    key.SetKeyHandled();
}

void EditControl::OnChar(CharEvent& character)
{
    if (character.IsCharHandled())
        return;
    // A character beyond the code page comes as its text; the disallowed
    // symbols all lie within every page.
    std::string typed = character.GetText();
    if (typed.empty()) {
        char byte = static_cast<char>(character.GetChar());
        // A disallowed symbol is dropped without being marked handled, unlike one that does not
        // fit.
        if (_disallowedSymbols.find(byte) != std::string::npos)
            return;
        // _value is UTF-8, while the byte belongs to the program's code page.
        typed = ConvertToUtf8(std::string(1, byte), GetCodepage());
    }
    // The insertion is tried on a copy, so a character refused below leaves the text and cursor
    // untouched.
    std::string newValue = _value;
    ASSERT_TEXT(_cursorPos <= newValue.length(), "0 <= _cursorPos && _cursorPos <= newValue.length()");
    newValue = utils::Utf8_Insert(newValue, _cursorPos, typed);
    RenderDevice& device = GetRenderDevice();
    int newWidth = device.GetTextWidth(_fontName, newValue);
    // A character the font draws with no width would be typed unseen.
    if (newWidth == device.GetTextWidth(_fontName, _value))
        return;
    // A character that does not fit is swallowed, so it does not go on to another control. A text
    // that a script set wider than the field takes no typing until it has been shortened enough.
    if (newWidth > _width) {
        character.SetCharHandled();
        return;
    }
    _value = newValue;
    ++_cursorPos;
    ASSERT_TEXT(_cursorPos <= _value.length(), "0 <= _cursorPos && _cursorPos <= _value.length()");
    character.SetCharHandled();
}
