/*
 * Builds the child controls from the element and forwards each call to them. Input goes through
 * the list in order with one shared event object, so what an earlier child marks on it is visible
 * to the later ones.
 */
#include "game/gui/tree/FixedChildrenListControl.h"

#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

FixedChildrenListControl::FixedChildrenListControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe)
{
    if (xe == NULL)
        return;
    ObjectWeakPointer<XmlElement> children = xe->GetFirstChildElement("children");
    if (children == NULL)
        return;
    // The children receive this object as parent while it is still being constructed, so their
    // constructors cannot count on anything a derived class adds.
    for (ObjectWeakPointer<XmlElement> child = children->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement())
        _children.push_back(CreateControl(ObjectWeakPointer<Control>(this), child));
}

FixedChildrenListControl::~FixedChildrenListControl() noexcept(false)
{
    // Released here, while the parent they point to still has its members.
    _children.clear();
    _parent = ObjectWeakPointer<Control>();
}

void FixedChildrenListControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    for (auto& child : _children)
        child->OnMouseDown(e);
}

void FixedChildrenListControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    for (auto& child : _children)
        child->OnMouseUp(e);
}

void FixedChildrenListControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The loop does not stop when a child takes the mouse: later children still get the move and
    // must check its flags themselves, as InvisibleControl does.
    for (auto& child : _children)
        child->OnMouseMove(e);
}

void FixedChildrenListControl::Draw()
{
    for (auto i = _children.rbegin(); i != _children.rend(); ++i)
        (*i)->Draw();
}

void FixedChildrenListControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    for (auto i = _children.rbegin(); i != _children.rend(); ++i)
        visit(*i);
}

void FixedChildrenListControl::Update(float dt)
{
    for (auto& child : _children)
        child->Update(dt);
}
