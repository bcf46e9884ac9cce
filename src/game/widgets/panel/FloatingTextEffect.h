#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/curves/SplinePath.h"
#include "game/media/particles/EffectBase.h"

#include <string>

// A short text centred on a point that rises, grows in and out of size and
// fades in and out over its life, in a bitmap font, with an optional
// additive second pass that makes it glow.
class FloatingTextEffect : public EffectBase {
public:
    // The text waits delay seconds, then rises riseDistance over duration
    // seconds; alphaFactor above 1 shortens the fades (the alpha is cut at 1).
    FloatingTextEffect(float x, float y, const std::string& text, float riseDistance, float duration, float scale,
                       const std::string& fontName, float alphaFactor, float delay);

    void Draw() override;
    void Update(float dt) override;
    bool IsFinished() override { return _time >= _duration; }

    // The alpha of the additive pass, 0..1.
    void SetAddCoeff(float addCoeff);

    float GetTime() const { return _time; }
    const std::string& GetText() const { return _text; }
    float GetRise() const { return _rise; }
    // The text's scale and alpha at the life share p (time / duration).
    float ScaleAt(float p) const;
    float AlphaAt(float p) const;

private:
    FPoint _position;
    float _riseDistance;
    float _rise = 0;
    float _scale;
    std::string _fontName;
    std::string _text;
    float _duration;
    float _time;
    SplinePath<float> _scaleSpline;
    SplinePath<float> _alphaSpline;
    Color _color;
    float _addCoeff = 0;
};
