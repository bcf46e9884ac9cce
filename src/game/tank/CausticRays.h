#pragma once
#include "game/core/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// The two strips of moving caustic light of the tank: a wide fan rising from
// the bottom and a narrow one hanging from the top. For now it reads its
// element and draws nothing; the tank already calls it at its places.
class CausticRays {
public:
    // The tank's "caustica" element.
    explicit CausticRays(ObjectWeakPointer<XmlElement> xe);

    void Update(float dt);
    void DrawTop();
    void DrawBottom();

    const std::string& GetAnimationId() const { return _animationId; }

private:
    std::string _animationId;
    int _bottomWidth;
    float _bottomHeight;
    unsigned char _bottomLight;
    int _topOffset;
    int _topWidthTop;
    int _topWidthBottom;
    float _topHeight;
    unsigned char _topLight;
};
