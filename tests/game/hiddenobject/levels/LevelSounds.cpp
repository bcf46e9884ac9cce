/*
 * Keeps SoundsHeard behind a pointer; the destructor stands here because unique_ptr needs the
 * complete type to delete it.
 */
#include "LevelSounds.h"

#include "game/gui/SoundsHeard.h"

LevelSounds::LevelSounds()
    : _sounds(std::make_unique<SoundsHeard>(std::vector<std::string>{
          "open_vessel_cover", "increase_hints", "fish_click", "bad_fish_appear", "bad_bubble_click"}))
{
}

LevelSounds::~LevelSounds() = default;

std::vector<std::string> LevelSounds::Heard() { return _sounds->Heard(); }
