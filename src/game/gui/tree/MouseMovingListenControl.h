#pragma once
#include "game/core/geometry/Point.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>

// Tells its receiver when the user has left the mouse alone for "time"
// seconds ("onIdle") and when the mouse moves or clicks again ("onAction"),
// once each per idle period. It listens whatever lies above it.
class MouseMovingListenControl : public MouseTransparentControl {
public:
    MouseMovingListenControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override { OnActivity(); }
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override { OnActivity(); }
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override {}
    void Update(float dt) override;

private:
    void OnActivity();

    Point _lastMousePos;
    float _time;
    float _timeLeft;
    std::string _onAction;
    std::string _onIdle;
    std::string _receiver;
};
