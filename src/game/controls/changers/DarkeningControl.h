#pragma once
#include "game/controls/changers/FadeControl.h"

#include <string>

// Fades the screen to black in half a second, sends its message ("message"
// "receiver", "value") once when it is dark, and stays black until removed.
class DarkeningControl : public FadeControl {
public:
    DarkeningControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Update(float dt) override;
    void Draw() override;

private:
    std::string _message;
    std::string _receiver;
};
