/*
 * Drives a panel's drawn position and zoom from one shared trip, so that both follow the same
 * curve. StartMoving sets the trip's direction, Update steps it and blends the current values from
 * it, and Draw puts those values into the device matrix around the children. The constructor must
 * read the screen position before clearing the control's own, and the starting zoom before
 * checking it against the named ones.
 */
#include "game/gui/motion/ZoomAndMoveControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/geometry/Vector3.h"
#include "game/gui/tree/NamedChildList.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

FPoint ToFPoint(Point p) { return FPoint(float(p.x), float(p.y)); }

std::string ZoomAndMoveControlQuoted(const std::string& text) { return "\"" + text + "\""; }

// As the data writes it: "0.5", or "0.5 x 2" where the two differ.
std::string ZoomText(float x, float y)
{
    // %g writes at most six significant digits, so even a float such as -1.17549e-38 fits well
    // within the buffer.
    const std::size_t NUMBER_SIZE = 32;
    char xText[NUMBER_SIZE], yText[NUMBER_SIZE];
    std::snprintf(xText, sizeof xText, "%g", double(x));
    std::snprintf(yText, sizeof yText, "%g", double(y));
    return x == y ? std::string(xText) : std::string(xText) + " x " + yText;
}

} // namespace

// From here on the drawing translation stands for the control's place, so the
// children's screen positions leave it out.
ZoomAndMoveControl::ZoomAndMoveControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonMovingControl(parent, xe), _currentPos(ToFPoint(GetScreenPos())), _trip(xe, GetScreenPos())
{
    FailureContext context(NamedChildList::Owner(xe));
    // This also decides how the named zooms are read: with "zoom" present each of them gives one
    // "value", otherwise an "xValue" and a "yValue".
    bool isUniformZoom = xe->HasAttribute("zoom");
    if (isUniformZoom) {
        _currentXZoom = _currentYZoom = xe->GetFloatAttribute("zoom");
    } else if (xe->HasAttribute("xZoom") && xe->HasAttribute("yZoom")) {
        _currentXZoom = xe->GetFloatAttribute("xZoom");
        _currentYZoom = xe->GetFloatAttribute("yZoom");
    } else {
        ASSERT_TEXT(false, "neither a \"zoom\" nor both \"xZoom\" and \"yZoom\"");
    }
    ASSERT_TEXT(_currentXZoom > 0.0f && _currentYZoom > 0.0f,
                "the zoom " + ZoomText(_currentXZoom, _currentYZoom) + " is not above 0");
    // Cleared only now, because the initialisers of _currentPos and _trip both needed the real
    // screen position. Left in place, it would count a second time on top of the translation in
    // Draw.
    _position = Point();
    // Needs the current zooms already set, since it checks them against the two ends.
    ReadNamedZooms(xe, isUniformZoom);
}

void ZoomAndMoveControl::ReadNamedZooms(ObjectWeakPointer<XmlElement> xe, bool isUniformZoom)
{
    std::map<std::string, std::pair<float, float>> zooms;
    NamedChildList::Read(
        xe, "namedZooms", "zoom", true, [&](const std::string& name, ObjectWeakPointer<XmlElement> oneZoomXml) {
            ASSERT_TEXT(zooms.find(name) == zooms.end(),
                        "the zoom " + ZoomAndMoveControlQuoted(name) + " is named twice");
            float xZoom = 0.0f, yZoom = 0.0f;
            if (isUniformZoom) {
                xZoom = yZoom = oneZoomXml->GetFloatAttribute("value");
            } else {
                xZoom = oneZoomXml->GetFloatAttribute("xValue");
                yZoom = oneZoomXml->GetFloatAttribute("yValue");
            }
            ASSERT_TEXT(xZoom > 0.0f && yZoom > 0.0f, "the zoom " + ZoomAndMoveControlQuoted(name) + " of " +
                                                          ZoomText(xZoom, yZoom) + " is not above 0");
            zooms[name] = std::make_pair(xZoom, yZoom);
        });
    ASSERT_TEXT(zooms.size() == 2, std::to_string(zooms.size()) + " zooms, not the two \"in\" and \"out\"");
    // Past a report that did not stop the program.
    if (zooms.empty())
        return;
    // The map is sorted by name, so "in" is the first entry and "out" the last, whatever their
    // order in the XML.
    ASSERT_TEXT(zooms.begin()->first == "in", "the zoom " + ZoomAndMoveControlQuoted(zooms.begin()->first) +
                                                  ", where only \"in\" and \"out\" belong");
    ASSERT_TEXT(zooms.rbegin()->first == "out", "the zoom " + ZoomAndMoveControlQuoted(zooms.rbegin()->first) +
                                                    ", where only \"in\" and \"out\" belong");
    _inXZoom = zooms.begin()->second.first;
    _inYZoom = zooms.begin()->second.second;
    _outXZoom = zooms.rbegin()->second.first;
    _outYZoom = zooms.rbegin()->second.second;
    // The comparison is exact, so each starting zoom must have the same value as one of the ends
    // on its axis.
    ASSERT_TEXT((_inXZoom == _currentXZoom || _outXZoom == _currentXZoom) &&
                    (_inYZoom == _currentYZoom || _outYZoom == _currentYZoom),
                "the zoom " + ZoomText(_currentXZoom, _currentYZoom) + " is neither \"in\" " +
                    ZoomText(_inXZoom, _inYZoom) + " nor \"out\" " + ZoomText(_outXZoom, _outYZoom));
}

bool ZoomAndMoveControl::IsMoving() { return _trip.IsMoving(); }

// The panel stays at the position and zoom of its last update, and no arrival is reported.
void ZoomAndMoveControl::StopMoving() { _trip.Stop(); }

// Sets position and zoom at once, without waiting for an update. The zoom is copied from the named
// end rather than blended, so it is exactly the value given in the XML.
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
        // After the jump the trip still heads for the end it now stands at, so the next update
        // counts as an arrival and reports it, as an ordinary move would.
        JumpTo(0);
        _trip.Head(InOutTrip::DIRECTION_IN);
    } else if (target == "out strictly") {
        JumpTo(1);
        _trip.Head(InOutTrip::DIRECTION_OUT);
    } else {
        ASSERT_TEXT(false, "the panel " + ZoomAndMoveControlQuoted(GetReceiverName()) + " has no place " +
                               ZoomAndMoveControlQuoted(target) + "; it moves to \"in\" or \"out\", strictly or not");
    }
}

void ZoomAndMoveControl::ApplyTrip()
{
    float s = _trip.GetShare();
    _currentPos = _trip.GetPosition();
    // The share may leave 0 to 1 when the curve overshoots: from 0.5 to 1 a share of 1.1 gives a
    // zoom of 1.05.
    _currentXZoom = _inXZoom + (_outXZoom - _inXZoom) * s;
    _currentYZoom = _inYZoom + (_outYZoom - _inYZoom) * s;
}

void ZoomAndMoveControl::Update(float dt)
{
    if (_trip.IsMoving()) {
        bool arrived = _trip.Step(dt);
        ApplyTrip();
        // Reported after ApplyTrip, so the panel already has its final position and zoom, and the
        // trip is at rest, when the receiver hears of it. A new move started in response is
        // therefore not overwritten here.
        if (arrived)
            ReportArrival();
    }
    FixedChildrenListControl::Update(dt);
}

void ZoomAndMoveControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    // The named zooms are above 0, but an overshooting share can still bring the blend to 0: from
    // 1 to 0.5, a share of 2 does.
    ASSERT(_currentXZoom != 0 && _currentYZoom != 0);
    device.Translate(_currentPos._x, _currentPos._y, 0);
    device.Scale(_currentXZoom, _currentYZoom, 1);
    FixedChildrenListControl::Draw();
    // Restores the matrix, so that whatever is drawn after this control is neither moved nor
    // zoomed by it.
    device.PopMatrix();
}
