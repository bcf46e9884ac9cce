#pragma once
#include "game/media/animations/OwningAnimation.h"

class XmlElement;

// Frames packed into one picture, each also published as a texture under its
// own file name in the picture's folder, so the program can ask for it by name.
class PackedOneTexture : public OwningAnimation {
public:
    explicit PackedOneTexture(ObjectWeakPointer<XmlElement> xe);

private:
    ObjectSmartPointer<Texture> _texture;
};
