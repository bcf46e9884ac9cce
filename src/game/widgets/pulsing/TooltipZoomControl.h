#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/changers/CommonZoomControl.h"
#include "game/core/curves/SplinePath.h"

// A tooltip that pops in and out: on "show" its children grow from nothing
// with a small overshoot, on "hide" they bulge and shrink to nothing. A
// hidden tooltip is drawn at a vanishing scale rather than not drawn.
class TooltipZoomControl : public CommonZoomControl, public MessageReceiver {
public:
    // Required attributes "showTime" (seconds of one animation; 0 or less
    // changes at once) and "zoom" (the scale until the first message, above 0).
    TooltipZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Update(float dt) override;
    // "show" or "hide"; either restarts the animation from its first key.
    void ReceiveMessage(const std::string& message) override;

    float GetZoom() const { return _zoom; }

private:
    void StartPath(const float (&keys)[4]);
    void SetBothZooms(float zoom);

    float _showTime;
    float _time;
    SplinePath<float> _zoomPath;
    // The factor last given to both axes, for mapping the mouse.
    float _zoom = 1;
};
