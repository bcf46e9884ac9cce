/*
 * Picks up the optional help template name of an item, which stays empty without a "helpToolTip"
 * child.
 */
#include "game/progression/choose/ChooseControlItem.h"

#include "game/storage/xml/nodes/XmlElement.h"

ChooseControlItem::ChooseControlItem(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> help = xe->GetFirstChildElement("helpToolTip");
    if (help != NULL)
        _helpToolTip = help->GetStringAttribute("templateName");
}
