/*
 * Draws one tab in the picture of its state and decides by that picture's opaque pixels whether
 * the mouse is on it. Moves drive the change between Rear and Active through `_hoverPress`, which
 * also holds a press until its release. Front is never set here: it comes from outside through
 * SetTabState. Children get each mouse event before the tab does.
 */
#include "game/controls/forms/OneTabControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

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

bool OneTabControl::IsMouseIn(const UsingPointer<Texture>& texture)
{
    // The test uses coordinates inside the picture: a pointer at (110, 45) over a tab at (100, 40)
    // tests pixel (10, 5). Transparent parts do not belong to the tab.
    Point p = GetLastMousePos() - GetScreenPos();
    return texture->IsOpaquePixel(p.x, p.y);
}

bool OneTabControl::IsMouseInFrontTexture() { return IsMouseIn(_frontTexture); }

bool OneTabControl::IsMouseInRearTexture() { return IsMouseIn(_rearTexture); }

bool OneTabControl::IsMouseInActiveTexture() { return IsMouseIn(_activeTexture); }

const UsingPointer<Texture>& OneTabControl::StateTexture() const
{
    switch (_tabState) {
    case FRONT: return _frontTexture;
    case ACTIVE: return _activeTexture;
    // Rear shares the return after the switch, so the function yields a picture on every path.
    case REAR: break;
    }
    return _rearTexture;
}

// The tab shows nothing of a press it holds: its tab set reads the capture.
void OneTabControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    FixedChildrenListControl::OnMouseDown(e);
    if (e->IsMouseCaptured())
        return;
    bool takesIt = false;
    switch (_tabState) {
    case FRONT: takesIt = IsMouseInFrontTexture(); break;
    case REAR:
        // A rear tab under a pointer that no move has shown it yet takes
        // nothing: the press is not its to hold until it has turned Active.
        break;
    case ACTIVE:
        // The tab turned Active on a test of its rear picture, so the active picture has to be
        // opaque at the same point for this to hold.
        ASSERT(IsMouseInActiveTexture());
        takesIt = true;
        break;
    }
    _hoverPress.Press(e, takesIt, false);
}

void OneTabControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    _hoverPress.Release(e, false);
}

void OneTabControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The position is stored before anything tests it. OnMouseDown relies on it too, as it looks
    // at the last remembered position and not at the event's.
    RememberMousePos(e->GetMousePos());
    FixedChildrenListControl::OnMouseMove(e);
    HoverPress::Look look = HoverPress::Look::IDLE;
    if (_tabState == FRONT)
        look = HoverPress::Look::PASSIVE;
    else if (_tabState == ACTIVE)
        look = HoverPress::Look::HOVERED;
    // The area tested is that of the picture shown before this move, since the state changes only
    // after the answer.
    switch (_hoverPress.Move(e, look, IsMouseIn(StateTexture()))) {
    case HoverPress::Change::ENTERED: _tabState = ACTIVE; break;
    case HoverPress::Change::LEFT: _tabState = REAR; break;
    default: break;
    }
}

// The children over the picture.
void OneTabControl::Draw()
{
    const UsingPointer<Texture>& current = StateTexture();
    ASSERT_TEXT(current != NULL, "currentTexture != NULL");
    Point screen = GetScreenPos();
    current->Draw(screen.x, screen.y);
    FixedChildrenListControl::Draw();
}
