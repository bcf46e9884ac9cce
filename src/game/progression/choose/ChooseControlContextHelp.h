#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/tree/Control.h"
#include "game/gui/tree/HelpTimes.h"

#include <string>

class MouseMoveEvent;
class XmlElement;

// The context help of the tank-choice screen, which inherits it: the help
// panel of the item under the mouse, built from the item's template once the
// mouse has rested long enough, and faded in. The screen drives it.
class ChooseControlContextHelp : public virtual Interface {
public:
    // The screen's element, whose "times" child holds the delays ("initial",
    // "reshow"), and the control that will own the help panels.
    ChooseControlContextHelp(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<Control> owner);
    ~ChooseControlContextHelp() noexcept(false) override {}

    ObjectWeakPointer<Control> GetHelpControl() const { return _control; }
    ObjectWeakPointer<Control> GetOwner() const { return _owner; }
    ObjectWeakPointer<HelpTimes> GetTimes() const { return _times; }
    const std::string& GetTemplateName() const { return _templateName; }
    const std::string& GetPreviousTemplateName() const { return _previousTemplateName; }
    Point GetMousePosition() const { return _mousePosition; }
    float GetTime() const { return _time; }
    float GetSpeed() const { return _speed; }
    float GetOutTime() const { return _outTime; }
    float GetOverTime() const { return _overTime; }

    // The help the pointer asks for at (x, y): an empty name drops the panel,
    // a new name builds its template with the owner as parent, the same name
    // changes nothing.
    void SetHelp(const std::string& templateName, int x, int y);
    // A move restarts the rest time; the panel gets the event.
    void OnHelpMouseMove(ObjectWeakPointer<MouseMoveEvent> e);
    // The panel shows once the mouse has rested the "initial" delay, at once
    // within "reshow" of the last panel, and runs on once shown. A frame without time changes nothing.
    void UpdateHelp(float dt);
    // Faded in over the first 1 / speed seconds.
    void DrawHelp();

private:
    ObjectSmartPointer<Control> _control;
    ObjectWeakPointer<Control> _owner;
    ObjectSmartPointer<HelpTimes> _times;
    std::string _templateName;
    std::string _previousTemplateName;
    Point _mousePosition;
    // Seconds the help has been visible.
    float _time = 0;
    // The help fades in over 1 / _speed seconds.
    float _speed;
    // Seconds since the last help went, against the "reshow" delay.
    float _outTime;
    // Seconds the mouse has rested, against the "initial" delay.
    float _overTime = 0;
};
