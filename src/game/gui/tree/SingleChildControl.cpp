/*
 * Forwards mouse events, drawing and updates to one child through Pass, which keeps a flag raised
 * while the child runs. Both setters assert that the flag is down, since replacing the child in
 * the middle of its own call could destroy it. With no child, the forwarded calls do nothing.
 */
#include "game/gui/tree/SingleChildControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

// Lets the child go while this control's own members are still alive, before their destruction
// begins.
SingleChildControl::~SingleChildControl() noexcept(false) { _child = ObjectSmartPointer<Control>(); }

template <class Call>
void SingleChildControl::Pass(Call call)
{
    if (_child == NULL)
        return;
    // The child is held for the call, so that even a replacement that slipped
    // past the check could not free it under its own feet.
    ObjectSmartPointer<Control> child = _child;
    // Its destructor lowers the flag on every way out of Pass, an exception included; a flag left
    // raised would fail the next replacement's assertion.
    struct Inside {
        bool& flag;
        ~Inside() { flag = false; }
    } inside{_isControlFlowInside};
    _isControlFlowInside = true;
    call(child);
}

void SingleChildControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    Pass([&](ObjectSmartPointer<Control>& c) { c->OnMouseDown(e); });
}

void SingleChildControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    Pass([&](ObjectSmartPointer<Control>& c) { c->OnMouseUp(e); });
}

void SingleChildControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    Pass([&](ObjectSmartPointer<Control>& c) { c->OnMouseMove(e); });
}

void SingleChildControl::Draw()
{
    Pass([&](ObjectSmartPointer<Control>& c) { c->Draw(); });
}

void SingleChildControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    if (_child != NULL)
        visit(_child);
}

void SingleChildControl::Update(float dt)
{
    Pass([&](ObjectSmartPointer<Control>& c) { c->Update(dt); });
}

void SingleChildControl::SetChildFromXml(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT(!_isControlFlowInside);
    // The old child is let go before the new one is built, so GetChild gives null until
    // CreateControl returns.
    _child = ObjectSmartPointer<Control>();
    xe->VisitTree();
    _child = CreateControl(ObjectWeakPointer<Control>(this), xe);
}

void SingleChildControl::SetChild(ObjectSmartPointer<Control> child)
{
    ASSERT(!_isControlFlowInside);
    _child = child;
}
