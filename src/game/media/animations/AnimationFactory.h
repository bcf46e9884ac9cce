#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

class Animation;
class XmlElement;

// The animation an element of an "Animations" section describes, by the
// element's name; any other name is a failed check and gives no animation.
ObjectSmartPointer<Animation> AnimationFactory(ObjectWeakPointer<XmlElement> xe);
