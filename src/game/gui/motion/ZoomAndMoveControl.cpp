#include "game/gui/motion/ZoomAndMoveControl.h"

#include "game/core/Assert.h"
#include "game/core/Vector3.h"
#include "game/gui/tree/NamedChildList.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/XmlElement.h"

#include <map>
#include <string>
#include <utility>

namespace {

FPoint ToFPoint(Point p) { return FPoint(float(p.x), float(p.y)); }

} // namespace

// From here on the drawing translation stands for the control's place, so the
// children's screen positions leave it out.
ZoomAndMoveControl::ZoomAndMoveControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonMovingControl(parent, xe), _currentPos(ToFPoint(GetScreenPos())), _trip(xe, GetScreenPos())
{
    bool isUniformZoom = xe->HasAttribute("zoom");
    if (isUniformZoom) {
        _currentXZoom = _currentYZoom = xe->GetFloatAttribute("zoom");
    } else if (xe->HasAttribute("xZoom") && xe->HasAttribute("yZoom")) {
        _currentXZoom = xe->GetFloatAttribute("xZoom");
        _currentYZoom = xe->GetFloatAttribute("yZoom");
    } else {
        ASSERT(false);
    }
    ASSERT(_currentXZoom > 0.0f);
    ASSERT(_currentYZoom > 0.0f);
    _position = Point();
    ReadNamedZooms(xe, isUniformZoom);
}

void ZoomAndMoveControl::ReadNamedZooms(ObjectWeakPointer<XmlElement> xe, bool isUniformZoom)
{
    std::map<std::string, std::pair<float, float>> zooms;
    NamedChildList::Read(xe, "namedZooms", "zoom", true,
                         [&](const std::string& name, ObjectWeakPointer<XmlElement> oneZoomXml) {
                             ASSERT(zooms.find(name) == zooms.end());
                             if (isUniformZoom) {
                                 float zoom = oneZoomXml->GetFloatAttribute("value");
                                 ASSERT(zoom > 0.0f);
                                 zooms[name] = std::make_pair(zoom, zoom);
                             } else {
                                 float xZoom = oneZoomXml->GetFloatAttribute("xValue");
                                 float yZoom = oneZoomXml->GetFloatAttribute("yValue");
                                 ASSERT(xZoom > 0.0f);
                                 ASSERT(yZoom > 0.0f);
                                 zooms[name] = std::make_pair(xZoom, yZoom);
                             }
                         });
    ASSERT(zooms.size() == 2);
    // Past a report that did not stop the program.
    if (zooms.empty())
        return;
    ASSERT(zooms.begin()->first == "in");
    ASSERT(zooms.rbegin()->first == "out");
    _inXZoom = zooms.begin()->second.first;
    _inYZoom = zooms.begin()->second.second;
    _outXZoom = zooms.rbegin()->second.first;
    _outYZoom = zooms.rbegin()->second.second;
    ASSERT((_inXZoom == _currentXZoom || _outXZoom == _currentXZoom) &&
           (_inYZoom == _currentYZoom || _outYZoom == _currentYZoom));
}

bool ZoomAndMoveControl::IsMoving() { return _trip.IsMoving(); }

void ZoomAndMoveControl::StopMoving() { _trip.Stop(); }

void ZoomAndMoveControl::JumpTo(float progress)
{
    _trip.JumpTo(progress);
    bool isOut = progress == 1;
    _currentPos = _trip.GetPosition();
    _currentXZoom = isOut ? _outXZoom : _inXZoom;
    _currentYZoom = isOut ? _outYZoom : _inYZoom;
}

// A move towards the end it stands at arrives at the next update.
void ZoomAndMoveControl::StartMoving(const std::string& target)
{
    if (target == "in") {
        _trip.Head(InOutTrip::DIRECTION_IN);
    } else if (target == "out") {
        _trip.Head(InOutTrip::DIRECTION_OUT);
    } else if (target == "in strictly") {
        JumpTo(0);
        _trip.Head(InOutTrip::DIRECTION_IN);
    } else if (target == "out strictly") {
        JumpTo(1);
        _trip.Head(InOutTrip::DIRECTION_OUT);
    } else {
        ASSERT(false);
    }
}

void ZoomAndMoveControl::ApplyTrip()
{
    float s = _trip.GetShare();
    _currentPos = _trip.GetPosition();
    _currentXZoom = _inXZoom + (_outXZoom - _inXZoom) * s;
    _currentYZoom = _inYZoom + (_outYZoom - _inYZoom) * s;
}

void ZoomAndMoveControl::Update(float dt)
{
    if (_trip.IsMoving()) {
        bool arrived = _trip.Step(dt);
        ApplyTrip();
        if (arrived)
            ReportArrival();
    }
    FixedChildrenListControl::Update(dt);
}

void ZoomAndMoveControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    ASSERT(_currentXZoom != 0 && _currentYZoom != 0);
    device.Translate(_currentPos._x, _currentPos._y, 0);
    device.Scale(_currentXZoom, _currentYZoom, 1);
    FixedChildrenListControl::Draw();
    device.PopMatrix();
}
