#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/changers/CommonZoomControl.h"
#include "game/core/curves/SplinePath.h"

// A heartbeat for its children: on "pulse" they shrink slightly and spring
// back once, to draw the eye to something that changed.
class PulseControl : public CommonZoomControl, public MessageReceiver {
public:
    // Required attribute "pulseTime": the length of one pulse in seconds.
    PulseControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Update(float dt) override;
    // "pulse", and only between pulses.
    void ReceiveMessage(const std::string& message) override;

    bool IsInPulse() const { return _isInPulse; }
    float GetZoom() const { return _zoom; }

private:
    float _pulseTime;
    float _pulsePosition = 0;
    bool _isInPulse = false;
    SplinePath<float> _zoomPath;
    // The factor last given to both axes.
    float _zoom = 1;
};
