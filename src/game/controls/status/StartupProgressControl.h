#pragma once
#include "game/controls/status/CappedBar.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <vector>

// The loading screen's bar. Loading time is measured in load-screen updates:
// the bar counts the frames it is updated in and fills in proportion to the
// count the previous start-up stored, never beyond full. With "value" it shows
// that fixed fraction instead. Drawn from a start cap, a stretched body and an
// end cap ("texture" "start", "body", "end").
class StartupProgressControl : public MouseTransparentControl {
public:
    StartupProgressControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    // The length in pixels the bar shows now.
    int GetLength();
    // What a bar of that length draws, in drawing order.
    std::vector<CappedBar::Piece> GetPieces(int length) const { return _bar.GetPieces(length); }

private:
    // The stored count of updates a start-up takes; a start-up that made none
    // stores 0, which counts as one.
    int GetTotal();

    int _updateCount = 0;
    ObjectSmartPointer<PermanentVariableOrDef<Global, int>> _variable;
    CappedBar _bar;
    int _fullLength = 0;
    float _value = 0.0f;
    bool _isValueSet = false;
};
