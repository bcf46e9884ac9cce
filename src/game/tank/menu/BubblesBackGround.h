#pragma once
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <utility>
#include <vector>

class Texture;

// Columns of bubbles rising through a rectangle: emitters spread along its
// lower edge release bubbles at random intervals; each rises at its own speed
// on a sine wobble, grows and shrinks by its own random profile and vanishes
// at the top. The rectangle is full from the start, as if the emitters had
// been running for a while.
class BubblesBackGround : public MouseTransparentControl {
public:
    // Frame steps above this are taken as this, so that a stall does not
    // empty the columns.
    static constexpr float LONGEST_STEP = 0.1f;

    struct Bubble {
        float speed;
        // Above the lower edge.
        float height;
        // Size over the rise, 0 at the lower edge to 1 at the top.
        SplinePath<float> scale;
    };

    BubblesBackGround(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~BubblesBackGround() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;

    int GetEmitterCount() const { return int(_emitters.size()); }
    // Oldest first.
    const std::vector<Bubble>& GetBubbles(int emitter) const { return _emitters[std::size_t(emitter)].bubbles; }
    float GetPause(int emitter) const { return _emitters[std::size_t(emitter)].pause; }
    // Where the column of the emitter stands, from the left edge.
    float EmitterX(int emitter) const;

private:
    struct Emitter {
        // Until the next bubble.
        float pause = 0;
        std::vector<Bubble> bubbles;
    };

    void ReadDescription(ObjectWeakPointer<XmlElement> description);
    void ReadScale(ObjectWeakPointer<XmlElement> scale);
    void Prefill(Emitter& emitter);
    // Speed first, then the size profile.
    Bubble NewBubble(float height);
    float NewSpeed();
    SplinePath<float> NewProfile();
    float NewInterval();

    UsingPointer<Texture> _texture;
    int _width = 0;
    int _height = 0;
    float _minPause = 0;
    float _maxPause = 0;
    float _minSpeed = 0;
    float _maxSpeed = 0;
    float _amplitude = 0;
    float _period = 0;
    std::vector<Emitter> _emitters;
    std::vector<std::pair<float, float>> _scaleRanges;
    int _blendMode = 0;
};
