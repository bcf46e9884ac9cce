#pragma once
#include <memory>
#include <string>
#include <vector>

class SoundsHeard;

// The shop's samples as tones on the capture sink. Apart from the picture
// tests' headers: the sound layer's names clash with the JPEG library's.
class ShopSounds {
public:
    static const std::vector<std::string>& Names();
    // The samples of buying and selling.
    static const std::vector<std::string>& TradeNames();
    // The trade's samples are heard only when asked for, and are silent
    // otherwise: several tones at once also sound at pitches between them,
    // which would be taken for samples of those pitches.
    explicit ShopSounds(bool hearTrade = false);
    ~ShopSounds();
    ShopSounds(const ShopSounds&) = delete;
    ShopSounds& operator=(const ShopSounds&) = delete;
    // The samples that sounded since the last call, in the order of Names.
    std::vector<std::string> Heard();

private:
    std::unique_ptr<SoundsHeard> _sounds;
};
