#pragma once
#include "game/gui/motion/CommonMovingControl.h"
#include "game/gui/motion/InOutTrip.h"

// Slides its children between its two named places, "in" and "out", in a
// fixed time along an easing curve: the panels that come in and go out of
// the start screen, the help, the main menu and the shop. It moves its own
// place in its parent, so input follows the children. It starts at one of
// its places, and keys pressed during a move reach nobody inside or after it;
// a press during a move reaches nothing inside it.
class InOutMovingControl : public CommonMovingControl {
public:
    InOutMovingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Update(float dt) override;

    bool IsMoving() override;
    void StopMoving() override;
    // "in" or "out".
    void StartMoving(const std::string& place) override;

private:
    InOutTrip _trip;
};
