// Buying and selling through the shop panel. The steps of each transaction
// (money, the tank's counts and costs, indicators, effects, dialogs) come
// here; so far the panel takes the messages that start and end them and keeps
// what the tank tells it about the item to sell.
#include "game/core/String.h"
#include "game/progression/ButtonList.h"
#include "game/progression/ShopControl.h"

bool ShopControl::HandleTransaction(const std::string& message)
{
    std::string rest = message;
    if (String::IsHeadCut(rest, "rem icon ")) {
        _sellIcon = rest;
        return true;
    }
    for (const char* whole : {"plus", "minus", "cancel item sell", "placed"})
        if (message == whole)
            return true;
    for (const char* head : {"minus confirmed ", "item sell ", "confirmed item sell "}) {
        rest = message;
        if (String::IsHeadCut(rest, head))
            return true;
    }
    return false;
}

void ShopControl::StartDragPurchase()
{
    _beauty = _content->GetPressed();
}
