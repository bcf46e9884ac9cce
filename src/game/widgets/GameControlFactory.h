#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/tree/Control.h"

class XmlElement;

// Enters the generic game controls in the game link of the control factory;
// once, before the first screen is built. Each class adds its row beside the
// others in GameControlFactory.cpp.
void RegisterGameControls();

// The game link on its own: the control the element names, or empty for a name
// it does not know (the chain then asks its next link).
ObjectSmartPointer<Control> GameControlFactory(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

// A link that knows no name: empty for every element.
ObjectSmartPointer<Control> EmptyControlFactory(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
