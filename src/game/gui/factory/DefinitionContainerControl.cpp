/*
 * Builds one definition per child element, in document order, and owns them until the control
 * goes.
 */
#include "game/gui/factory/DefinitionContainerControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/factory/DefinitionFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

DefinitionContainerControl::DefinitionContainerControl(ObjectWeakPointer<Control> parent,
                                                       ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> children = xe->GetFirstChildElement("children");
    ASSERT(children != NULL);
    if (children == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> child = children->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement())
        _definitions.push_back(CreateDefinition(child));
}

DefinitionContainerControl::~DefinitionContainerControl() noexcept(false)
{
    // Popping from the front fixes the order of release, which matters because definitions may
    // send messages or remove variables as they go; the list's own destructor promises no order.
    while (!_definitions.empty())
        _definitions.pop_front();
}
