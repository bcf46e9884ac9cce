#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <list>

// An invisible control that holds definitions (templates, collections,
// messages on creation and destruction), so that they live exactly as long as
// the tree they stand in.
class DefinitionContainerControl : public MouseTransparentControl {
public:
    // The definitions are the elements of the required "children".
    DefinitionContainerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    // Releases the definitions in the order they were made.
    ~DefinitionContainerControl() noexcept(false) override;

    void Draw() override {}
    void Update(float) override {}

private:
    std::list<ObjectSmartPointer<Definition>> _definitions;
};
