#pragma once
#include <memory>
#include <string>
#include <vector>

class SoundsHeard;

// The samples of the level's controls ("open_vessel_cover", "increase_hints",
// "fish_click", and the penalty's "bad_fish_appear", "bad_bubble_click") as tones on the capture sink, for the tests
// that draw too: apart from their headers, since the sound layer's names clash with the picture libraries'. Heard()
// names the samples that sounded since the last call.
class LevelSounds {
public:
    LevelSounds();
    ~LevelSounds();
    LevelSounds(const LevelSounds&) = delete;
    LevelSounds& operator=(const LevelSounds&) = delete;

    std::vector<std::string> Heard();

private:
    std::unique_ptr<SoundsHeard> _sounds;
};
