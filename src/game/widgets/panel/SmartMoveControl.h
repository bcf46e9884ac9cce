#pragma once
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/storage/store/PermanentVariable.h"

#include <string>

// A container that slides its children between a hidden and a shown position
// as a per-player string says ("in" or "out"), and slides out again when the
// mouse stays still for a while; moving the mouse brings it back while the
// variable still says "in".
class SmartMoveControl : public FixedChildrenListControl {
public:
    static constexpr int ACTION_IN = 0;
    static constexpr int ACTION_OUT = 1;
    static constexpr int ACTION_MOVING_IN = 2;
    static constexpr int ACTION_MOVING_OUT = 3;

    SmartMoveControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SmartMoveControl() noexcept(false) override;

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Update(float dt) override;

    int GetAction() const { return _action; }
    Point GetPosition() const { return _position; }

private:
    void MoveIn();
    void MoveOut();
    bool IsOutOrMovingOut() const { return _action == ACTION_OUT || _action == ACTION_MOVING_OUT; }

    float _time;
    float _moveTimer = 0;
    Point _inPosition;
    Point _outPosition;
    float _hideOut;
    float _hideTimer = 0;
    Point _lastMousePosition;
    ObjectSmartPointer<PermanentVariable<Local, std::string>> _stateVariable;
    std::string _lastState;
    // Read with the rest of the data; the slide itself is a straight line.
    KeySpline _path;
    int _action;
};
