#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <string>

// Fades its children between opacities at a constant rate ("speed" "value",
// alpha units per second): "change alpha to " + number sets out for it,
// "jump alpha to " + number takes it at once. It starts fully hidden or fully
// shown ("start" 0 or 1). Opacities beyond 0..1 are kept but drawn clamped.
class AlphaChangeControl : public FixedChildrenListControl, public MessageReceiver {
public:
    AlphaChangeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    float GetCurrentAlpha() const { return _currentAlpha; }

private:
    // The opacity that ends the message; reported when it is not a number.
    float ReadAlpha(const std::string& message, const std::string& number) const;

    float _currentAlpha;
    float _destinationAlpha;
    float _speed = 0;
};
