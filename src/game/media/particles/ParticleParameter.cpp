#include "game/media/particles/ParticleParameter.h"

#include "game/core/geometry/Random.h"
#include "game/media/particles/ParticleXml.h"

#include <cmath>

namespace {

// Below this a variation counts as none and the centre is taken as it is.
constexpr float NO_VARIATION = 0.001f;
// Keeps a draw below its upper bound.
constexpr float RANGE_MARGIN = 0.001f;

} // namespace

float RandomInRange(float lo, float hi)
{
    int r = Random::Rand();
    return lo + float(r) * (hi - lo - RANGE_MARGIN) / float(Random::RANDOM_MAX);
}

float ParticleParameter::Draw(float centre, float spread) const
{
    if (std::fabs(spread) < NO_VARIATION)
        return _factor * centre;
    return RandomInRange(_factor * (centre - spread), _factor * (centre + spread));
}

void ParticleParameter::Read(const TiXmlElement* element)
{
    _value = _initial = _variation = 0;
    _dValue = _d = _dVariation = 0;
    _d2Value = _d2 = _d2Variation = 0;
    _hasCurve = false;
    _keys.clear();
    _curve.keys.clear();
    ParticleXml::ReadFloat(element, "initial", _initial);
    ParticleXml::ReadFloat(element, "variation", _variation);
    ParticleXml::ReadFloat(element, "d", _d);
    ParticleXml::ReadFloat(element, "dVariation", _dVariation);
    ParticleXml::ReadFloat(element, "d2", _d2);
    ParticleXml::ReadFloat(element, "d2Variation", _d2Variation);
    Randomize();

    const TiXmlElement* spline = element->FirstChildElement("spline");
    if (!spline)
        return;
    for (const TiXmlElement* key = spline->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        ParameterKey read;
        ParticleXml::ReadFloat(key, "time", read.time);
        ParticleXml::ReadFloat(key, "initial", read.initial);
        ParticleXml::ReadFloat(key, "variation", read.variation);
        ParticleXml::ReadBool(key, "offset", read.offset);
        _keys.push_back(read);
    }
    // A curve needs two keys; fewer leave the parameter on its derivatives.
    if (_keys.size() < 2) {
        _keys.clear();
        return;
    }
    const TiXmlElement* first = spline->FirstChildElement("key");
    if (!first->Attribute("time")) {
        std::size_t last = _keys.size() - 1;
        for (std::size_t k = 0; k < last; ++k)
            _keys[k].time = float(k) / float(last);
        _keys[last].time = 1;
    }
    _hasCurve = true;
    BuildCurve();
}

void ParticleParameter::DrawKeys()
{
    // Curve keys are always drawn, even without variation.
    for (std::size_t k = 0; k < _keys.size(); ++k) {
        ParameterKey& key = _keys[k];
        key.value = RandomInRange(_factor * (key.initial - key.variation), _factor * (key.initial + key.variation));
        if (key.offset && k > 0)
            key.value += _keys[k - 1].value;
    }
}

void ParticleParameter::BuildCurve()
{
    DrawKeys();
    // Rebuilt in file order every time, so that a particle's keys always pair
    // with the times they were given; the storage is reused.
    _curve.keys.clear();
    for (const ParameterKey& key : _keys)
        _curve.AddKey(key.value, key.time);
    _curve.CalculateGradient(false);
}

void ParticleParameter::Randomize()
{
    _value = Draw(_initial, _variation);
    _dValue = Draw(_d, _dVariation);
    _d2Value = Draw(_d2, _d2Variation);
}

void ParticleParameter::RandomizeForParticle()
{
    Randomize();
    if (!_hasCurve)
        return;
    BuildCurve();
    _value = _curve.keys[0].value;
}

void ParticleParameter::Update(float dt, float t)
{
    if (_hasCurve) {
        _value = _curve.GetValue(t);
        return;
    }
    _value += dt * _dValue;
    _dValue += dt * _d2Value;
}
