#pragma once
#include "game/media/textures/OldTexture.h"

#include <map>
#include <memory>
#include <string>

// The particle textures by path: each picture is loaded and uploaded once, and
// every system that names it draws with the same device texture. Lives until
// the program ends.
class ParticleTextureCache {
public:
    // The texture of the path, null when none was stored.
    OldTexture* Find(const std::string& path) const;
    // The entry of the path, inserting an empty texture when there is none.
    OldTexture* Get(const std::string& path);
    // Stores a loaded texture under the path and answers it.
    OldTexture* Add(const std::string& path, std::unique_ptr<OldTexture> texture);

private:
    std::map<std::string, std::unique_ptr<OldTexture>> _textures;
};

ParticleTextureCache& GetParticleTextureCache();
