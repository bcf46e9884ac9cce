#pragma once
#include "game/app/resources/MediaResourceBuilders.h"

class ResourceManager;

// The builders the program runs with: the media layer's, with the music and
// sounds of resource lists going to the sound system, and every entry keeping
// the load screen moving while the start script loads.
class ApplicationResourceBuilders : public MediaResourceBuilders {
public:
    void LoadTrack(const std::string& id, const std::string& tag, const std::string& path) override;
    void LoadSample(const std::string& id, const std::string& path, int mix, int volume, int pan,
                    float panFactor) override;
    void AddSampleAlias(const std::string& id, const std::string& aliasOf) override;
    void UpdateLoadScreen() override;
};

// Plugs the media layer and the sound system into the resource manager; once
// at start-up, before any list loads.
void RegisterApplicationResourceBuilders(ResourceManager& resources);
