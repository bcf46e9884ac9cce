#pragma once
#include "game/controls/masks/ZGlassControl.h"

#include <string>

// A glass that sends its message ("message" "receiver", "value") on every
// press it takes and, unless "interceptKeyDown" is false, on every key press.
class MessageZGlassControl : public ZGlassControl {
public:
    MessageZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

private:
    std::string _receiver;
    std::string _message;
    bool _interceptKeyDown;
};
