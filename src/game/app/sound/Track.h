#pragma once
#include "platform/bass/BassTypes.h"

#include <string>

namespace Sound {

// A music or voice track streamed from its file, with the state of its fades.
// A track whose file could not be loaded keeps handle 0 and stays silent.
struct Track {
    // Values of state.
    static constexpr int FADING_IN = 0;
    static constexpr int FADING_OUT = 1;
    static constexpr int STEADY = 2;
    static constexpr int WAITING = 3; // for a delayed start
    static constexpr int STOPPED = 4;

    std::string name;
    std::string tag; // kept, not used
    bass::HSTREAM handle = 0;
    int volume = 0; // the channel volume last set by fades and volume calls
    int fadeStartVolume = 0;
    int state = STOPPED;
    bool isPlaying = false;
    bool loop = false;
    float elapsed = 0;   // seconds since the fade or the delay began
    float fadeTime = 0;  // seconds
    float delayTime = 0; // seconds

    bool operator==(const std::string& trackName) const { return name == trackName; }

    // Starts the stream from its beginning at the stored volume. Checks fail
    // through the reporter, so call inside a guarded section.
    void Play();
    // Silences and stops the stream; the stored volume stays.
    void Stop();
};

} // namespace Sound
