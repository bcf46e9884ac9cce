#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>

// How much texture memory the program has taken since the device was made,
// in whole mebibytes, right-aligned at the control's position while a global
// switch ("variable" "name", "defaultValue") is on.
class VideoMemoryControl : public MouseTransparentControl {
public:
    VideoMemoryControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float) override {}

    // "Video: <n>Mb".
    static std::string GetText();

private:
    ObjectSmartPointer<PermanentVariableOrDef<Global, bool>> _isShown;
    std::string _fontName;
};
