#pragma once
#include <memory>
#include <string>
#include <vector>

class SoundsHeard;

// The sound system on the capture sink with the named samples as tones, for
// the tests that listen which samples sounded. Apart from the picture tests'
// headers: the sound layer's names clash with the JPEG library's.
class HeardSamples {
public:
    explicit HeardSamples(const std::vector<std::string>& names);
    ~HeardSamples();
    HeardSamples(const HeardSamples&) = delete;
    HeardSamples& operator=(const HeardSamples&) = delete;

    // The samples that sounded since the last call, in the order of the names.
    std::vector<std::string> Heard();

private:
    std::unique_ptr<SoundsHeard> _sounds;
};
