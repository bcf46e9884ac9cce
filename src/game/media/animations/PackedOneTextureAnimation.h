#pragma once
#include "game/media/animations/OwningAnimation.h"

class XmlElement;

// Frames packed into one picture with a frame list file, every frame the same
// whole size.
class PackedOneTextureAnimation : public OwningAnimation {
public:
    explicit PackedOneTextureAnimation(ObjectWeakPointer<XmlElement> xe);

private:
    ObjectSmartPointer<Texture> _texture;
};
