#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/tank/fish/FishWay.h"

#include <memory>

class Control;
class FishScene;
class FishTank;
class XmlElement;

// How a fish, leader or follower, finds the tank that holds it and its template.

// The tank above the parent; a tank with nothing in it (after the failed
// check "parent != NULL") when there is none.
const FishTank& FindFishTank(ObjectWeakPointer<Control> parent);
// The same tank as its fish see it; view receives the view made for the tank
// scene control.
FishScene& FindFishScene(ObjectWeakPointer<Control> parent, std::unique_ptr<FishScene>& view);
// The template named by the fish element's "name" + "ControlTemplate".
ObjectSmartPointer<XmlElement> FindFishTemplate(ObjectWeakPointer<XmlElement> xe);
FishWay::Info FishTemplateInfo(ObjectWeakPointer<XmlElement> xe);
// Whether the control directly above is the tank scene control itself.
bool IsTankControl(ObjectWeakPointer<Control> parent);
