/*
 * Four controls that tie a screen to per-player storage. Two add the length of each frame to a
 * stored float, one slides its children between two points as a stored string and the mouse
 * direct, and one puts a stored name into a copy of its XML before its children are built. They
 * work independently of each other. The counters and the slide advance only through Update,
 * whereas the text replacement happens once, during construction.
 */
#include "game/widgets/panel/ReplaceTextByCurTankControl.h"
#include "game/widgets/panel/SimpleTimeCounter.h"
#include "game/widgets/panel/SmartMoveControl.h"
#include "game/widgets/panel/TimerControl.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/gui/factory/BetaLogKey.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/motion/ReadSplineKeys.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlAttribute.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const BETA_LOG = BetaLogKey::BETA_LOG;

} // namespace

// SimpleTimeCounter

SimpleTimeCounter::SimpleTimeCounter(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> variable = xe->GetFirstChildElement("variable");
    _variable = ObjectSmartPointer<PermanentVariableOrDef<Local, float>>(new PermanentVariableOrDef<Local, float>(
        variable->GetStringAttribute("name"), variable->GetFloatAttribute("defaultValue")));
    // Defined with its default when the screen is built, so scripts find it at once.
    _variable->GetValue();
    ObjectWeakPointer<XmlElement> messages = xe->GetFirstChildElement("logMessages");
    std::string onCreate = messages->GetStringAttribute("onCreate");
    _onDestroy = messages->GetStringAttribute("onDestroy");
    if (!onCreate.empty() && PermanentStorage::GetGlobalBoolOrDef(BETA_LOG, false))
        LogLine(onCreate);
}

// Destructors are noexcept by default, so without noexcept(false) an exception from the storage
// call would end the program.
SimpleTimeCounter::~SimpleTimeCounter() noexcept(false)
{
    // The switch is read (and so defined) as when the text is created; the
    // text itself is kept for a log that does not write it.
    PermanentStorage::GetGlobalBoolOrDef(BETA_LOG, false);
}

void SimpleTimeCounter::Update(float dt)
{
    // A frame of zero length fails here, while TimerControl accepts one.
    ASSERT(dt > 0);
    // The control keeps no total of its own: each frame counts on from what the variable returns.
    _variable->SetValue(_variable->GetValue() + dt);
}

// TimerControl

TimerControl::TimerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe),
      _variable(new PermanentVariableOrDef<Local, float>(xe->GetStringAttribute("variableName"), 0.0f))
{
}

void TimerControl::Update(float dt) { _variable->SetValue(_variable->GetValue() + dt); }

// SmartMoveControl

namespace {

const char* const STATE_IN = "in";
const char* const STATE_OUT = "out";

Point ReadPoint(ObjectWeakPointer<XmlElement> xe) { return Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y")); }

// from + (to - from) x share, each coordinate truncated toward zero.
Point Between(Point from, Point to, float share)
{
    // Going from 10 to 5 at share 0.5 gives 10 - 2 = 8, since -2.5 is cut to -2.
    return Point(from.x + static_cast<int>(static_cast<float>(to.x - from.x) * share),
                 from.y + static_cast<int>(static_cast<float>(to.y - from.y) * share));
}

} // namespace

SmartMoveControl::SmartMoveControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), _time(xe->GetFloatAttribute("time")),
      _hideOut(xe->GetFloatAttribute("hideOut")), _lastMousePosition(-1, -1)
{
    _stateVariable =
        ObjectSmartPointer<PermanentVariable<Local, std::string>>(new PermanentVariable<Local, std::string>(
            xe->GetFirstChildElement("stateVariable")->GetStringAttribute("name")));
    // The remembered and the stored state start equal, so the first Update sees no change unless a
    // script has written in between. A value stored earlier is overwritten.
    _lastState = STATE_OUT;
    _stateVariable->SetValue(STATE_OUT);
    _action = ACTION_OUT;
    // Order decides here: the first "position" is the out point, and the element after it is the
    // in point.
    ObjectWeakPointer<XmlElement> out = xe->GetFirstChildElement("position");
    _outPosition = ReadPoint(out);
    _inPosition = ReadPoint(out->GetNextElement());
    ReadSplineKeys(_path, TemplateLib::GetTemplate(xe->GetStringAttribute("pathTemplate")));
}

SmartMoveControl::~SmartMoveControl() noexcept(false) {}

// Turning round in mid-slide keeps the place: with a time of 2 s and 0.5 s left on the way out,
// the way in gets 1.5 s, which is the same point on the line. From rest it takes the full time.
void SmartMoveControl::MoveIn()
{
    ASSERT(_action != ACTION_MOVING_IN);
    _moveTimer = _action == ACTION_MOVING_OUT ? _time - _moveTimer : _time;
    _action = ACTION_MOVING_IN;
}

// The mirror of MoveIn. Callers check the action first, because asking for a move that is already
// under way fails the assertion.
void SmartMoveControl::MoveOut()
{
    ASSERT(_action != ACTION_MOVING_OUT);
    _moveTimer = _action == ACTION_MOVING_IN ? _time - _moveTimer : _time;
    _action = ACTION_MOVING_OUT;
}

void SmartMoveControl::Update(float dt)
{
    FixedChildrenListControl::Update(dt);
    // Also runs on below zero at rest, where it is not read; a move that starts from rest sets it
    // anew.
    _moveTimer -= dt;
    if (_action == ACTION_MOVING_IN || _action == ACTION_MOVING_OUT) {
        bool in = _action == ACTION_MOVING_IN;
        Point to = in ? _inPosition : _outPosition;
        Point from = in ? _outPosition : _inPosition;
        // With a time of zero the timer is never positive here, so the panel jumps to its goal and
        // the division is not reached.
        if (_moveTimer > 0) {
            // The share is what is left of the way, hence the swapped ends: moving in from x 0 to
            // x 100 with a quarter of the time left gives 100 - 25 = 75.
            _position = Between(to, from, _moveTimer / _time);
        } else {
            _position = to;
            _action = in ? ACTION_IN : ACTION_OUT;
        }
    } else if (_hideTimer > 0) {
        // Counts only while no slide is running. Hiding leaves _lastState at "in", which is what
        // lets OnMouseMove bring the panel back.
        _hideTimer -= dt;
        if (_hideTimer <= 0 && _lastState == STATE_IN && _action == ACTION_IN)
            MoveOut();
    }
    // Only a change of the variable acts: writing "in" again after the panel hid itself does
    // nothing. Sliding in this way does not start the hide countdown either; OnMouseMove does
    // that.
    std::string state = _stateVariable->GetValue();
    if (state == _lastState)
        return;
    _lastState = state;
    if (state == STATE_IN && IsOutOrMovingOut())
        MoveIn();
    else if (state == STATE_OUT && !IsOutOrMovingOut())
        MoveOut();
}

void SmartMoveControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Taken before the children see the event, so that a child handling it counts as activity even
    // if the mouse has not moved.
    bool wasHandled = e->IsMouseHandled();
    FixedChildrenListControl::OnMouseMove(e);
    if (_lastState != STATE_IN)
        return;
    Point mouse = e->GetMousePos();
    if (mouse != _lastMousePosition || (!wasHandled && e->IsMouseHandled())) {
        _lastMousePosition = mouse;
        _hideTimer = _hideOut;
        if (IsOutOrMovingOut())
            MoveIn();
    }
}

// ReplaceTextByCurTankControl

namespace {

const char* const CURRENT_TANK = PlayerProgressKeys::CURRENT_TANK;
const char* const FIRST_TANK = "1";

} // namespace

// TankCopy runs before the base class is constructed, so it has to be static and use no members.
// The temporary copy lives until the base constructor returns.
ReplaceTextByCurTankControl::ReplaceTextByCurTankControl(ObjectWeakPointer<Control> parent,
                                                         ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, TankCopy(xe))
{
}

ObjectSmartPointer<XmlElement> ReplaceTextByCurTankControl::TankCopy(ObjectWeakPointer<XmlElement> xe)
{
    ObjectSmartPointer<XmlElement> copy(new XmlElement(xe));
    std::string tank = PermanentStorage::GetLocalStringOrDef(CURRENT_TANK, FIRST_TANK);
    // Read from the element itself: the copy's own "what" is rewritten too.
    std::string what = xe->GetStringAttribute("what");
    ReplaceTextInTree(copy, what, tank);
    return copy;
}

void ReplaceTextByCurTankControl::ReplaceTextInTree(ObjectWeakPointer<XmlElement> xe, const std::string& what,
                                                    const std::string& with)
{
    if (xe == NULL)
        return;
    for (ObjectWeakPointer<XmlAttribute> attribute = xe->GetFirstAttribute(); attribute != NULL;
         attribute = attribute->GetNextAttribute()) {
        std::string value = attribute->GetValue();
        // An empty text is found at 0 in every value, so without the empty test below the name
        // would be put in front of each attribute.
        std::string::size_type at = value.find(what);
        if (what.empty() || at == std::string::npos)
            continue;
        // With "TANK" replaced by "3", "TANK_hp_TANK" becomes "3_hp_TANK".
        value.replace(at, what.size(), with);
        // The loop goes on from the attribute that the replacement returns, not from the one it
        // replaced.
        attribute = xe->ReplaceAttribute(attribute->GetName(), value);
    }
    ReplaceTextInTree(xe->GetFirstChildElement(), what, with);
}
