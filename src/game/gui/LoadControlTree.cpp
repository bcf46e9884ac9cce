/*
 * Loads a control tree from an XML file and makes it the current container.
 */
#include "game/gui/LoadControlTree.h"

#include "game/core/Assert.h"
#include "game/core/FailureContext.h"
#include "game/gui/ControlContainer.h"
#include "game/storage/XmlDocumentRead.h"
#include "game/storage/XmlElement.h"

void LoadControlTree(const std::string& fileName)
{
    FailureContext context(fileName);
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(fileName));
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    ASSERT(root->GetName() == "ControlContainer");
    // With another root element the current container stays as it was.
    if (root->NameRef() != "ControlContainer")
        return;
    // The document lives until the function returns, so the root can be read during the whole
    // construction.
    ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer>(new ControlContainer(root)));
}
