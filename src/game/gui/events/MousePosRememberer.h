#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/geometry/Point.h"

// The last mouse position a control saw; hit tests between moves use it.
class MousePosRememberer : public virtual Interface {
public:
    Point GetLastMousePos() const { return _isMousePosKnown ? _lastMousePos : Point(); }

protected:
    void RememberMousePos(Point position)
    {
        _lastMousePos = position;
        _isMousePosKnown = true;
    }

private:
    Point _lastMousePos;
    bool _isMousePosKnown = false;
};
