#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/text/InscribableControl.h"

#include <list>

class StaticTextDiv;

// Blocks of rich text ("div" children, at least one), stacked downwards from
// the control's position. Links inside the text see the mouse where they are
// drawn; a surrounding tool-tip frame fits itself around the text.
class StaticTextControl : public InscribableControl {
public:
    StaticTextControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~StaticTextControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float) override {}
    void Inscribe(std::vector<FPoint>& points) override;

    const std::list<ObjectSmartPointer<StaticTextDiv>>& GetDivs() const { return _divs; }

private:
    std::list<ObjectSmartPointer<StaticTextDiv>> _divs;
};
