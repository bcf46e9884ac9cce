#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"

// Holds one child, which can be replaced at run time, but never while a call
// passes through this control: the child being replaced could be the caller.
class SingleChildControl : public Control {
public:
    using Control::Control;
    ~SingleChildControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;

    // Builds the child from the element, with this control as its parent.
    void SetChildFromXml(ObjectWeakPointer<XmlElement> xe);
    // Takes a control built elsewhere; its parent link stays as it was built.
    void SetChild(ObjectSmartPointer<Control> child);
    ObjectWeakPointer<Control> GetChild() { return _child; }

private:
    template <class Call>
    void Pass(Call call);

    ObjectSmartPointer<Control> _child;
    bool _isControlFlowInside = false;
};
