#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/Color.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>

// A line of text that "flash" overlays once with a coloured glow rising to
// its maximum alpha at half the period and back.
class FlashingStringControl : public MouseTransparentControl, public MessageReceiver {
public:
    FlashingStringControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    bool IsFlashing() const { return _isFlashing; }
    // The alpha of the overlay, 0 while idle.
    float GetFlashAlpha() const;

private:
    std::string _fontName;
    int _align;
    std::string _text;
    Color _flashColor;
    float _period;
    float _maxAlpha;
    bool _isFlashing = false;
    // Share of the period gone.
    float _time = 0;
};
