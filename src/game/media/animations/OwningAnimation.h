#pragma once
#include "game/core/containers/DynamicArray.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/animations/Animation.h"

// An animation that owns its frame textures for its whole life and, while in
// use, holds each of them in use (which loads them by their upload policy).
class OwningAnimation : public Animation {
public:
    UsingPointer<Texture> GetFrame(int index) override;
    int GetFramesCount() override;

protected:
    void Use() override;
    void Unuse() override;

    // One entry per frame, filled by the kind's constructor.
    DynamicArray<ObjectSmartPointer<Texture>> _textures;

private:
    DynamicArray<UsingPointer<Texture>> _using;
};
