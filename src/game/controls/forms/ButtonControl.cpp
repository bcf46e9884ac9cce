/*
 * Gives a pressable control its looks, sounds and messages. Each state has its own texture and
 * event text, and the methods that set a state all go through EnterState, which changes the
 * texture, plays the sound and tells the receiver. The mouse tests use the texture of one state
 * each, so the area that reacts may differ between states. A single SmoothTextureChanger does the
 * drawing of whichever texture is current.
 */
#include "game/controls/forms/ButtonControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

ButtonControl::ButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : PressableControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    ResourceManager& resources = GetResourceManager();
    _normalTexture = resources.GetTexture(textures->GetStringAttribute("normalId"));
    _activeTexture = resources.GetTexture(textures->GetStringAttribute("activeId"));
    _pressedTexture = resources.GetTexture(textures->GetStringAttribute("pressedId"));
    // The frame is optional: without a "frameId" its offsets are not read and Draw leaves it out.
    std::string frameId = textures->GetStringAttributeOrDef("frameId", "");
    if (!frameId.empty()) {
        _frameTexture = resources.GetTexture(frameId);
        _frameOffset = Point(textures->GetIntAttribute("frameX"), textures->GetIntAttribute("frameY"));
    }
    // A button without this texture must not be disabled; SetDisabledState checks for it.
    if (textures->HasAttribute("disabledId"))
        _disabledTexture = resources.GetTexture(textures->GetStringAttribute("disabledId"));
    // Made before the flashing is read, which works on this same changer, and started with the
    // normal texture.
    _textureChanger = ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_normalTexture, CHANGE_TIME));
    ReadFlashing(xe, ObjectWeakPointer<SmoothTextureChanger>(_textureChanger), _normalTexture, _activeTexture);
    ReadSounds(xe);
    ObjectWeakPointer<XmlElement> events = xe->GetFirstChildElement("events");
    // Without this element the receiver stays empty and EnterState sends nothing.
    if (events != NULL) {
        _eventReceiver = events->GetStringAttribute("receiver");
        _onActive = events->GetStringAttribute("onActive");
        _onPressed = events->GetStringAttribute("onPressed");
        _onNormal = events->GetStringAttribute("onNormal");
        _onDisabled = events->GetStringAttribute("onDisabled");
    }
}

ButtonControl::~ButtonControl() noexcept(false) {}

// An empty event text is sent too: the receiver learns of every change.
void ButtonControl::EnterState(State state, const UsingPointer<Texture>& texture, const std::string& event)
{
    // State and texture change before the message is sent, so a receiver that looks at the button
    // finds it in its new state.
    SetState(state);
    _textureChanger->ChangeTexture(texture);
    // Becoming normal or disabled plays no sound.
    if (state == ACTIVE)
        PlayActiveSound();
    else if (state == PRESSED)
        PlayPressedSound();
    if (!_eventReceiver.empty())
        MessageServer::SendMessage(_eventReceiver, event);
}

void ButtonControl::SetNormalState() { EnterState(NORMAL, _normalTexture, _onNormal); }

void ButtonControl::SetActiveState() { EnterState(ACTIVE, _activeTexture, _onActive); }

void ButtonControl::SetPressedState() { EnterState(PRESSED, _pressedTexture, _onPressed); }

void ButtonControl::SetDisabledState()
{
    ASSERT(_disabledTexture != NULL);
    EnterState(DISABLED, _disabledTexture, _onDisabled);
}

bool ButtonControl::IsMouseInNormalTexture() { return IsMouseIn(_normalTexture); }

bool ButtonControl::IsMouseInActiveTexture() { return IsMouseIn(_activeTexture); }

bool ButtonControl::IsMouseInPressedTexture() { return IsMouseIn(_pressedTexture); }

bool ButtonControl::IsMouseInDisabledTexture() { return IsMouseIn(_disabledTexture); }

// The plate is measured by the normal texture in every state, so it keeps its size while other
// textures are shown.
Rect ButtonControl::GetPlate()
{
    Point screen = GetScreenPos();
    return _normalTexture->GetRect().MovedTo(screen.x, screen.y);
}

void ButtonControl::Draw()
{
    Point screen = GetScreenPos();
    _textureChanger->Draw(screen.x, screen.y);
    // Drawn over the button and offset from its corner: at screen (100, 50) an offset of (-4, -6)
    // puts the frame at (96, 44).
    if (_frameTexture != NULL)
        _frameTexture->Draw(screen.x + _frameOffset.x, screen.y + _frameOffset.y);
}

void ButtonControl::Update(float dt) { _textureChanger->Update(dt); }

void ButtonControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // An active button should have the mouse inside its active texture when a free press comes.
    // The check only guards that; the press goes on to the base class either way.
    if (!e->IsMouseCaptured() && GetState() == ACTIVE)
        ASSERT(IsMouseInActiveTexture());
    PressableControl::OnMouseDown(e);
}
