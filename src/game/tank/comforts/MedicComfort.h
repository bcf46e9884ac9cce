#pragma once
#include "game/core/curves/KeySpline.h"
#include "game/core/geometry/Point.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/particles/EffectList.h"
#include "game/media/textures/Texture.h"
#include "game/tank/comforts/BaseComfort.h"

#include <string>

// The medicine dispenser near the top of the tank. Bought, it comes down into
// its place from one picture height above; then each pill the tank asks for
// travels out of it along a curve, turning as it goes.
class MedicComfort : public BaseComfort {
public:
    static constexpr float SHOW_TIME = 1.0f;
    // Share of the pill's path covered per second: a flight lasts 2.5 s.
    static constexpr float PILL_SPEED = 0.4f;

    explicit MedicComfort(ObjectWeakPointer<XmlElement> xe);

    void Show() override;
    void Update(float dt) override;
    void Draw() override;
    // Sends a pill on its way; a pill in flight starts again.
    void StartPill();

    bool IsPillActive() const { return _pillActive; }
    float GetPillProgress() const { return _pillProgress; }
    float GetShowTimer() const { return _showTimer; }

private:
    void DrawPill();

    UsingPointer<Texture> _back;
    UsingPointer<Texture> _front;
    Point _position;
    float _showTimer = 0;
    float _alpha = 1.0f;
    KeySpline _showCurve;
    UsingPointer<Texture> _pill;
    SplinePath<float> _pillX;
    SplinePath<float> _pillY;
    SplinePath<float> _pillAngle;
    EffectList _showEffects;
    std::string _showEffectName;
    bool _pillActive = false;
    float _pillProgress = 0;
};
