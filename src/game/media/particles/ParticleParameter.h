#pragma once
#include "game/core/geometry/Angles.h"
#include "game/core/curves/KeySpline.h"

#include <vector>

class TiXmlElement;

// lo + r * (hi - lo - 0.001) / 32767 with a fresh draw r of the program's
// generator: in [lo, hi - 0.001] for lo < hi. Every random choice of the
// particles goes through it, in a fixed order, so a seed repeats a run exactly.
float RandomInRange(float lo, float hi);

// One key of a parameter's curve as the file gives it.
struct ParameterKey {
    float value = 0;
    float time = 0;
    float initial = 0;
    float variation = 0;
    // The drawn value is added to the previous key's drawn value.
    bool offset = false;
};

// One animated quantity of a particle: a start value with first and second
// derivatives, each drawn within initial +- variation, or a curve of keys whose
// values are drawn anew for every particle.
class ParticleParameter {
public:
    // Degrees in the file, radians inside.
    static constexpr float DEGREES = Math::DEGREES_TO_RADIANS;

    ParticleParameter() = default;
    explicit ParticleParameter(float factor) : _factor(factor) {}

    // Fills the parameter from a Param element; the factor stays.
    void Read(const TiXmlElement* element);
    // Draws value and both derivatives.
    void Randomize();
    // A particle's own copy at its birth: also redraws the curve's keys.
    void RandomizeForParticle();
    // Moves on by dt; t is the particle's age as a share of its life.
    void Update(float dt, float t);

    float Value() const { return _value; }
    float DValue() const { return _dValue; }
    bool HasCurve() const { return _hasCurve; }
    const KeySpline& Curve() const { return _curve; }

private:
    // Draws a value the way a derivative or the start value is drawn: exact
    // when there is (almost) no variation.
    float Draw(float centre, float spread) const;
    void BuildCurve();
    void DrawKeys();

    float _value = 0;
    float _initial = 0;
    float _variation = 0;
    float _factor = 1;
    float _dValue = 0;
    float _d = 0;
    float _dVariation = 0;
    float _d2Value = 0;
    float _d2 = 0;
    float _d2Variation = 0;
    bool _hasCurve = false;
    std::vector<ParameterKey> _keys;
    KeySpline _curve;
};
