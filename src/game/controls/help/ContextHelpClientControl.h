#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/SingleChildControl.h"

#include <string>

class ContextHelpServerControl;
class HelpTimes;

// Wraps one control ("controlToMonitor") and asks the help server above for
// its help panel ("controlToShow" "templateName", delays in "times") whenever
// that control takes the mouse.
class ContextHelpClientControl : public SingleChildControl {
public:
    // The help template must exist and be complete already.
    ContextHelpClientControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ContextHelpClientControl() noexcept(false) override;

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

    ObjectWeakPointer<ContextHelpServerControl> FindServer();

private:
    std::string _templateName;
    ObjectSmartPointer<HelpTimes> _helpTimes;
};
