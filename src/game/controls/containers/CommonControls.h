#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/tree/Control.h"

class XmlElement;

// Enters the common controls in the control factory; once, before the first
// screen is built.
void RegisterCommonControls();

// The common link on its own: the control the element names, or empty for a
// name it does not know (the chain then asks its next link).
ObjectSmartPointer<Control> CommonControlFactory(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

// A "VariableDrivenSwitchControl" of the scope ("local", "global") and the
// value type ("string", "int", "bool") its "variable" element names.
ObjectSmartPointer<Control> CreateVariableDrivenSwitchControl(ObjectWeakPointer<Control> parent,
                                                              ObjectWeakPointer<XmlElement> xe);
