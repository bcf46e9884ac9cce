#pragma once
#include <memory>
#include <string>
#include <vector>

class SoundsHeard;

// The level's samples (by default the level-complete fanfare "level_complete")
// as tones on the capture sink;
// apart from the drawing tests' headers, since the sound layer's names clash
// with the picture libraries'. Heard() names the samples that sounded since the last call.
class ProcessSounds {
public:
    ProcessSounds();
    explicit ProcessSounds(const std::vector<std::string>& names);
    ~ProcessSounds();
    ProcessSounds(const ProcessSounds&) = delete;
    ProcessSounds& operator=(const ProcessSounds&) = delete;

    std::vector<std::string> Heard();
    // Seconds the music stays lowered.
    float LoweredMusicLeft() const;

private:
    std::unique_ptr<SoundsHeard> _sounds;
};
