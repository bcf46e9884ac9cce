#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

// A bubble a penalty fish blows over the picture. It fades in, rises its
// surface height over its surface time swaying sideways, and bursts at the
// surface, when clicked, or when its kill delay runs out; while it floats
// it takes the clicks meant for the items under it. Its sizes and times are
// the gameplay constants "PenaltyBubbles...".
class PenaltyBubble : public Interface {
public:
    explicit PenaltyBubble(FPoint start);
    ~PenaltyBubble() noexcept(false) override;

    void Update(float dt);
    void Draw();
    void Burst(bool byClick);
    // Inside the drawn picture's circle, give or take a pixel.
    bool IsHit(FPoint point) const;
    void SetKillDelay(float seconds) { _killDelay = seconds; }

    bool IsBursting() const { return _isBursting; }
    bool IsDead() const { return _isDead; }
    bool IsClicked() const { return _isClicked; }
    FPoint GetPosition() const { return _position; }
    float GetAlpha() const { return _alpha; }
    float GetKillDelay() const { return _killDelay; }

private:
    UsingPointer<Texture> _texture;
    float _scale;
    float _age = 0;
    float _surfaceHeight;
    float _surfaceTime;
    bool _isBursting = false;
    float _burstStart = 0;
    float _burstTime;
    float _appearTime;
    bool _isDead = false;
    FPoint _start;
    float _scaleFactor = 1;
    float _alpha = 0;
    FPoint _position;
    float _phase;
    bool _isClicked = false;
    bool _isRenderAdd;
    float _killDelay;
    float _drift;
    float _dx;
};
