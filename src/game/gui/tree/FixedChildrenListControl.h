#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"

#include <list>

// A container whose children, read once from the "children" element, never
// change. The list runs from front to back: input and updates go first to
// last, drawing last to first, so the first child is on top.
class FixedChildrenListControl : public Control {
public:
    FixedChildrenListControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~FixedChildrenListControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;

    const std::list<ObjectSmartPointer<Control>>& GetChildren() const { return _children; }

private:
    std::list<ObjectSmartPointer<Control>> _children;
};
