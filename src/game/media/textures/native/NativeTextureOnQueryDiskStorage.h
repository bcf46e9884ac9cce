/*
 * Load learns the size from the decoded picture, and Unload sets it back to zero.
 */
#pragma once
#include "game/media/textures/native/NativeTextureDiskStorage.h"

// Knows the picture's size only while loaded.
class NativeTextureOnQueryDiskStorage : public NativeTextureDiskStorage {
public:
    NativeTextureOnQueryDiskStorage(ObjectWeakPointer<XmlElement> description,
                                    ObjectWeakPointer<NativeTextureLoader> loader, bool wrap);
    void Load() override;
    void Unload() override;

private:
    // Kept from construction because the size check has to wait for Load.
    bool _wrap;
};
