#pragma once
#include "game/media/animations/OwningAnimation.h"

class XmlElement;

// Frames cut as a regular grid from one picture: rows from the top down,
// cells left to right, each a partial texture of the one source texture.
class OneTextureAnimation : public OwningAnimation {
public:
    explicit OneTextureAnimation(ObjectWeakPointer<XmlElement> xe);

private:
    ObjectSmartPointer<Texture> _texture;
};
