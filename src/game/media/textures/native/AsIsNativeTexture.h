#pragma once
#include "game/media/textures/native/NativeTexture.h"

// Device texture at the picture's own size.
class AsIsNativeTexture : public NativeTexture {
public:
    explicit AsIsNativeTexture(ObjectWeakPointer<XmlElement> description);

protected:
    void GetDeviceFactors(float& factorX, float& factorY) override;
    void DrawWhole(int x, int y) override;
};
