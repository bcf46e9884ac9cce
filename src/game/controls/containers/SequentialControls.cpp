/*
 * Places sequence children at even steps in the order they are built. The children are made inside
 * the parent's base constructor, when the parent's own members do not exist yet, so they gather in
 * a static list: OpenEnrolment runs first, as an argument of that base call, each child adds
 * itself, and the parent's constructor body then sets the positions and empties the list.
 */
#include "game/controls/containers/SequentialChildControl.h"
#include "game/controls/containers/SequentialParentControl.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

std::vector<ObjectWeakPointer<SequentialChildControl>> SequentialParentControl::_children;

ObjectWeakPointer<XmlElement> SequentialParentControl::OpenEnrolment(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT(_children.size() == 0);
    // The empty link tells an open enrolment without children from a closed one, which EnrolChild
    // refuses.
    _children.push_back(ObjectWeakPointer<SequentialChildControl>());
    return xe;
}

void SequentialParentControl::EnrolChild(ObjectWeakPointer<SequentialChildControl> child)
{
    ASSERT(_children.size() > 0);
    _children.push_back(child);
}

SequentialParentControl::SequentialParentControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
try : FixedChildrenListControl(parent, OpenEnrolment(xe)) {
    ObjectWeakPointer<XmlElement> sequence = xe->GetFirstChildElement("sequence");
    ASSERT(sequence != NULL);
    int x1 = 0, y1 = 0, dx = 0, dy = 0;
    if (sequence != NULL) {
        x1 = sequence->GetIntAttribute("x1");
        y1 = sequence->GetIntAttribute("y1");
        dx = sequence->GetIntAttribute("dx");
        dy = sequence->GetIntAttribute("dy");
    }
    ASSERT(_children.size() > 0);
    int index = 0;
    // Starts behind the marker. With x1 = 10 and dx = 30 the children get x = 10, 40, 70.
    for (auto i = _children.begin() + (_children.empty() ? 0 : 1); i != _children.end(); ++i, ++index) {
        ASSERT((*i)->GetInParentPos() == Point(0, 0));
        (*i)->SetInParentPos(Point(x1 + index * dx, y1 + index * dy));
    }
    _children.clear();
} catch (...) {
    // A failure while the children were built leaves no enrolment open for
    // the next parent; the exception goes on by itself.
    _children.clear();
}

SequentialChildControl::SequentialChildControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    ASSERT(GetInParentPos() == Point(0, 0));
    SequentialParentControl::EnrolChild(ObjectWeakPointer<SequentialChildControl>(this));
}
