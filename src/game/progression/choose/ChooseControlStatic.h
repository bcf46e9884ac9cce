#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"
#include "game/progression/choose/ChooseControlItem.h"

// A flat picture of the tank-choice scene: it stands still, takes the mouse
// on its opaque pixels and does nothing else.
class ChooseControlStatic : public ChooseControlItem {
public:
    // "texture" with "textureId"; "exactPosition" with "x", "y" and the depth "z".
    explicit ChooseControlStatic(ObjectWeakPointer<XmlElement> xe);

    float GetDepth() override { return _depth; }
    float GetX() override { return _x; }
    float GetY() override { return _y; }
    // Against the picture at its position rounded to whole pixels.
    bool IsPointInside(int x, int y) override;
    bool IsBusy() override { return false; }
    void Draw() override;

private:
    UsingPointer<Texture> _texture;
    float _x;
    float _y;
    float _depth;
};
