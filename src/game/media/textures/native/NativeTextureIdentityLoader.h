/*
 * Keeps the device texture at the picture's own size, so pixels cross in one block copy in either
 * direction and drawing needs no scaling factors.
 */
#pragma once
#include "game/media/textures/native/NativeTextureLoader.h"

class NativeTextureIdentityLoader : public NativeTextureLoader {
public:
    using NativeTextureLoader::NativeTextureLoader;
    void AdjustSize(int& width, int& height) override;
    void CopyToTexture(const std::uint8_t* source, std::uint8_t* target, int width, int height) override;
    void FillMemory(const std::uint8_t* source, DynamicArray<std::uint8_t>& memory, int width, int height) override;
    void GetFactors(float& factorX, float& factorY) override;
};
