#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <vector>

class InscribableControl;

// A container that learns which text controls were built anywhere inside it,
// so that it can fit itself around their text.
class InscribableConsumer : public FixedChildrenListControl {
public:
    InscribableConsumer(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    // Empties points, then collects the screen points of every text control
    // inside; there must be at least one.
    void GetInscribedPoints(std::vector<FPoint>& points);

    // Called by every text control as it is built; counts only while a
    // consumer is being built.
    static void RegisterInscribable(ObjectWeakPointer<InscribableControl> control);

private:
    static ObjectWeakPointer<Control> BeginConstruction(ObjectWeakPointer<Control> parent);

    std::vector<ObjectWeakPointer<InscribableControl>> _inscribables;
};
