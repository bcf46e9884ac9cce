#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"

#include <string>
#include <vector>

class MouseDownEvent;
class MouseMoveEvent;
class MouseUpEvent;

// A run of rich text on one line. Every pass over a line first prepares each
// of its runs (measuring them) and then draws, inscribes or hit-tests each of
// them once; the pen moves along the line as the runs go.
class StaticTextSpanOrLink : public Interface {
public:
    // The text must not be empty and holds no control characters.
    explicit StaticTextSpanOrLink(const std::string& text);

    virtual void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) = 0;
    virtual void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) = 0;
    // Moves the pen left by the run's width, then tests the run's box there.
    virtual void OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e, bool& isMouseIn) = 0;
    // Measures the run for a pass: its width is added to the line's width so
    // far, and a line of limited width leaves the run what is left of it.
    virtual void PrepareDraw(int& width) = 0;
    // The same with the room given: the run is cut short with an ellipsis
    // where it is wider (-1: as wide as its text).
    virtual void PrepareDrawIn(int room, int& width) = 0;
    // The width of the run's whole text, uncut, as it would be drawn now.
    virtual int WholeWidth() = 0;
    virtual void Draw(Point& pos) = 0;
    virtual void Inscribe(std::vector<FPoint>& points, Point& pos) = 0;
};
