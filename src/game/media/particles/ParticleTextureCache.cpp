#include "game/media/particles/ParticleTextureCache.h"

OldTexture* ParticleTextureCache::Find(const std::string& path) const
{
    auto found = _textures.find(path);
    return found == _textures.end() ? nullptr : found->second.get();
}

OldTexture* ParticleTextureCache::Get(const std::string& path)
{
    std::unique_ptr<OldTexture>& entry = _textures[path];
    if (!entry)
        entry = std::make_unique<OldTexture>();
    return entry.get();
}

OldTexture* ParticleTextureCache::Add(const std::string& path, std::unique_ptr<OldTexture> texture)
{
    std::unique_ptr<OldTexture>& entry = _textures[path];
    entry = std::move(texture);
    return entry.get();
}

ParticleTextureCache& GetParticleTextureCache()
{
    // Never destroyed: its device textures go with the device at exit, and a
    // destructor running after the device's release could only lose them.
    static ParticleTextureCache* cache = new ParticleTextureCache();
    return *cache;
}
