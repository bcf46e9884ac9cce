#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>
#include <vector>

// One item the shop offers for the current tank, as its content file gives it.
struct ShopItem {
    std::string id;
    std::string iconName;
    UsingPointer<Texture> icon;
    int cost = 0;
    // Reached price threshold, -1 below every one.
    int stars = -1;
    // How many of the item the tank holds; for a comfort device the very
    // variable by which the installed device knows it is there.
    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> amount;

    int GetAmount() const { return amount->GetValue(); }
};

// The tabs of the shop, fixed throughout it.
enum ShopTab { SHOP_FISH = 0, SHOP_BEAUTY = 1, SHOP_COMFORT = 2, SHOP_TAB_COUNT = 3 };

// Every item of one tank's shop, per tab, with each tab's pair of utility
// values that scale the tank's indicators.
struct ShopContent {
    struct Utility {
        int first = 0;
        int second = 0;
    };
    std::vector<ShopItem> items[SHOP_TAB_COUNT];
    Utility utility[SHOP_TAB_COUNT];
};
