#include "game/tank/scene/FishSceneLookup.h"

#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/Control.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scene/FishScene.h"
#include "game/tank/scene/NoTankScene.h"
#include "game/tank/scene/ZOrderControl.h"
#include "game/tank/scene/ZOrderFishScene.h"

namespace {

const char* const TEMPLATE_SUFFIX = "ControlTemplate";

Control* FindTankControl(ObjectWeakPointer<Control> parent)
{
    for (ObjectWeakPointer<Control> control = parent;;) {
        ASSERT_TEXT(control != NULL, "parent != NULL");
        if (control == NULL)
            return nullptr;
        Control* found = control.operator->();
        if (dynamic_cast<FishScene*>(found) != nullptr || dynamic_cast<ZOrderControl*>(found) != nullptr)
            return found;
        control = control->GetParent();
    }
}

} // namespace

const FishTank& FindFishTank(ObjectWeakPointer<Control> parent)
{
    static NoTankScene none;
    Control* tank = FindTankControl(parent);
    if (auto* scene = dynamic_cast<FishScene*>(tank))
        return *scene;
    if (auto* zorder = dynamic_cast<ZOrderControl*>(tank))
        return *zorder;
    return none;
}

FishScene& FindFishScene(ObjectWeakPointer<Control> parent, std::unique_ptr<FishScene>& view)
{
    static NoTankScene none;
    Control* tank = FindTankControl(parent);
    if (auto* scene = dynamic_cast<FishScene*>(tank))
        return *scene;
    if (auto* zorder = dynamic_cast<ZOrderControl*>(tank)) {
        view = std::make_unique<ZOrderFishScene>(*zorder);
        return *view;
    }
    return none;
}

ObjectSmartPointer<XmlElement> FindFishTemplate(ObjectWeakPointer<XmlElement> xe)
{
    return TemplateLib::TryGetTemplate(xe->GetStringAttribute("name") + TEMPLATE_SUFFIX, true);
}

FishWay::Info FishTemplateInfo(ObjectWeakPointer<XmlElement> xe)
{
    ObjectSmartPointer<XmlElement> fishTemplate = FindFishTemplate(xe);
    return FishWay::ReadInfo(fishTemplate);
}

bool IsTankControl(ObjectWeakPointer<Control> parent)
{
    return parent != NULL && dynamic_cast<ZOrderControl*>(parent.operator->()) != nullptr;
}
