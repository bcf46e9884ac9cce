/*
 * Reads keyed values from XML and evaluates them at a given time, for plain numbers and for
 * angles. Read fills the sorted key map through AddKey and ends with Calculate, which derives the
 * tangents from neighbouring keys; GetValue then asks FindSegment for the keys around t and
 * interpolates between them. Both steps go through the virtual Follow, which lets MovieAngleTrack
 * reuse the arithmetic with unwrapped angles. AddKey marks the tangents stale, so Calculate must
 * run again before GetValue.
 */
#include "game/movies/tracks/MovieKeyTrack.h"

#include "game/core/failure/Assert.h"
#include "game/core/curves/Hermite.h"
#include "game/core/geometry/Math.h"
#include "game/movies/tracks/MovieAngleTrack.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <iterator>

namespace {

// Maps frame 0 to 0 and the last frame to 1: in a movie of 101 frames, frame 25 is at 0.25. A
// frameCount of 1 would divide by zero, hence the assertion in both Read methods.
float KeyTime(ObjectWeakPointer<XmlElement> key, int frameCount)
{
    return float(key->GetIntAttribute("t")) / float(frameCount - 1);
}

void CheckAngle(float angle) { ASSERT(0.0f <= angle && angle < 360.0f); }

} // namespace

void MovieKeyTrack::Read(ObjectWeakPointer<XmlElement> element, int frameCount)
{
    ASSERT(frameCount > 1);
    _keys.clear();
    _calculated = false;
    for (ObjectWeakPointer<XmlElement> key = element->GetFirstChildElement("key"); key != NULL;
         key = key->GetNextElement("key")) {
        float t = KeyTime(key, frameCount);
        bool isLinear = key->GetBoolAttribute("linear");
        bool isConst = key->GetBoolAttribute("const");
        float value = key->GetFloatAttribute("value");
        AddKey(t, value, isLinear, isConst);
    }
    Calculate();
}

void MovieKeyTrack::AddKey(float time, float value, bool isLinear, bool isConst)
{
    Key key;
    key.value = value;
    key.isLinear = isLinear;
    key.isConst = isConst;
    _keys.emplace(time, key);
    _calculated = false;
}

float MovieKeyTrack::Follow(float, float to) const { return to; }

void MovieKeyTrack::Calculate()
{
    ASSERT(_keys.size() > 0);
    if (_keys.size() > 1) {
        auto first = _keys.begin();
        auto second = std::next(first);
        Key& f = first->second;
        const Key& n = second->second;
        float nv = Follow(f.value, n.value);
        // Curve tangents are value changes over a whole segment, because GetValue runs s from 0 to
        // 1; an end key takes half the step to its neighbour. A const key gets a flat tangent but
        // doesn't hold its value. GetValue joins two linear keys directly, without their tangents.
        f.outTangent = (f.isLinear && n.isLinear) ? (nv - f.value) / (second->first - first->first)
                       : f.isConst                ? 0.0f
                                                  : (nv - f.value) * 0.5f;
        f.averageTangent = f.outTangent;

        for (auto it = second; std::next(it) != _keys.end(); ++it) {
            auto prev = std::prev(it);
            auto next = std::next(it);
            Key& k = it->second;
            const Key& p = prev->second;
            const Key& nx = next->second;
            float kFromP = Follow(p.value, k.value);
            float nFromK = Follow(k.value, nx.value);
            // For curve keys 0, 10 and 40 at times 0, 0.25 and 1 the slope is 40, so the middle
            // key gets an in tangent of 0.25 * 40 = 10 and an out tangent of 0.75 * 40 = 30.
            float slope = ((kFromP - p.value) + (nFromK - k.value)) / (next->first - prev->first);
            k.outTangent = (nx.isLinear && k.isLinear) ? (nFromK - k.value) / (next->first - it->first)
                           : k.isConst                 ? 0.0f
                                                       : (next->first - it->first) * slope;
            k.inTangent = (p.isLinear && k.isLinear) ? (kFromP - p.value) / (it->first - prev->first)
                          : k.isConst                ? 0.0f
                                                     : (it->first - prev->first) * slope;
            k.averageTangent = (k.outTangent + k.inTangent) / 2;
        }

        auto last = std::prev(_keys.end());
        auto beforeLast = std::prev(last);
        Key& l = last->second;
        const Key& p = beforeLast->second;
        float lv = Follow(p.value, l.value);
        l.inTangent = (l.isLinear && p.isLinear) ? (lv - p.value) / (last->first - beforeLast->first)
                      : l.isConst                ? 0.0f
                                                 : (lv - p.value) * 0.5f;
        l.averageTangent = l.inTangent;
    }
    _calculated = true;
}

void MovieKeyTrack::FindSegment(float t, KeyIterator& a, KeyIterator& b) const
{
    auto first = _keys.begin();
    auto last = std::prev(_keys.end());
    if (_keys.size() == 1 || t < first->first) {
        a = b = first;
        return;
    }
    if (t > last->first) {
        a = b = last;
        return;
    }
    auto at = _keys.find(t);
    if (at != _keys.end()) {
        // No segment starts at the last key, so its exact time is answered as the end of the one
        // before, with s equal to 1.
        if (at == last) {
            a = std::prev(last);
            b = last;
        } else {
            a = at;
            b = std::next(at);
        }
        return;
    }
    b = _keys.upper_bound(t);
    a = std::prev(b);
}

float MovieKeyTrack::GetValue(float t) const
{
    ASSERT(_calculated);
    if (_keys.empty())
        return 0;
    KeyIterator a, b;
    FindSegment(t, a, b);
    if (a == b)
        return a->second.value;
    float s = (t - a->first) / (b->first - a->first);
    float bv = Follow(a->second.value, b->second.value);
    if (a->second.isLinear && b->second.isLinear)
        return a->second.value + (bv - a->second.value) * s;
    return HermiteInterpolate(a->second.value, bv, a->second.outTangent, b->second.inTangent, s);
}

// From 10 to 350 gives -10, from 350 to 10 gives 370; a difference of exactly 180 leaves b as it
// is. Both arguments must lie in [0, 360), so keys keep their raw values and unwrapped ones are
// never stored back.
float MovieAngleTrack::UnwrapAngle(float a, float b)
{
    CheckAngle(a);
    CheckAngle(b);
    if (a < 180 && b - a > 180)
        return b - 360;
    if (a >= 180 && a - b > 180)
        return b + 360;
    return b;
}

void MovieAngleTrack::Read(ObjectWeakPointer<XmlElement> element, int frameCount)
{
    ASSERT(frameCount > 1);
    _keys.clear();
    _calculated = false;
    for (ObjectWeakPointer<XmlElement> key = element->GetFirstChildElement("key"); key != NULL;
         key = key->GetNextElement("key")) {
        float angle = key->GetFloatAttribute("value");
        // A track with a single key never reaches UnwrapAngle, so the range is checked here as
        // well.
        CheckAngle(angle);
        float t = KeyTime(key, frameCount);
        bool isLinear = key->GetBoolAttribute("linear");
        bool isConst = key->GetBoolAttribute("const");
        AddKey(t, angle, isLinear, isConst);
    }
    Calculate();
}

// Interpolating towards an unwrapped key can leave [0, 360): halfway from 350 to 30 on a straight
// line is 370.
float MovieAngleTrack::GetValue(float t) const { return NormalizeDegrees(MovieKeyTrack::GetValue(t)); }
