#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <string>

// Builds its children from a copy of its own element in which a placeholder
// word ("what") stands replaced by the current tank's name, so that a screen
// can bind per-tank variables without knowing which tank is current.
// The children live in a plain children list built from the rewritten copy.
class ReplaceTextByCurTankControl : public FixedChildrenListControl {
public:
    ReplaceTextByCurTankControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    // Replaces the first occurrence of what in each attribute of the element,
    // then goes on into the element's first child element only.
    static void ReplaceTextInTree(ObjectWeakPointer<XmlElement> xe, const std::string& what, const std::string& with);

    using FixedChildrenListControl::GetChildren;

private:
    // The copy of the element with the placeholder replaced.
    static ObjectSmartPointer<XmlElement> TankCopy(ObjectWeakPointer<XmlElement> xe);
};
