#pragma once
#include "platform/bass/BassTypes.h"

#include <string>

namespace Sound {

// A short sound loaded whole, played by name. A sample whose file could not
// be loaded keeps handle 0 and plays as silence.
struct Sample {
    std::string name;
    bass::HSAMPLE handle = 0;
    int frequency = 0; // as the file reports it; kept, not used
    int volume = -1;   // percent of the sound volume; -1 for the whole of it
    int pan = -101;    // -101 for none
    float panFactor = 1.0f;

    bool operator==(const std::string& sampleName) const { return name == sampleName; }
};

} // namespace Sound
