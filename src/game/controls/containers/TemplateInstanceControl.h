#pragma once
#include "game/gui/tree/SingleChildControl.h"

// Shows an instance of a named template ("base" "templateName"), filled by an
// optional "changes", as its only child.
class TemplateInstanceControl : public SingleChildControl {
public:
    TemplateInstanceControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
};
