#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/curves/KeySpline.h"

namespace Stat {

// The burst of a progress bubble that a flying bonus passes: it swells, rises
// and fades out within a fifth of a second, once. While it has not started the
// bubble looks as usual (alpha 1, scale 1, no rise).
class MegaBubble : public Interface {
public:
    MegaBubble();
    ~MegaBubble() noexcept(false) override {}

    void Start();
    void Update(float dt);

    bool IsActive() const { return _isActive; }
    float GetAlpha() const;
    float GetScale() const { return _burstScale.GetValue(_progress); }
    float GetRise() const { return _burstRise.GetValue(_progress); }

private:
    bool _isActive = false;
    float _progress = 0;
    float _duration;
    KeySpline _burstAlpha;
    KeySpline _burstScale;
    KeySpline _burstRise;
};

} // namespace Stat
