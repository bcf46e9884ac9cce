#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Point.h"
#include "game/gui/motion/CommonMovingControl.h"

#include <map>
#include <string>

// Moves its children to any of its named places in a straight line at a
// constant speed ("speed", pixels per second) by moving its own place in its
// parent. The players screen moves its list with one.
class MovingControl : public CommonMovingControl {
public:
    MovingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Update(float dt) override;

    bool IsMoving() override { return _isMoving; }
    void StopMoving() override;
    void StartMoving(const std::string& place) override;

private:
    void Arrive();

    std::map<std::string, Point> _positions;
    int _speed;
    FPoint _currentPos;
    Point _destination;
    bool _isMoving = false;
};
