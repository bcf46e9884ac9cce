#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/text/InscribableControl.h"
#include "game/storage/store/PermanentVariable.h"

#include <string>

// The game panel's three percentages of a tank's care: comfort, beauty and
// fish, one row each. Before the first cup a row shows the way to the silver
// cup, after it the way to the gold one; with the gold cup every row is full.
// The values and the cup are read at every draw from the tank's stored
// variables, which the shop and the cup award keep; this only shows them.
class TankIndicatorPercentControl : public InscribableControl {
public:
    TankIndicatorPercentControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float) override {}
    void Inscribe(std::vector<FPoint>& points) override;

private:
    // One row, right-aligned at the point, its number and colour by the cup.
    void DrawRow(int x, int y, float value);

    ObjectSmartPointer<PermanentVariable<Local, float>> _fishIndicator;
    ObjectSmartPointer<PermanentVariable<Local, float>> _beautyIndicator;
    ObjectSmartPointer<PermanentVariable<Local, float>> _comfortIndicator;
    ObjectSmartPointer<PermanentVariable<Local, std::string>> _cup;
    std::string _font;
    int _vspace = 0;
    int _vstart = 0;
};
