/*
 * Turns mouse events into the states of a pressable control: NORMAL, ACTIVE under the pointer,
 * PRESSED and DISABLED. A free move makes it ACTIVE, a press then captures the mouse, and until
 * the release moves switch it between PRESSED and NORMAL. _isMouseCapturedByThis tells its own
 * capture from another control's, and the asserts mark combinations of state and capture that must
 * not occur.
 */
#include "game/gui/PressableControl.h"

#include "game/core/Assert.h"
#include "game/gui/ButtonMessages.h"
#include "game/gui/MouseDownEvent.h"
#include "game/gui/MouseMoveEvent.h"
#include "game/gui/MouseUpEvent.h"
#include "game/storage/XmlElement.h"

bool PressableControl::IsMouseIn(const UsingPointer<Texture>& texture)
{
    // The picture is tested in its own coordinates: a pointer at (110, 55) over a control at (100,
    // 50) tests pixel (10, 5). Transparent parts do not count as the control.
    Point p = GetLastMousePos() - GetScreenPos();
    return texture->IsOpaquePixel(p.x, p.y);
}

void PressableControl::ReadSounds(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> sounds = xe->GetFirstChildElement("sounds");
    // Without the child both sound names stay unchanged; with it, both attributes are read without
    // a default.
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

// A disabled control swallows presses on its picture without reacting.
void PressableControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    ASSERT(!_isMouseCapturedByThis);
    if (e->IsMouseCaptured())
        return;
    switch (_state) {
    // Only a hovered control reacts, so a press that no move preceded passes by without being
    // captured.
    case NORMAL: break;
    case ACTIVE:
        e->SetMouseCaptured();
        _isMouseCapturedByThis = true;
        EnterPressed();
        break;
    case PRESSED: ASSERT(false); break;
    case DISABLED:
        if (IsMouseInDisabledTexture()) {
            e->SetMouseCaptured();
            _isMouseCapturedByThis = true;
        }
        break;
    }
}

void PressableControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (!e->IsMouseCaptured()) {
        ASSERT(!_isMouseCapturedByThis);
        return;
    }
    // The capture belongs to another control, which must release it itself.
    if (!_isMouseCapturedByThis)
        return;
    e->ReleaseCapture();
    _isMouseCapturedByThis = false;
    switch (_state) {
    // NORMAL here means that the pointer had left the picture when the button came up. Both cases
    // end in NORMAL, and the next free move over the picture makes the control ACTIVE again.
    case NORMAL:
    case PRESSED: EnterNormal(); break;
    case DISABLED: break;
    case ACTIVE: ASSERT(false); break;
    }
}

void PressableControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Stored before the branches, because IsMouseIn measures from the last mouse position.
    RememberMousePos(e->GetMousePos());
    // False once another control has handled this move, so of overlapping controls only one reacts
    // as being under the pointer.
    bool isFree = !e->IsMouseHandled();
    if (e->IsMouseCaptured() && _isMouseCapturedByThis) {
        e->ConfirmCapture();
        OnMoveWhileHolding(e, isFree);
    } else if (e->IsMouseCaptured()) {
        OnMoveTakenElsewhere(e, isFree);
    } else {
        ASSERT(!_isMouseCapturedByThis);
        OnFreeMove(e, isFree);
    }
}

// Leaving the picture while holding lets go of the look of the press; coming
// back takes it up again.
void PressableControl::OnMoveWhileHolding(ObjectWeakPointer<MouseMoveEvent> e, bool isFree)
{
    switch (_state) {
    case NORMAL:
        if (isFree && IsMouseInNormalTexture()) {
            EnterPressed();
            e->SetPressedCursor();
        }
        break;
    case PRESSED:
        if (isFree && IsMouseInHeldTexture())
            e->SetPressedCursor();
        else
            EnterNormal();
        break;
    case DISABLED: break;
    // Hover is entered only by a free move, so it cannot occur during a hold.
    case ACTIVE: ASSERT(false); break;
    }
}

void PressableControl::OnMoveTakenElsewhere(ObjectWeakPointer<MouseMoveEvent> e, bool isFree)
{
    switch (_state) {
    case NORMAL:
        // Handled without a change of look: the control still covers what lies beneath, but shows
        // no hover while another holds the mouse.
        if (isFree && IsMouseInNormalTexture())
            e->SetMouseHandled();
        break;
    case DISABLED:
        if (isFree && IsMouseInDisabledTexture())
            e->SetMouseHandled();
        break;
    case ACTIVE:
    case PRESSED:
        // Another control took a press while the pointer rested here: the
        // control lets go of its hover as when the pointer leaves it.
        EnterNormal();
        break;
    }
}

void PressableControl::OnFreeMove(ObjectWeakPointer<MouseMoveEvent> e, bool isFree)
{
    switch (_state) {
    case NORMAL:
        if (isFree && IsMouseInNormalTexture()) {
            e->SetMouseHandled();
            e->SetActiveCursor();
            EnterActive();
        }
        break;
    case ACTIVE:
        if (isFree && IsMouseInActiveTexture()) {
            e->SetMouseHandled();
            e->SetActiveCursor();
        } else {
            // Reached when the pointer leaves the picture and also when another control has
            // already handled the move.
            EnterNormal();
        }
        break;
    case DISABLED:
        if (isFree && IsMouseInDisabledTexture())
            e->SetMouseHandled();
        break;
    case PRESSED: ASSERT(false); break;
    }
}
