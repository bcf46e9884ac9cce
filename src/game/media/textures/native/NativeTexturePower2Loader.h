#pragma once
#include "game/media/textures/native/NativeTextureLoader.h"

// For devices that take power-of-two sides only. The added columns and rows
// are transparent black, and the factors keep drawing inside the picture.
class NativeTexturePower2Loader : public NativeTextureLoader {
public:
    using NativeTextureLoader::NativeTextureLoader;
    void AdjustSize(int& width, int& height) override;
    void CopyToTexture(const std::uint8_t* source, std::uint8_t* target, int width, int height) override;
    void FillMemory(const std::uint8_t* source, DynamicArray<std::uint8_t>& memory, int width, int height) override;
    void GetFactors(float& factorX, float& factorY) override;

private:
    float _factorX = 0;
    float _factorY = 0;
};
