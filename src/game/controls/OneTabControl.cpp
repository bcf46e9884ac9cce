/*
 * Draws a tab as one of three pictures and lets the pointer switch a rear tab to active and back.
 * OnMouseMove makes that switch by testing the opaque pixels of the current picture, OnMouseDown
 * relies on the resulting state when it takes a press, and OnMouseUp gives the press back. The
 * children get every mouse event first. The handlers here neither enter nor leave FRONT.
 */
#include "game/controls/OneTabControl.h"

#include "game/app/ResourceManager.h"
#include "game/core/Assert.h"
#include "game/gui/MouseDownEvent.h"
#include "game/gui/MouseMoveEvent.h"
#include "game/gui/MouseUpEvent.h"
#include "game/storage/XmlElement.h"

OneTabControl::OneTabControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    ResourceManager& resources = GetResourceManager();
    _frontTexture = resources.GetTexture(textures->GetStringAttribute("frontId"));
    _rearTexture = resources.GetTexture(textures->GetStringAttribute("rearId"));
    _activeTexture = resources.GetTexture(textures->GetStringAttribute("activeId"));
}

OneTabControl::~OneTabControl() noexcept(false) {}

// Tests the last remembered position, not that of a current event. A tab at (100, 50) with the
// pointer at (110, 55) asks for pixel (10, 5); transparent pixels do not count as the tab.
bool OneTabControl::IsMouseIn(const UsingPointer<Texture>& texture)
{
    Point p = GetLastMousePos() - GetScreenPos();
    return texture->IsOpaquePixel(p.x, p.y);
}

bool OneTabControl::IsMouseInFrontTexture() { return IsMouseIn(_frontTexture); }

bool OneTabControl::IsMouseInRearTexture() { return IsMouseIn(_rearTexture); }

bool OneTabControl::IsMouseInActiveTexture() { return IsMouseIn(_activeTexture); }

void OneTabControl::Capture(ObjectWeakPointer<MouseDownEvent> e) { _press.Take(e, true); }

void OneTabControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    FixedChildrenListControl::OnMouseDown(e);
    if (e->IsMouseCaptured())
        return;
    ASSERT(!_press.IsHeld());
    switch (_tabState) {
    case FRONT:
        if (IsMouseInFrontTexture())
            Capture(e);
        break;
    case REAR:
        // A rear tab under a pointer that no move has shown it yet takes
        // nothing: the press is not its to hold until it has turned Active.
        break;
    case ACTIVE:
        // Holds because presses and moves share the remembered position, and the move that left
        // the tab active had found it over this picture.
        ASSERT(IsMouseInActiveTexture());
        Capture(e);
        break;
    default: ASSERT(false); break;
    }
}

void OneTabControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    _press.GiveBack(e);
}

void OneTabControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Has to precede the hit tests below, which read the remembered position.
    RememberMousePos(e->GetMousePos());
    FixedChildrenListControl::OnMouseMove(e);
    // While the tab's own press is held, its state and picture stay as they are, even when the
    // pointer leaves it.
    if (e->IsMouseCaptured() && _press.IsHeld()) {
        e->ConfirmCapture();
        return;
    }
    // Read after the children had their turn, so a move one of them handled does not count as
    // free.
    bool isFree = !e->IsMouseHandled();
    // With the press held elsewhere, the tab still hides what lies behind it but does not turn
    // active.
    if (e->IsMouseCaptured()) {
        switch (_tabState) {
        case FRONT:
            if (isFree && IsMouseInFrontTexture())
                e->SetMouseHandled();
            break;
        case REAR:
            if (isFree && IsMouseInRearTexture())
                e->SetMouseHandled();
            break;
        case ACTIVE:
            // Another control took a press while the pointer rested here.
            _tabState = REAR;
            break;
        }
        return;
    }
    ASSERT(!_press.IsHeld());
    switch (_tabState) {
    case FRONT:
        if (isFree && IsMouseInFrontTexture())
            e->SetMouseHandled();
        break;
    case REAR:
        if (isFree && IsMouseInRearTexture()) {
            e->SetMouseHandled();
            e->SetActiveCursor();
            _tabState = ACTIVE;
        }
        break;
    case ACTIVE:
        if (isFree && IsMouseInActiveTexture()) {
            e->SetMouseHandled();
            e->SetActiveCursor();
        } else {
            // Reached when the pointer has left the opaque pixels or when something else handled
            // the move first.
            _tabState = REAR;
        }
        break;
    }
}

// The children over the picture.
void OneTabControl::Draw()
{
    const UsingPointer<Texture>* current = &_rearTexture;
    if (_tabState == FRONT)
        current = &_frontTexture;
    else if (_tabState == ACTIVE)
        current = &_activeTexture;
    ASSERT_TEXT(*current != NULL, "currentTexture != NULL");
    Point screen = GetScreenPos();
    (*current)->Draw(screen.x, screen.y);
    FixedChildrenListControl::Draw();
}
