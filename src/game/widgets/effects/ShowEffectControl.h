#pragma once
#include "game/widgets/effects/ParentFrameEffectControl.h"

// Shows the library effect named by "effect" at the control's position, from
// the control's creation until the effect ends by itself.
class ShowEffectControl : public ParentFrameEffectControl {
public:
    ShowEffectControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
};
