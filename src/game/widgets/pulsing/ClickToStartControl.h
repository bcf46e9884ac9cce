#pragma once
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>

// The invitation to click: a text centred on its point that fades in once,
// then pulses in size and glow.
class ClickToStartControl : public MouseTransparentControl {
public:
    ClickToStartControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    float GetAlpha() const { return _alpha; }

private:
    std::string _text;
    std::string _fontName;
    float _time = 0;
    float _alpha = 0;
};
