/*
 * Gives SoundsHeard the shop's sample names to listen for, and loads silent samples under the
 * trade's names when those are not to be heard.
 */
#include "ShopSounds.h"

#include "game/gui/SoundsHeard.h"

const std::vector<std::string>& ShopSounds::Names()
{
    static const std::vector<std::string> names = {"tab_change", "over_shop_icon", "beauty_take", "not_allow"};
    return names;
}

const std::vector<std::string>& ShopSounds::TradeNames()
{
    static const std::vector<std::string> names = {"fish_buy", "beauty_buy", "fish_sell", "beauty_sell"};
    return names;
}

ShopSounds::ShopSounds(bool hearTrade)
    : _sounds(std::make_unique<SoundsHeard>([hearTrade] {
          // A copy, so the shared list stays at four names; with the trade's it makes eight.
          std::vector<std::string> names = Names();
          if (hearTrade)
              names.insert(names.end(), TradeNames().begin(), TradeNames().end());
          return names;
      }()))
{
    if (hearTrade)
        return;
    // Shared by all instances and kept until the program ends.
    static TempDir folder;
    for (const std::string& name : TradeNames())
        Sound::GetSoundSystem().LoadSample(
            name, oggtones::WriteTone(folder, name + ".ogg", SoundsHeard::BASE_PITCH, 0.1, 0.0f), 4, -1,
            Sound::SoundSystemImpl::SAMPLE_OWN_PAN, 1.0f);
}

// Defined here because unique_ptr needs the complete SoundsHeard, which the header only declares.
ShopSounds::~ShopSounds() = default;

std::vector<std::string> ShopSounds::Heard() { return _sounds->Heard(); }
