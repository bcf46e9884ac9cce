#pragma once
#include "game/media/textures/native/NativeTexture.h"

// Device texture padded to powers of two; drawing stays inside the picture.
class Pow2NativeTexture : public NativeTexture {
public:
    explicit Pow2NativeTexture(ObjectWeakPointer<XmlElement> description);

protected:
    void GetDeviceFactors(float& factorX, float& factorY) override;
    void DrawWhole(int x, int y) override;
};
