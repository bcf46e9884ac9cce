/*
 * Two controls that move a value, the zoom or the opacity of their children, towards a target set
 * by messages. Both keep a current and a destination value: "change" normally sets only the
 * destination and Update closes the gap through ValueApproach::Step, while "jump" sets both. The
 * zoom is picked by name from a list read at construction and has to be handed to the base class
 * through SetZoom; the opacity is a number in the message, and Draw reads the current value
 * directly. Other messages go to MessageReceiver.
 */
#include "game/controls/changers/AlphaChangeControl.h"
#include "game/controls/changers/ChangerReceiver.h"
#include "game/controls/changers/ZoomChangeControl.h"

#include "game/controls/changers/ValueApproach.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/text/Float.h"
#include "game/core/text/String.h"
#include "game/gui/tree/NamedChildList.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

// ZoomChangeControl

ZoomChangeControl::ZoomChangeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonZoomControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _speed(0),
      _currentZoom(xe->GetFloatAttribute("zoom")), _destinationZoom(_currentZoom)
{
    FailureContext context(NamedChildList::Owner(xe));
    ASSERT_TEXT(_currentZoom > 0.0f, "the \"zoom\" " + xe->GetStringAttribute("zoom") + " is not above 0");
    if (_currentZoom > 0.0f)
        SetZoom(_currentZoom, _currentZoom);
    _speed = xe->GetFloatAttribute("speed");
    ASSERT_TEXT(_speed > 0.0f, "the \"speed\" " + xe->GetStringAttribute("speed") + " is not above 0");
    NamedChildList::Read(
        xe, "namedZooms", "zoom", true, [this](const std::string& name, ObjectWeakPointer<XmlElement> oneZoomXml) {
            ASSERT_TEXT(_zooms.find(name) == _zooms.end(), "the zoom " + Quoted(name) + " is named twice");
            float zoom = oneZoomXml->GetFloatAttribute("value");
            ASSERT_TEXT(zoom > 0.0f, "the zoom " + Quoted(name) + " of " + oneZoomXml->GetStringAttribute("value") +
                                         " is not above 0");
            // Plain assignment: where the assertion on a repeated name returns, the later value
            // stands.
            _zooms[name] = zoom;
        });
}

// If the assertion returns, an unknown name yields the present destination, so a "change" goes on
// as before, but a "jump" finishes at once: halfway from 1 to 2, it lands on 2.
float ZoomChangeControl::GetNamedZoom(const std::string& destinationName) const
{
    std::map<std::string, float>::const_iterator i = _zooms.find(destinationName);
    ASSERT_TEXT(i != _zooms.end(),
                "the zoom changer " + Quoted(GetReceiverName()) + " has no zoom " + Quoted(destinationName));
    return i != _zooms.end() ? i->second : _destinationZoom;
}

void ZoomChangeControl::ReceiveMessage(const std::string& message)
{
    // A copy, because IsHeadCut leaves only the text after the prefix in it, while MessageReceiver
    // gets the message whole.
    std::string name = message;
    if (String::IsHeadCut(name, "change zoom to ")) {
        _destinationZoom = GetNamedZoom(name);
    } else if (String::IsHeadCut(name, "jump zoom to ")) {
        _currentZoom = _destinationZoom = GetNamedZoom(name);
        // Applied here, since Update calls SetZoom only when Step answers true.
        SetZoom(_currentZoom, _currentZoom);
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void ZoomChangeControl::Update(float dt)
{
    ASSERT(dt > 0.0f);
    if (ValueApproach::Step(_currentZoom, _destinationZoom, dt * _speed, "_currentZoom == _destinationZoom"))
        SetZoom(_currentZoom, _currentZoom);
    CommonZoomControl::Update(dt);
}

// AlphaChangeControl

AlphaChangeControl::AlphaChangeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _currentAlpha(xe->GetFloatAttributeOrDef("start", 0.0f)), _destinationAlpha(_currentAlpha)
{
    FailureContext context(NamedChildList::Owner(xe));
    // Current and destination start equal, so nothing fades until a message arrives.
    ASSERT_TEXT(_currentAlpha == 0.0f || _currentAlpha == 1.0f,
                "the \"start\" " + xe->GetStringAttribute("start") + " is neither 0 nor 1");
    ObjectWeakPointer<XmlElement> speed = xe->GetFirstChildElement("speed");
    ASSERT_TEXT(speed != NULL, "no \"speed\"");
    if (speed != NULL)
        _speed = speed->GetFloatAttribute("value");
    // Zero is allowed, unlike for the zoom: ReceiveMessage then carries out a change at once.
    ASSERT_TEXT(_speed >= 0.0f, "the \"speed\" " + speed->GetStringAttribute("value") + " is below 0");
}

float AlphaChangeControl::ReadAlpha(const std::string& message, const std::string& number) const
{
    // Starts at the present destination, which is then the answer if Scan fails without writing to
    // it.
    float alpha = _destinationAlpha;
    if (!Float::Scan(number, alpha))
        REPORT_ERROR("Alpha changer '" + GetReceiverName() + "': message '" + message + "' names no opacity");
    return alpha;
}

void AlphaChangeControl::ReceiveMessage(const std::string& message)
{
    std::string number = message;
    if (String::IsHeadCut(number, ChangerReceiver::CHANGE_ALPHA_TO)) {
        _destinationAlpha = ReadAlpha(message, number);
        // Without a speed no change would ever arrive.
        if (_speed == 0.0f)
            _currentAlpha = _destinationAlpha;
    } else if (String::IsHeadCut(number, "jump alpha to ")) {
        // Both values become equal, which also ends a fade under way.
        _currentAlpha = _destinationAlpha = ReadAlpha(message, number);
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void AlphaChangeControl::Update(float dt)
{
    // The step grows with the frame time: at speed 0.5 and dt 0.1 it is 0.05, so a fade from 0 to
    // 1 takes about 20 such frames, or 2 seconds.
    ValueApproach::Step(_currentAlpha, _destinationAlpha, dt * _speed, "_currentAlpha == _destinationAlpha");
    FixedChildrenListControl::Update(dt);
}

void AlphaChangeControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(_currentAlpha);
    FixedChildrenListControl::Draw();
    device.PopAlpha();
}
