/*
 * A clickable run of text that holds two spans of the same words in different fonts and shows one
 * of them. OnMouseMove picks the span from the pointer's place, the event's capture state and the
 * held press. OnMouseDown and OnMouseUp take no position and go by that choice, so a move must
 * come before a click for the link to react. A release inside sends the configured message to its
 * receiver.
 */
#include "game/gui/text/StaticTextLink.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/text/TextAttributes.h"

#include <map>

namespace {

// Leaves the sample's own pan.
const int KEEP_PAN = -101;

// Every name the constructor requires must also stand here, or a correct link would be reported as
// having an unknown attribute.
const char* const LINK_ATTRIBUTES[] = {"normalFontName", "activeFontName", "receiver",
                                       "message",        "activeSound",    "pressedSound"};

std::string Required(const std::map<std::string, std::string>& map, const std::string& name)
{
    auto i = map.find(name);
    ASSERT_TEXT(i != map.end(), "i != map.end() (link attribute \"" + name + "\")");
    // If the assertion returns, a missing attribute becomes an empty string.
    return i != map.end() ? i->second : std::string();
}

} // namespace

StaticTextLink::StaticTextLink(const std::string& text, const std::string& attributes,
                               ObjectSmartPointer<TextFormat> format)
    : StaticTextSpanOrLink(text)
{
    std::map<std::string, std::string> map = ParseAttributes(attributes);
    for (const auto& attribute : map) {
        bool known = false;
        for (const char* name : LINK_ATTRIBUTES)
            known = known || attribute.first == name;
        ASSERT_TEXT(known, "false (link attribute \"" + attribute.first + "\")");
    }
    std::string normalFontName = Required(map, "normalFontName");
    std::string activeFontName = Required(map, "activeFontName");
    _receiver = Required(map, "receiver");
    _message = Required(map, "message");
    _activeSound = Required(map, "activeSound");
    _pressedSound = Required(map, "pressedSound");
    // The runs get no attributes of their own; they share the line's format except for the font
    // name.
    _normalSpan =
        ObjectSmartPointer<StaticTextSpan>(new StaticTextSpan(text, "", format->WithFontName(normalFontName)));
    _activeSpan =
        ObjectSmartPointer<StaticTextSpan>(new StaticTextSpan(text, "", format->WithFontName(activeFontName)));
    _currentSpan = _normalSpan;
}

void StaticTextLink::OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e, bool& isMouseIn)
{
    // Remembered before the look can change, so that the sound below is tied to the link lighting
    // up and does not repeat on each move while it stays lit.
    bool wasActive = IsActive();
    // The test uses the span shown until now, and the look is switched afterwards.
    _currentSpan->OnMouseMove(pos, e, isMouseIn);
    // The link keeps its own look while the pointer moves: it lights under the
    // pointer whatever covers it, and leaves the hover to what lies behind.
    if (e->IsMouseCaptured() && _press.IsHeld()) {
        // A press that began on this link keeps the capture even while the pointer is outside;
        // there the link goes dark, and it lights again when the pointer comes back.
        e->ConfirmCapture();
        if (isMouseIn) {
            e->SetPressedCursor();
            _currentSpan = _activeSpan;
        } else {
            _currentSpan = _normalSpan;
        }
    } else if (e->IsMouseCaptured()) {
        // Dragged across from elsewhere: it hides what is behind but stays dark.
        if (!e->IsMouseHandled() && isMouseIn)
            e->SetMouseHandled();
        _currentSpan = _normalSpan;
    } else {
        // Without a capture no press may still be held on this link.
        ASSERT(!_press.IsHeld());
        if (!e->IsMouseHandled() && isMouseIn) {
            e->SetMouseHandled();
            e->SetActiveCursor();
            _currentSpan = _activeSpan;
        } else {
            _currentSpan = _normalSpan;
        }
    }
    // Coming back onto the link with the button held plays the pressed sound, a plain hover the
    // active one.
    if (!wasActive && IsActive())
        PlaySound(_press.IsHeld() ? _pressedSound : _activeSound);
}

void StaticTextLink::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // The sound depends on the press being accepted, not on the event alone.
    if (_press.Press(e, IsActive(), false) == HoverPress::Change::PRESSED)
        PlaySound(_pressedSound);
}

void StaticTextLink::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    // Letting go after dragging off the link sends nothing, which gives the player a way to cancel
    // a click.
    if (_press.Release(e, IsActive()) == HoverPress::Change::RELEASED_INSIDE)
        MessageServer::SendMessage(_receiver, _message);
}

void StaticTextLink::PlaySound(const std::string& name) { Sound::GetSoundSystem().PlaySample(name, KEEP_PAN, false); }
