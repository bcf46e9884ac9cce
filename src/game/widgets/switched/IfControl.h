#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/storage/store/Variable.h"

// A container whose children take input, update and draw only while a stored
// boolean ("variable": "global:name" or "local:name", "default" when it is
// undefined) is true. The value is read at every call, so a change shows at
// the next event or frame.
class IfControl : public FixedChildrenListControl {
public:
    IfControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~IfControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

private:
    bool IsOn() { return _condition->GetValue(); }

    ObjectSmartPointer<Variable<bool>> _condition;
};
