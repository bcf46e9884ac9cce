#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <string>

class HelpTimes;

// Shows the help panel of the client under a resting mouse pointer: the
// clients below ask for help during each mouse pass, the server builds the
// panel from the client's template (placed relative to the client), waits
// until the mouse has rested long enough and fades it in over everything
// else it holds. At most one panel lives at a time.
class ContextHelpServerControl : public FixedChildrenListControl {
public:
    using FixedChildrenListControl::FixedChildrenListControl;
    ~ContextHelpServerControl() noexcept(false) override;

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    // During a mouse pass only: at most one request per pass.
    void RequestHelp(const std::string& templateName, ObjectWeakPointer<Control> requester,
                     ObjectWeakPointer<HelpTimes> times);
    // The client whose control holds the press in this pass.
    void SetInactiveParent(ObjectWeakPointer<Control> parent);
    // Keeps the client's help away while the mouse stays over it.
    void HideHelp(ObjectWeakPointer<Control> parent);

    // The nearest server above the client; a client without one is a fault.
    static ObjectWeakPointer<ContextHelpServerControl> FindAbove(ObjectWeakPointer<Control> client);

    // Whether a panel is built, and how far it has faded in (0 = not shown).
    bool HasHelp() const { return _helpControl != NULL; }
    float GetAlpha() const { return _speed * _time; }

private:
    void ReplaceHelp();

    ObjectSmartPointer<Control> _helpControl;
    float _time = 0;
    float _speed = 6.0f;
    std::string _newTemplateName;
    ObjectWeakPointer<Control> _requester;
    ObjectWeakPointer<HelpTimes> _requesterTimes;
    float _timeSinceHelpShown = 1000.0f;
    Point _lastMousePos;
    float _stillTime = 0;
    ObjectWeakPointer<Control> _hiddenClient;
    ObjectWeakPointer<Control> _inactiveParent;
};
