#pragma once
#include "game/media/animations/Animation.h"

#include <vector>

class XmlElement;

// Runs of other animations' frames joined in order. In use it holds the frame
// textures themselves, not the animations they came from.
class CutJoinAnimation : public Animation {
public:
    explicit CutJoinAnimation(ObjectWeakPointer<XmlElement> xe);

    UsingPointer<Texture> GetFrame(int index) override;
    int GetFramesCount() override;

protected:
    void Use() override;
    void Unuse() override;

private:
    struct Part {
        ObjectWeakPointer<Animation> base;
        int start;
        int count;
    };

    std::vector<Part> _parts;
    std::vector<UsingPointer<Texture>> _using;
};
