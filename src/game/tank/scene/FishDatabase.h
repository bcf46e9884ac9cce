#pragma once
#include "game/core/objects/Interface.h"

#include <map>
#include <string>

// How many fish of one kind a tank may hold.
struct FishStock {
    int least = 0;
    int most = 0;
};

// The fish a tank's shop sells, by fish id; the shop registers one under
// "<tank> Fish Database" for each tank.
class FishDatabase : public virtual Interface {
public:
    using Stocks = std::map<std::string, FishStock>;

    virtual const Stocks& GetFishStocks() const = 0;
};
