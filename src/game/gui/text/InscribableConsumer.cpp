/*
 * Collects the text controls built anywhere below a container without walking the tree.
 * BeginConstruction opens a shared list while the base class is being initialised, the constructor
 * of each InscribableControl adds itself to it, and the consumer's own constructor body, which
 * runs last, takes the entries over and empties the list for the next consumer.
 */
#include "game/gui/text/InscribableConsumer.h"

#include "game/core/failure/Assert.h"
#include "game/gui/text/InscribableControl.h"

namespace {

// Filled only while a consumer builds its subtree; its first entry is an
// empty marker, so that an empty vector means "no consumer being built".
std::vector<ObjectWeakPointer<InscribableControl>>& GlobalChildren()
{
    static std::vector<ObjectWeakPointer<InscribableControl>> children;
    return children;
}

} // namespace

InscribableControl::InscribableControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe)
{
    // The derived part does not exist yet at this point, so the pointer may be stored but Inscribe
    // must not be called through it.
    InscribableConsumer::RegisterInscribable(ObjectWeakPointer<InscribableControl>(this));
}

ObjectWeakPointer<Control> InscribableConsumer::BeginConstruction(ObjectWeakPointer<Control> parent)
{
    // Consumers cannot nest: an inner one would still find the outer one's marker here.
    ASSERT(GlobalChildren().size() == 0);
    GlobalChildren().push_back(ObjectWeakPointer<InscribableControl>());
    return parent;
}

InscribableConsumer::InscribableConsumer(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(BeginConstruction(parent), xe)
{
    std::vector<ObjectWeakPointer<InscribableControl>>& children = GlobalChildren();
    ASSERT(children.size() > 0);
    // The marker is skipped: a list of the marker and two controls leaves two inscribables.
    if (children.size() > 0)
        _inscribables.assign(children.begin() + 1, children.end());
    children.clear();
}

void InscribableConsumer::RegisterInscribable(ObjectWeakPointer<InscribableControl> control)
{
    if (!GlobalChildren().empty())
        GlobalChildren().push_back(control);
}

void InscribableConsumer::GetInscribedPoints(std::vector<FPoint>& points)
{
    points.clear();
    for (auto& inscribable : _inscribables)
        inscribable->Inscribe(points);
    ASSERT(points.size() > 0);
}
