/*
 * Turns mouse events into state changes of a button. Each handler hands its event to _hoverPress,
 * which keeps track of the press and reports what changed, and that report decides which of
 * EnterNormal, EnterActive and EnterPressed runs. Nothing here writes _state, so a subclass must
 * call SetState from those methods, or the next event is judged by the old state. Hit tests use
 * the remembered mouse position, which OnMouseMove refreshes.
 */
#include "game/gui/buttons/PressableControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/buttons/ButtonMessages.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

bool PressableControl::IsMouseIn(const UsingPointer<Texture>& texture)
{
    // The pixel test wants coordinates inside the picture: a mouse at (130, 50) over a control at
    // (100, 40) tests pixel (30, 10).
    Point p = GetLastMousePos() - GetScreenPos();
    return texture->IsOpaquePixel(p.x, p.y);
}

void PressableControl::ReadSounds(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> sounds = xe->GetFirstChildElement("sounds");
    if (sounds == NULL)
        return;
    _activeSound = sounds->GetStringAttribute("activeId");
    _pressedSound = sounds->GetStringAttribute("pressedId");
}

void PressableControl::PlayActiveSound() const { ButtonMessages::Play(_activeSound); }

void PressableControl::PlayPressedSound() const { ButtonMessages::Play(_pressedSound); }

void PressableControl::ReadFlashing(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<SmoothTextureChanger> changer,
                                    const UsingPointer<Texture>& normal, const UsingPointer<Texture>& active)
{
    ObjectWeakPointer<XmlElement> flashing = xe->GetFirstChildElement("flashing");
    if (flashing == NULL)
        return;
    float period = flashing->GetFloatAttribute("period");
    float maxAlpha = flashing->GetFloatAttribute("maxAlpha");
    changer->StartFlashing(normal, active, period, maxAlpha);
}

bool PressableControl::IsMouseInStateTexture()
{
    switch (_state) {
    case NORMAL: return IsMouseInNormalTexture();
    case ACTIVE: return IsMouseInActiveTexture();
    case PRESSED: return IsMouseInHeldTexture();
    case DISABLED: return IsMouseInDisabledTexture();
    }
    return false;
}

// A disabled control swallows presses on its picture without reacting.
void PressableControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    ASSERT(_state != PRESSED || _hoverPress.IsHeld());
    bool takesIt = _state == ACTIVE || (_state == DISABLED && IsMouseInDisabledTexture());
    // The second check of ACTIVE keeps a press swallowed by a disabled control from entering
    // Pressed.
    if (_hoverPress.Press(e, takesIt, _state == ACTIVE) == HoverPress::Change::PRESSED && _state == ACTIVE)
        EnterPressed();
}

void PressableControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_hoverPress.Release(e, _state == PRESSED) == HoverPress::Change::NONE)
        return;
    switch (_state) {
    // A press dragged off the picture has already put the state back to NORMAL, so EnterNormal can
    // run twice in a row and must bear it.
    case NORMAL:
    case PRESSED: EnterNormal(); break;
    case DISABLED: break;
    // A press taken in ACTIVE goes on to PRESSED, so the end of a held press is not expected to
    // find ACTIVE.
    case ACTIVE: ASSERT(false); break;
    }
}

// Leaving the picture while holding lets go of the look of the press; coming
// back takes it up again.
void PressableControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // This has to come before the hit test below, since IsMouseIn reads the remembered position
    // and would otherwise judge the previous one.
    RememberMousePos(e->GetMousePos());
    HoverPress::Look look = HoverPress::Look::IDLE;
    if (_state == DISABLED)
        look = HoverPress::Look::PASSIVE;
    else if (_state == ACTIVE || _state == PRESSED)
        look = HoverPress::Look::HOVERED;
    switch (_hoverPress.Move(e, look, IsMouseInStateTexture())) {
    case HoverPress::Change::ENTERED: EnterActive(); break;
    case HoverPress::Change::DRAGGED_IN: EnterPressed(); break;
    case HoverPress::Change::LEFT:
    case HoverPress::Change::DRAGGED_OUT: EnterNormal(); break;
    default: break;
    }
}
