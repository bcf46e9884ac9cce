#pragma once
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"

#include <string>

// Prints the mouse position in GUI coordinates, for developers: "x, y", and
// "0, 0" until the mouse first moves.
class MousePosControl : public Control, public MousePosRememberer {
public:
    // The child "font" names the font ("name").
    MousePosControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    // Remembers the position and leaves the event unhandled.
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float) override {}

    std::string GetText() const;

private:
    std::string _fontName;
};
