/*
 * Reads the template name of a button's context help; without the child it stays unchanged.
 */
#include "game/gui/buttons/BaseButton.h"

#include "game/storage/xml/nodes/XmlElement.h"

void BaseButton::ReadContextHelp(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> help = xe->GetFirstChildElement("contextHelp");
    if (help != NULL)
        _templateName = help->GetStringAttribute("templateName");
}
