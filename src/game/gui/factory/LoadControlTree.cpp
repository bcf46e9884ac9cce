/*
 * Reads an XML file, builds a whole control tree from its root element and only then makes that
 * tree current.
 */
#include "game/gui/factory/LoadControlTree.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

void LoadControlTree(const std::string& fileName)
{
    FailureContext context(fileName);
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(fileName));
    // A weak pointer, so the document has to stay alive until the tree is built.
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    ASSERT(root->GetName() == "ControlContainer");
    if (root->NameRef() != "ControlContainer")
        return;
    // The constructors of the new tree run while the old tree is still the current one.
    ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer>(new ControlContainer(root)));
}
