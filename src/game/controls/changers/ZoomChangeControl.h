#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/changers/CommonZoomControl.h"

#include <map>
#include <string>

// Scales its children evenly between named zoom levels ("namedZooms") at a
// constant rate ("speed", zoom units per second): "change zoom to " + name
// sets out for a level, "jump zoom to " + name takes it at once.
class ZoomChangeControl : public CommonZoomControl, public MessageReceiver {
public:
    ZoomChangeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    float GetCurrentZoom() const { return _currentZoom; }

private:
    float GetNamedZoom(const std::string& destinationName) const;

    std::map<std::string, float> _zooms;
    float _speed;
    float _currentZoom;
    float _destinationZoom;
};
