#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <vector>

class SequentialChildControl;

// Lays out the sequence children built anywhere inside it in a row or column:
// the i-th to finish construction stands at ("x1" + i * "dx", "y1" + i * "dy")
// of its "sequence" element, so items made from one template need no
// position of their own. Sequence parents do not nest.
class SequentialParentControl : public FixedChildrenListControl {
public:
    SequentialParentControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    // A sequence child enrols itself at the end of its construction.
    static void EnrolChild(ObjectWeakPointer<SequentialChildControl> child);

private:
    // Opens the enrolment for the children about to be built.
    static ObjectWeakPointer<XmlElement> OpenEnrolment(ObjectWeakPointer<XmlElement> xe);

    // Open only while a sequence parent builds its children: an empty link as
    // the marker, then the enrolled children.
    static std::vector<ObjectWeakPointer<SequentialChildControl>> _children;
};
