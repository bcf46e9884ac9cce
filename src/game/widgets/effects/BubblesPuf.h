#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/particles/EffectBase.h"
#include "game/media/textures/Texture.h"

#include <list>

// A puff of small additive bubbles shot from one point towards another: they
// fly out, are braked by the water while they go sideways, then rise with a
// wobble until their life runs out. Y points up.
class BubblesPuf : public EffectBase {
public:
    // One sprite of the puff.
    struct Bubble {
        static constexpr float DRAG = 0.3f;

        float _drag = DRAG;
        FPoint _position;
        // Units per second.
        FPoint _velocity;
        // Seconds; the bubble goes once it is below 0.
        float _life = 0;
        // Seconds; the bubble neither moves nor shows until this is below 0.
        float _delay = 0;

        Bubble(FPoint start, FPoint direction);
        void Update(float dt);
    };

    // The puff starts at from, at the tank depth slot fromDepth (deeper slots
    // are nearer, with bigger bubbles), aimed at to. The two points must differ.
    BubblesPuf(FPoint from, int fromDepth, FPoint to, int count, float speed);

    void Draw() override;
    void Update(float dt) override;
    bool IsFinished() override { return _bubbles.empty(); }

    const std::list<Bubble>& GetBubbles() const { return _bubbles; }
    float GetHalfSize() const { return _halfSize; }

private:
    UsingPointer<Texture> _texture;
    std::list<Bubble> _bubbles;
    float _halfSize;
};
