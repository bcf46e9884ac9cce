#pragma once
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/particles/EffectList.h"

// A control that shows particle effects placed in its parent's coordinates:
// an effect set at the control's own position appears at the control, and
// all of them follow the parent when it moves. The effect observer moves
// the effects on; the control only draws them.
class ParentFrameEffectControl : public MouseTransparentControl {
public:
    using MouseTransparentControl::MouseTransparentControl;

    void Draw() override;
    void Update(float) override {}

    const EffectList& GetEffects() const { return _effects; }

protected:
    // A running copy of the named library effect started at (x, y) of the parent.
    void AddEffectAt(const std::string& name, float x, float y);

    EffectList _effects;
};
