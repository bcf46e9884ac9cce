#pragma once
#include "game/gui/tree/SingleChildControl.h"

// Shows the control tree of another XML file ("file" "name", which may hold
// "[locale]") as its only child.
class XmlFileControl : public SingleChildControl {
public:
    XmlFileControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
};
