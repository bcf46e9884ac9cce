#pragma once
#include "game/media/textures/native/NativeTextureDiskStorage.h"

// Knows the picture's size from creation (the size cache or the file's header).
class NativeTexturePreloadDiskStorage : public NativeTextureDiskStorage {
public:
    NativeTexturePreloadDiskStorage(ObjectWeakPointer<XmlElement> description,
                                    ObjectWeakPointer<NativeTextureLoader> loader, bool wrap);
    void Load() override;

private:
    void ReadSize();
};
