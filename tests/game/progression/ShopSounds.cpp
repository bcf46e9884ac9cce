/*
 * Names the four shop sounds and builds one SoundsHeard from them, to which the question of what
 * was heard goes.
 */
#include "ShopSounds.h"

#include "game/gui/SoundsHeard.h"

const std::vector<std::string>& ShopSounds::Names()
{
    static const std::vector<std::string> names = {"tab_change", "over_shop_icon", "beauty_take", "not_allow"};
    return names;
}

ShopSounds::ShopSounds() : _sounds(std::make_unique<SoundsHeard>(Names())) {}

ShopSounds::~ShopSounds() = default;

std::vector<std::string> ShopSounds::Heard() { return _sounds->Heard(); }
