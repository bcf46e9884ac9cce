#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"

#include <vector>

class MouseDownEvent;
class MouseMoveEvent;
class MouseUpEvent;

// A block of rich text: a line or a div of lines. The pen's x is the anchor
// every line aligns on; its y is the top of the block, and drawing moves it
// below the block. Hit tests run bottom up: the caller first skips the pen
// below the whole block and then climbs back line by line.
class StaticTextDivOrLine : public Interface {
public:
    virtual void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) = 0;
    virtual void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) = 0;
    virtual void SkipDown(Point& pos) = 0;
    virtual void OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e) = 0;
    virtual void Draw(Point& pos) = 0;
    virtual void Inscribe(std::vector<FPoint>& points, Point& pos) = 0;
};
