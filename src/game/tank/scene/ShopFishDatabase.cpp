#include "game/tank/scene/ShopFishDatabase.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <string>

ShopFishDatabase::ShopFishDatabase(ObjectWeakPointer<XmlElement> xe)
    : Definition(xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> section = xe->GetFirstChildElement("Fish");
    ASSERT(section != NULL);
    if (section == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> fish = section->GetFirstChildElement("fish"); fish != NULL;
         fish = fish->GetNextElement("fish")) {
        FishStock stock;
        stock.least = fish->GetIntAttribute("minInGameField");
        stock.most = fish->GetIntAttribute("maxInGameField");
        // A stock whose bounds cross would draw a number outside both of them.
        ASSERT_TEXT(0 <= stock.least && stock.least <= stock.most,
                    "0 <= minInGameField <= maxInGameField for " + fish->GetStringAttribute("id"));
        _stocks[fish->GetStringAttribute("id")] = stock;
    }
}
