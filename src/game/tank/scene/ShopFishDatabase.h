#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/factory/Definition.h"
#include "game/tank/scene/FishDatabase.h"

class XmlElement;

// The fish of one tank's shop content ("ShopContent" element): each fish id of
// its "Fish" section with the least and the most number of that fish a
// stocked tank holds ("minInGameField", "maxInGameField"). Reachable under the
// name of its "messageReceiver" child while it lives.
class ShopFishDatabase : public Definition, public MessageReceiver, public FishDatabase {
public:
    ShopFishDatabase(ObjectWeakPointer<XmlElement> xe);
    ~ShopFishDatabase() noexcept(false) override {}

    const Stocks& GetFishStocks() const override { return _stocks; }

private:
    Stocks _stocks;
};
