#pragma once
#include "game/media/animations/OwningAnimation.h"

class XmlElement;

// One texture per frame from numbered files: frame ids start + k * step, each
// written with leading zeros to the width of the longest, put in place of
// "[frameId]" in a copy of the "texture" description.
class TextureSetAnimation : public OwningAnimation {
public:
    explicit TextureSetAnimation(ObjectWeakPointer<XmlElement> xe);
};
