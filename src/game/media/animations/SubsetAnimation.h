#pragma once
#include "game/media/animations/Animation.h"

class XmlElement;

// A run of another animation's frames; in use it keeps its base in use.
class SubsetAnimation : public Animation {
public:
    explicit SubsetAnimation(ObjectWeakPointer<XmlElement> xe);

    UsingPointer<Texture> GetFrame(int index) override;
    int GetFramesCount() override;

protected:
    void Use() override;
    void Unuse() override;

private:
    ObjectWeakPointer<Animation> _base;
    int _start = 0;
    int _count = 0;
    UsingPointer<Animation> _using;
};
