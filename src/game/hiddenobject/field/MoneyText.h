#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/particles/EffectBase.h"

#include <string>

// The "+$n" that rises from a hit with the money it brought, kept clear of
// the panels at the screen's bottom corners and of its left and right edges.
class MoneyText {
public:
    // The point of a hit as the found item reports it after "Found item at ":
    // x, ":" and y, lifted a little to the item's middle. Without the colon
    // it is a failed check.
    static FPoint ParseHit(const std::string& report);
    // Where the text of a hit at that point goes.
    static FPoint Place(FPoint hit);
    // The rising text for a price, at a place Place gave.
    static ObjectSmartPointer<EffectBase> Make(FPoint place, int price);
};
