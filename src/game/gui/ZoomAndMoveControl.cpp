/*
 * Moves and zooms a group of children between two named ends, "in" and "out". The constructor
 * reads both ends and the path between them; StartMoving picks a direction, Update advances
 * _progress from 0 (in) to 1 (out) or back, and Draw applies the resulting place and zoom to the
 * children. _progress is linear in time, and the path turns it into the share of the way covered.
 */
#include "game/gui/ZoomAndMoveControl.h"

#include "game/core/Assert.h"
#include "game/core/Vector3.h"
#include "game/gui/TemplateLib.h"
#include "game/media/RenderDevice.h"
#include "game/storage/XmlElement.h"

#include <map>
#include <string>

ZoomAndMoveControl::ZoomAndMoveControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonMovingControl(parent, xe)
{
    _totalTime = xe->GetFloatAttribute("time");
    // Update divides by this time.
    ASSERT(_totalTime > 0);
    // The form chosen here also holds for the named zooms: "zoom" goes with "value", while "xZoom"
    // and "yZoom" go with "xValue" and "yValue".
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

    // From here on the drawing translation stands for the control's place, so
    // the children's screen positions leave it out.
    Point screenPos = GetScreenPos();
    _currentPos = FPoint(screenPos.x, screenPos.y);
    _position = Point();

    // The readers compare the ends with the current place and zoom, so both must be set before
    // this point.
    ReadNamedPositions(xe);
    ReadNamedZooms(xe, isUniformZoom);
    ReadPath(xe);
}

void ZoomAndMoveControl::ReadNamedPositions(ObjectWeakPointer<XmlElement> xe)
{
    std::map<std::string, Point> positions;
    ObjectWeakPointer<XmlElement> named = xe->GetFirstChildElement("namedPositions");
    ASSERT(named != NULL);
    if (named == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> onePositionXml = named->GetFirstChildElement(); onePositionXml != NULL;
         onePositionXml = onePositionXml->GetNextElement()) {
        ASSERT(onePositionXml->GetName() == "position");
        std::string name = onePositionXml->GetStringAttribute("name");
        ASSERT(positions.find(name) == positions.end());
        positions[name] = onePositionXml->GetPoint();
    }
    // The map sorts by name, so with exactly these two entries "in" is the first and "out" the
    // last, whatever their order in the XML.
    ASSERT(positions.size() == 2);
    ASSERT(positions.begin()->first == "in");
    ASSERT(positions.rbegin()->first == "out");
    Point inPos = positions.begin()->second;
    Point outPos = positions.rbegin()->second;
    // Equal ends would leave open at which of them the control starts.
    ASSERT(inPos != outPos);

    // The control must start exactly at one end, compared in whole pixels; that end sets the
    // starting progress.
    Point at = _currentPos.GetRounded();
    if (at == inPos)
        _progress = 0;
    else if (at == outPos)
        _progress = 1;
    else
        ASSERT(false);
    _inPos = FPoint(inPos.x, inPos.y);
    _outPos = FPoint(outPos.x, outPos.y);
}

void ZoomAndMoveControl::ReadNamedZooms(ObjectWeakPointer<XmlElement> xe, bool isUniformZoom)
{
    std::map<std::string, std::pair<float, float>> zooms;
    ObjectWeakPointer<XmlElement> named = xe->GetFirstChildElement("namedZooms");
    ASSERT(named != NULL);
    if (named == NULL)
        return;
    ObjectWeakPointer<XmlElement> oneZoomXml = named->GetFirstChildElement();
    ASSERT(oneZoomXml != NULL);
    for (; oneZoomXml != NULL; oneZoomXml = oneZoomXml->GetNextElement()) {
        ASSERT(oneZoomXml->GetName() == "zoom");
        std::string name = oneZoomXml->GetStringAttribute("name");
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
    }
    ASSERT(zooms.size() == 2);
    ASSERT(zooms.begin()->first == "in");
    ASSERT(zooms.rbegin()->first == "out");
    _inXZoom = zooms.begin()->second.first;
    _inYZoom = zooms.begin()->second.second;
    _outXZoom = zooms.rbegin()->second.first;
    _outYZoom = zooms.rbegin()->second.second;
    // On each axis the starting zoom must equal that of one of the ends.
    ASSERT((_inXZoom == _currentXZoom || _outXZoom == _currentXZoom) &&
           (_inYZoom == _currentYZoom || _outYZoom == _currentYZoom));
}

// The ends are fixed; the template adds the keys between them.
void ZoomAndMoveControl::ReadPath(ObjectWeakPointer<XmlElement> xe)
{
    // The value comes first, then the time: the path starts at 0 and ends at 1, so progress 0
    // gives the "in" end and progress 1 the "out" end.
    _path.AddKey(0, 0);
    _path.AddKey(1, 1);
    std::string templateName = xe->GetFirstChildElement("path")->GetStringAttribute("templateName");
    ObjectWeakPointer<XmlElement> path = TemplateLib::GetTemplate(templateName);
    for (ObjectWeakPointer<XmlElement> keyXml = path->GetFirstChildElement(); keyXml != NULL;
         keyXml = keyXml->GetNextElement()) {
        ASSERT(keyXml->GetName() == "key");
        float time = keyXml->GetFloatAttribute("time");
        // Strictly inside, so that no template key falls on one of the two fixed ends.
        ASSERT(0.0f < time && time < 1.0f);
        _path.AddKey(keyXml->GetFloatAttribute("value"), time);
    }
    // Comes last, once all the keys are in the path.
    _path.CalculateGradient(false);
}

bool ZoomAndMoveControl::IsMoving()
{
    if (_direction == -1 || _direction == 1)
        return true;
    ASSERT(_direction == DIRECTION_NONE);
    return false;
}

void ZoomAndMoveControl::StopMoving()
{
    ASSERT(IsMoving());
    // The progress is kept, so a later StartMoving goes on from the place where the control
    // stopped.
    _direction = DIRECTION_NONE;
}

// Meant for 0 and 1 only: any value but 1 takes the place and zoom of the "in" end. Both are set
// at once, so a draw before the next update already shows the jump.
void ZoomAndMoveControl::JumpTo(float progress)
{
    _progress = progress;
    bool isOut = progress == 1;
    _currentPos = isOut ? _outPos : _inPos;
    _currentXZoom = isOut ? _outXZoom : _inXZoom;
    _currentYZoom = isOut ? _outYZoom : _inYZoom;
}

// A move towards the end it stands at arrives at the next update.
void ZoomAndMoveControl::StartMoving(const std::string& target)
{
    // The plain targets start from the present progress, so they can also turn a running move
    // round. With a time of 2 seconds, a move turned back at progress 0.25 needs 0.5 seconds to
    // return. The strict targets first jump to the end they name.
    if (target == "in") {
        _direction = -1;
    } else if (target == "out") {
        _direction = 1;
    } else if (target == "in strictly") {
        JumpTo(0);
        _direction = -1;
    } else if (target == "out strictly") {
        JumpTo(1);
        _direction = 1;
    } else {
        ASSERT(false);
    }
}

void ZoomAndMoveControl::Update(float dt)
{
    if (_direction != DIRECTION_NONE) {
        ASSERT(dt > 0);
        ASSERT(_totalTime > 0);
        // Each second covers 1 / _totalTime of the way: with a time of 2, a step of 0.5 adds or
        // takes 0.25.
        _progress += _direction / _totalTime * dt;
        // The limits also make the exact comparisons with 0 and 1 below dependable.
        if (_progress < 0)
            _progress = 0;
        if (_progress > 1)
            _progress = 1;
        if ((_direction == -1 && _progress == 0) || (_direction == 1 && _progress == 1)) {
            ReportArrival();
            _direction = DIRECTION_NONE;
        }
        // Place and zoom use the same share, so they stay in step: from zoom 1 to zoom 3, a share
        // of 0.25 gives 1.5. On arrival this still runs and puts the control on its end.
        float s = _path.GetValue(_progress);
        _currentPos = _inPos + (_outPos - _inPos) * s;
        _currentXZoom = _inXZoom + (_outXZoom - _inXZoom) * s;
        _currentYZoom = _inYZoom + (_outYZoom - _inYZoom) * s;
    }
    // The children are updated whether or not the control moves.
    FixedChildrenListControl::Update(dt);
}

void ZoomAndMoveControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    ASSERT(_currentXZoom != 0 && _currentYZoom != 0);
    // The children's own positions leave out the control's place, so this translation puts them
    // there. The push and pop keep it and the zoom from whatever is drawn afterwards.
    device.Translate(_currentPos._x, _currentPos._y, 0);
    device.Scale(_currentXZoom, _currentYZoom, 1);
    FixedChildrenListControl::Draw();
    device.PopMatrix();
}
