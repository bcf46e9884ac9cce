#pragma once
#include "game/media/textures/native/NativeTextureStorage.h"

#include <string>

// A picture file, decoded into the shared decode buffer when the texture loads.
class NativeTextureDiskStorage : public NativeTextureStorage {
public:
    NativeTextureDiskStorage(ObjectWeakPointer<XmlElement> description, ObjectWeakPointer<NativeTextureLoader> loader);
    void Unload() override;

protected:
    void LoadImageFromDisk();

    std::string _path;
};
