#pragma once
#include <memory>
#include <string>
#include <vector>

class SoundsHeard;

// The tutorial's sample "hint_show" as a tone on the capture sink. Apart from
// the picture tests' headers: the sound layer's names clash with the JPEG library's.
class TutorialSounds {
public:
    TutorialSounds();
    ~TutorialSounds();
    TutorialSounds(const TutorialSounds&) = delete;
    TutorialSounds& operator=(const TutorialSounds&) = delete;
    // Whether the sample sounded since the last call.
    bool HeardShow();

private:
    std::unique_ptr<SoundsHeard> _sounds;
};
