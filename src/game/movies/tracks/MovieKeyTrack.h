#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <map>

class XmlElement;

// One animated value of a movie object: keys at normalised movie times (0..1)
// joined by straight lines or by Hermite curves whose tangents are computed
// once, when the track is read.
class MovieKeyTrack {
public:
    struct Key {
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
        float averageTangent = 0; // kept for the file's round trip; evaluation never reads it
        bool isConst = false;
        bool isLinear = false;
    };

    MovieKeyTrack() = default;
    virtual ~MovieKeyTrack() = default;
    MovieKeyTrack(const MovieKeyTrack&) = default;
    MovieKeyTrack& operator=(const MovieKeyTrack&) = default;

    // Key times are frame numbers of a movie of frameCount frames.
    virtual void Read(ObjectWeakPointer<XmlElement> element, int frameCount);
    virtual float GetValue(float t) const;

    // Adds a key (a second key at one time is ignored) and forgets the tangents.
    void AddKey(float time, float value, bool isLinear, bool isConst);
    virtual void Calculate();

    const std::map<float, Key>& Keys() const { return _keys; }

protected:
    using KeyIterator = std::map<float, Key>::const_iterator;
    // The keys around t: a equal to b when t lies outside the keys or the track has one key.
    void FindSegment(float t, KeyIterator& a, KeyIterator& b) const;
    // The value that b's value stands for when seen from a: itself for plain
    // values, the nearer turn for angles.
    virtual float Follow(float from, float to) const;

    bool _calculated = false;
    std::map<float, Key> _keys;
};
