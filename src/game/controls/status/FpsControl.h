#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>

// The frame count of the last whole second, right-aligned at the control's
// position, while a global switch ("variable" "name", "defaultValue") is on.
// It counts whether shown or not, so the right number appears at once.
class FpsControl : public MouseTransparentControl {
public:
    FpsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    // Empty until the first whole second has passed.
    const std::string& GetText() const { return _text; }

private:
    ObjectSmartPointer<PermanentVariableOrDef<Global, bool>> _variable;
    std::string _font;
    std::string _text;
    int _frameCount = 0;
    float _thisSecondTime = 0.0f;
};
