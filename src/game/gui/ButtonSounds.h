#pragma once
#include "game/core/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// The hover, press and click samples of a push button, from the optional
// "sounds" child ("onOver", "onDown", "onPressed"); each one absent plays nothing.
struct ButtonSounds {
    static constexpr const char* NO_SOUND = "null";

    std::string over = NO_SOUND;
    std::string down = NO_SOUND;
    std::string pressed = NO_SOUND;

    void Read(ObjectWeakPointer<XmlElement> xe);

    // Once, at the pan the sample was loaded with; "null" plays nothing.
    static void Play(const std::string& sampleId);
};
