#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>
#include <vector>

// A developer's control of the game speed: Pause steps through the factors
// below 1 of its list, Scroll Lock through those above 1, and the chosen one
// goes to "temp:Time scale". Any factor but the first (which must be 1) is
// shown as text, right-aligned at the control's position.
class TimeScaleControl : public Control {
public:
    TimeScaleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    // Keys arrive here.
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float) override {}

    // "time scale " and the factor as the XML writes it; empty at the first factor.
    std::string GetText() const;

    static constexpr int PAUSE_KEY = 19;
    static constexpr int SCROLL_LOCK_KEY = 145;

private:
    // The next factor after the current one, wrapping, that the test accepts.
    template <class Accept>
    void Step(Accept accept);

    ObjectSmartPointer<PermanentVariableOrDef<Global, float>> _variable;
    std::vector<std::string> _scales;
    int _scaleIndex = 0;
    std::string _font;
};
