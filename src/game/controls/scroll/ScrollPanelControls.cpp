/*
 * Moves a panel along one axis over checkpoints, evenly spaced positions whose outer two bound the
 * range. Button messages and wheel steps end in Press and Release, which set a direction and a
 * signed count of checkpoints still to go. Update turns elapsed time into whole units, moves the
 * panel while a button is held and otherwise lets Glide carry it on until the count reaches zero.
 * It then reports changes at either end to the buttons or their dispatcher. SetPos stores each new
 * position, while the motion fields reach their variables in BeforePlayerChange.
 */
#include "game/controls/scroll/CommonScrollPanelControl.h"
#include "game/controls/scroll/HScrollPanelControl.h"
#include "game/controls/scroll/ScrollPanelReceiver.h"
#include "game/controls/scroll/VScrollPanelControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseWheelEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/store/SimpleVariable.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

template <class T>
ObjectSmartPointer<Variable<T>> MakeVariable(bool inMemory, const std::string& name, const T& initial)
{
    // The name has no use in memory, where each panel starts from initial.
    if (inMemory)
        return ObjectSmartPointer<Variable<T>>(new SimpleVariable<T>(initial));
    return ObjectSmartPointer<Variable<T>>(new PermanentVariableOrDef<Local, T>(name, initial));
}

} // namespace

CommonScrollPanelControl::CommonScrollPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    _minButtonName = _receiverName + ScrollPanelReceiver::MIN_BUTTON_SUFFIX;
    _maxButtonName = _receiverName + ScrollPanelReceiver::MAX_BUTTON_SUFFIX;
    if (xe->GetBoolAttributeOrDef("isButtonDispatcher", false))
        _buttonDispatcherName = _receiverName + ScrollPanelReceiver::DISPATCHER_SUFFIX;
    _speed = xe->GetIntAttribute("speed");
    ASSERT(_speed > 0);
    if (xe->HasAttribute("speedsTemplate"))
        ReadSpeeds(xe->GetStringAttribute("speedsTemplate"));
    ReadStorage(xe->GetStringAttribute("storageMode"));
    ReadCheckpoints(xe->GetFirstChildElement("checkpoints"));
    // Reads the variables that ReadStorage made, hence the order. The position variable does not
    // exist yet: its default depends on the axis, so the derived constructors create it, and
    // GetPos must not run before that.
    AfterPlayerChange();
}

// The motion outlives the panel in its variables.
CommonScrollPanelControl::~CommonScrollPanelControl() noexcept(false) { AllowDestruction(); }

// A held button speeds up along the table; letting go starts the next hold
// at the speed of the XML again, entered here as the speed of no holding.
void CommonScrollPanelControl::ReadSpeeds(const std::string& templateName)
{
    // Time 0 is the entry Update uses right after a press; the pairs must rise strictly in time,
    // so none can overwrite it. With speed 100 and the pairs 0.5 with 200 and 1 with 400, a button
    // held for 0.7 runs at 200.
    _speeds[0] = _speed;
    ObjectWeakPointer<XmlElement> speeds = TemplateLib::GetTemplate(templateName);
    ObjectWeakPointer<XmlElement> pair = speeds->GetFirstChildElement();
    ASSERT(pair != NULL);
    float prevTime = 0;
    int prevSpeed = _speed;
    for (; pair != NULL; pair = pair->GetNextElement()) {
        ASSERT(pair->GetName() == "pair");
        float time = pair->GetFloatAttribute("time");
        ASSERT(time > prevTime);
        int speed = pair->GetIntAttribute("speed");
        ASSERT(speed > prevSpeed);
        prevTime = time;
        prevSpeed = speed;
        _speeds[time] = speed;
    }
}

void CommonScrollPanelControl::ReadStorage(const std::string& mode)
{
    if (mode == "object")
        _isObjectStorage = true;
    else if (mode != "local")
        ASSERT_TEXT(false, "the scroll panel \"" + _receiverName + "\" has the storageMode \"" + mode +
                               "\", not \"local\" or \"object\"");
    _directionVariable = MakeVariable<int>(_isObjectStorage, _receiverName + " current direction", 0);
    _prevDirectionVariable = MakeVariable<int>(_isObjectStorage, _receiverName + " previous direction", 0);
    _timeVariable = MakeVariable<float>(_isObjectStorage, _receiverName + " time", 0);
    _checkpointsToGoVariable = MakeVariable<int>(_isObjectStorage, _receiverName + " checkpoints to go", 0);
}

// Every checkpoint, and the distance between the outer two, must be an int.
void CommonScrollPanelControl::ReadCheckpoints(ObjectWeakPointer<XmlElement> xe)
{
    int base = xe->GetIntAttribute("base");
    int difference = xe->GetIntAttribute("difference");
    ASSERT(difference != 0);
    int amount = xe->GetIntAttribute("amount");
    ASSERT(amount > 0);
    // Base 0, difference 20 and amount 6 give 0, 20 and so on up to 100. The difference may be
    // negative, for the set sorts the values and begin() is the smallest either way.
    long long last = base + static_cast<long long>(difference) * (amount - 1);
    ASSERT(Int::MIN_VALUE <= last && last <= Int::MAX_VALUE);
    // Update puts the length of the range into an int, so it is not enough that both ends fit:
    // -2000000000 and 2000000000 are 4000000000 apart.
    ASSERT(std::llabs(last - base) <= Int::MAX_VALUE);
    for (int i = 0; i < amount; ++i)
        _checkpoints.insert(static_cast<int>(base + static_cast<long long>(difference) * i));
}

void CommonScrollPanelControl::CreatePositionVariable(int defaultPos)
{
    ASSERT(_posVariable == NULL);
    ASSERT_TEXT(IsCheckpointRangeHolding(defaultPos),
                "*_checkpoints.begin() <= defaultPos && defaultPos <= *_checkpoints.rbegin()");
    _posVariable = MakeVariable<int>(_isObjectStorage, _receiverName + " pos", defaultPos);
}

bool CommonScrollPanelControl::IsCheckpointRangeHolding(int pos) const
{
    return *_checkpoints.begin() <= pos && pos <= *_checkpoints.rbegin();
}

int CommonScrollPanelControl::SetIntoRange(int pos) const
{
    if (pos < *_checkpoints.begin())
        return *_checkpoints.begin();
    if (pos > *_checkpoints.rbegin())
        return *_checkpoints.rbegin();
    return pos;
}

int CommonScrollPanelControl::GetPos()
{
    // A stored position may lie beyond the present range, such as 100 where the checkpoints end at
    // 60; it is read as 60, and the next SetPos writes that back. One below the first checkpoint
    // is not adjusted and breaks the ASSERT.
    int pos = _posVariable->GetValue();
    if (pos > *_checkpoints.rbegin())
        pos = *_checkpoints.rbegin();
    ASSERT_TEXT(IsCheckpointRangeHolding(pos), "*_checkpoints.begin() <= pos && pos <= *_checkpoints.rbegin()");
    return pos;
}

void CommonScrollPanelControl::SetPos(int pos)
{
    ASSERT_TEXT(IsCheckpointRangeHolding(pos), "*_checkpoints.begin() <= pos && pos <= *_checkpoints.rbegin()");
    SetPanelPosition(pos);
    _posVariable->SetValue(pos);
}

void CommonScrollPanelControl::BeforePlayerChange()
{
    // The position is not among these, because SetPos keeps its variable up to date.
    _directionVariable->SetValue(_direction);
    _prevDirectionVariable->SetValue(_prevDirection);
    _timeVariable->SetValue(_time);
    _checkpointsToGoVariable->SetValue(_nCheckpointsToGo);
}

void CommonScrollPanelControl::AfterPlayerChange()
{
    _direction = _directionVariable->GetValue();
    _prevDirection = _prevDirectionVariable->GetValue();
    _time = _timeVariable->GetValue();
    _nCheckpointsToGo = _checkpointsToGoVariable->GetValue();
    ASSERT(-1 <= _direction && _direction <= 1);
    ASSERT(-1 <= _prevDirection && _prevDirection <= 1);
    ASSERT(0.0f <= _time && _time < _speed);
}

void CommonScrollPanelControl::ReceiveMessage(const std::string& message)
{
    int pos = GetPos();
    std::string rest = message;
    if (String::IsHeadCut(rest, "set ")) {
        int target = 0;
        // Only the plain decimal form: "set 12abc" or "set " alone name no place.
        if (!Int::Scan(rest, target) || IntToString(target) != rest) {
            REPORT_ERROR("Scroll panel " + _receiverName + ": \"set \" needs a whole number, not \"" + rest + "\"");
            return;
        }
        SetPos(target);
        return;
    }
    if (message == ScrollPanelReceiver::MIN_PRESSED)
        Press(1);
    else if (message == ScrollPanelReceiver::MIN_NOT_PRESSED)
        Release(1);
    else if (message == ScrollPanelReceiver::MAX_PRESSED)
        Press(-1);
    else if (message == ScrollPanelReceiver::MAX_NOT_PRESSED)
        Release(-1);
    else
        MessageReceiver::ReceiveMessage(message);
    // Redraws the panel at its stored position, which undoes an earlier "set Y ". A sender that
    // wants both must send "set Y " last.
    SetPos(pos);
}

// A press against a pending glide cancels it; one along it keeps the count.
void CommonScrollPanelControl::Press(int direction)
{
    // A repeated press in the held direction merely restarts the speed-up. A change of direction
    // also drops the time left over from the old motion.
    if (_direction != direction) {
        _direction = direction;
        _time = 0;
        if (_nCheckpointsToGo * direction < 0)
            _nCheckpointsToGo = 0;
    }
    _pressTime = 0;
}

// The glide goes on to one checkpoint beyond those still to go.
void CommonScrollPanelControl::Release(int direction)
{
    // Only the direction now held can be released: if max was pressed after min, letting go of min
    // does not stop the motion. From 0 with checkpoints 20 apart, one click sets the count to 1
    // and the panel glides to 20; a second click on the way makes it 2, for 40.
    if (_direction == direction) {
        _direction = 0;
        _prevDirection = direction;
        if (_nCheckpointsToGo * direction > 0)
            _nCheckpointsToGo += direction;
        else
            _nCheckpointsToGo = direction;
    }
    _pressTime = 0;
}

void CommonScrollPanelControl::Update(float dt)
{
    if (_direction != 0)
        _pressTime += dt;
    if (!_speeds.empty()) {
        ASSERT(_pressTime >= 0);
        auto i = _speeds.upper_bound(_pressTime);
        ASSERT(i != _speeds.begin());
        if (i != _speeds.begin()) {
            --i;
            ASSERT(i->first <= _pressTime);
            _speed = i->second;
        }
    }
    int pos = GetPos();
    // _time carries the part of a unit that earlier updates could not spend. With speed 100 and t
    // = 0.025 there are 2.5 units: n is 2 and 0.005 is kept. Without the carry, short updates at a
    // low speed would not move the panel at all.
    float t = _time + dt;
    // A step longer than the whole range goes to its end, whatever dt was.
    long long span = static_cast<long long>(*_checkpoints.rbegin()) - *_checkpoints.begin();
    double units = static_cast<double>(t) * _speed;
    int n;
    if (units > static_cast<double>(span)) {
        n = static_cast<int>(span);
        _time = 0;
    } else {
        n = static_cast<int>(units);
        _time = t - static_cast<float>(n) / _speed;
    }
    // With no button held newPos equals pos, so both branches below are skipped and Glide decides.
    int newPos = SetIntoRange(static_cast<int>(pos + static_cast<long long>(_direction) * n));

    if (newPos > pos) {
        ASSERT(_direction == 1);
        ASSERT(_nCheckpointsToGo >= 0);
        // Checkpoints left behind come off the count, the start included and the landing place
        // not: from 15 to 40, 20 counts now and 40 with the next step. The downward branch mirrors
        // this.
        for (auto c = _checkpoints.lower_bound(pos); c != _checkpoints.end() && *c < newPos; ++c)
            if (_nCheckpointsToGo > 0)
                --_nCheckpointsToGo;
    } else if (newPos < pos) {
        ASSERT(_direction == -1);
        ASSERT(_nCheckpointsToGo <= 0);
        for (auto c = _checkpoints.upper_bound(newPos); c != _checkpoints.end() && *c <= pos; ++c)
            if (_nCheckpointsToGo < 0)
                ++_nCheckpointsToGo;
    }
    if (_direction == 0)
        newPos = Glide(pos, n);

    NotifyButtons(newPos);
    SetPos(newPos);
    FixedChildrenListControl::Update(dt);
}

int CommonScrollPanelControl::Glide(int pos, int n)
{
    if (_prevDirection == 1 && _nCheckpointsToGo > 0) {
        // With checkpoints 20 apart, pos 15 and n = 30, a count of 1 stops at 20 and a count of 2
        // at 40; with 3 the panel reaches 45 and one is still to go. upper_bound passes over a
        // checkpoint the panel stands on, so a click at rest leads to the next one.
        long long newPos = static_cast<long long>(pos) + n;
        for (auto c = _checkpoints.upper_bound(pos); c != _checkpoints.end() && *c <= newPos; ++c) {
            if (--_nCheckpointsToGo == 0) {
                newPos = *c;
                break;
            }
        }
        // At the last checkpoint the glide stops even if some of the count is left; a press the
        // other way drops that rest.
        return SetIntoRange(static_cast<int>(std::min<long long>(newPos, *_checkpoints.rbegin())));
    }
    if (_prevDirection == -1 && _nCheckpointsToGo < 0) {
        long long newPos = static_cast<long long>(pos) - n;
        // Starts below the first checkpoint that is not less than pos. From 45 with n = 10 and a
        // count of -1 it meets 40, which is not below 35, and stops there.
        for (auto c = _checkpoints.lower_bound(pos); c != _checkpoints.begin();) {
            --c;
            if (*c < newPos)
                break;
            if (++_nCheckpointsToGo == 0) {
                newPos = *c;
                break;
            }
        }
        return SetIntoRange(static_cast<int>(std::max<long long>(newPos, *_checkpoints.begin())));
    }
    // Once a button has been released, the panel must stand on a checkpoint whenever nothing is
    // pending, so a "set " sent then has to name one. While _prevDirection is 0, any place in the
    // range will do.
    if (_prevDirection != 0) {
        ASSERT(_nCheckpointsToGo == 0);
        ASSERT(_checkpoints.find(pos) != _checkpoints.end());
    }
    return pos;
}

void CommonScrollPanelControl::NotifyButtons(int pos)
{
    // Both are true when there is a single checkpoint, the case in which a dispatcher shows its
    // hidden template.
    bool isMin = pos == *_checkpoints.begin();
    bool isMax = pos == *_checkpoints.rbegin();
    if (_buttonDispatcherName.empty()) {
        SendChanged(_maxButtonName,
                    isMin ? ScrollPanelReceiver::POSITION_MINIMAL : ScrollPanelReceiver::POSITION_NOT_MINIMAL,
                    _lastMaxButtonText);
        SendChanged(_minButtonName,
                    isMax ? ScrollPanelReceiver::POSITION_MAXIMAL : ScrollPanelReceiver::POSITION_NOT_MAXIMAL,
                    _lastMinButtonText);
        return;
    }
    std::string text = ScrollPanelReceiver::Position(isMin, isMax);
    SendChanged(_buttonDispatcherName, text, _lastDispatcherText);
}

void CommonScrollPanelControl::SendChanged(const std::string& receiver, const std::string& text, std::string& lastText)
{
    if (text == lastText)
        return;
    lastText = text;
    MessageServer::SendMessage(receiver, text);
}

// A wheel step over the panel's content is a click on a scroll button.
void CommonScrollPanelControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The event has to become handled during the children's turn, which tells that the pointer is
    // over this panel's own content.
    bool wasHandled = e->IsMouseHandled();
    FixedChildrenListControl::OnMouseMove(e);
    if (e->IsMouseCaptured() || wasHandled || !e->IsMouseHandled())
        return;
    MouseWheelEvent* wheel = dynamic_cast<MouseWheelEvent*>(e.operator->());
    if (wheel == nullptr || wheel->IsWheelHandled())
        return;
    // Away from the user shows what lies at smaller positions.
    const char* button = wheel->IsUp() ? "max" : "min";
    // Each step adds one checkpoint to the count, so three steps one way between two updates glide
    // three checkpoints from rest.
    ReceiveMessage(std::string(button) + " pressed");
    ReceiveMessage(std::string(button) + " not pressed");
    // Keeps an enclosing panel, which looks at the wheel after its children, from scrolling for
    // the same step.
    wheel->SetWheelHandled();
}

HScrollPanelControl::HScrollPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonScrollPanelControl(parent, xe)
{
    CreatePositionVariable(_position.x);
}

VScrollPanelControl::VScrollPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonScrollPanelControl(parent, xe)
{
    // The default has to lie between the outer checkpoints. If the variable already holds another
    // value, the drawing takes it up with the first SetPos.
    CreatePositionVariable(_position.y);
}

// The list box places the content itself between two updates: "set Y " moves
// only the drawing, and the next update takes the stored position up again.
void VScrollPanelControl::ReceiveMessage(const std::string& message)
{
    std::string rest = message;
    // Tested before the base class sees the message, because its plain "set " would match as well
    // and report "Y" and what follows as no number.
    if (!String::IsHeadCut(rest, ScrollPanelReceiver::SET_Y)) {
        CommonScrollPanelControl::ReceiveMessage(message);
        return;
    }
    int y = 0;
    // Anything but a plain whole number names no place and is ignored.
    if (Int::Scan(rest, y) && IntToString(y) == rest)
        SetPanelPosition(y);
}

std::string VScrollPanelControl::ReceiveMessageReply(const std::string& query)
{
    // This is the drawn place, which after "set Y " can differ from the stored one until the next
    // update.
    if (query == ScrollPanelReceiver::GET_Y)
        return IntToString(_position.y);
    return CommonScrollPanelControl::ReceiveMessageReply(query);
}
