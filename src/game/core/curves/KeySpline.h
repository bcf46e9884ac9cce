#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/curves/Hermite.h"

#include <algorithm>
#include <vector>

// A curve through keys at explicit times. The tangents are scaled by the time
// spans around each key, so unevenly spaced keys still give a smooth curve. Add
// every key, then compute the tangents once; evaluation needs two keys or more.
class KeySpline {
public:
    struct Key {
        float value;
        float valueCopy; // the gradient slot of the evenly spaced paths; never read here
        float time;
        float inTangent;
        float outTangent;
    };

    void AddKey(float value, float time) { keys.push_back(Key{value, value, time, 0, 0}); }

    void CalculateGradient(bool cyclic)
    {
        // Stable, so keys at equal times keep the order they were added in.
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        if (cyclic && !keys.empty())
            keys.push_back(keys[0]);
        ASSERT(keys.size() >= 2);
        if (keys.size() < 2)
            return;
        std::size_t n = keys.size();
        keys[0].outTangent = (keys[1].value - keys[0].value) * 0.5f;
        keys[0].outTangent = (keys[1].time - keys[0].time) * keys[0].outTangent;
        keys[n - 1].inTangent = (keys[n - 1].value - keys[n - 2].value) * 0.5f;
        keys[n - 1].inTangent = (keys[n - 1].time - keys[n - 2].time) * keys[n - 1].inTangent;
        for (std::size_t i = 1; i + 1 < n; ++i) {
            Key& key = keys[i];
            float m = ((keys[i + 1].value - key.value) + (key.value - keys[i - 1].value)) * 0.5f;
            key.inTangent = key.outTangent = m;
            float dPrev = key.time - keys[i - 1].time;
            float dNext = keys[i + 1].time - key.time;
            // Three keys at one time: no span to share the tangent out by.
            if (dNext + dPrev == 0) {
                key.inTangent = key.outTangent = 0;
                continue;
            }
            float r = 1 / (dNext + dPrev);
            key.inTangent = dPrev * r * 2 * m;
            key.outTangent = dNext * r * 2 * m;
        }
    }

    // Outside the keys' times the first sector is extrapolated.
    float GetValue(float t) const
    {
        // Set before Locate fills them, so an optimiser that cannot see
        // Locate's every path has no unset value to warn of.
        std::size_t sector = 0;
        float s = 0;
        if (!Locate(t, sector, s))
            return keys.empty() ? 0 : keys[0].value;
        return getFrame(static_cast<int>(sector), s);
    }

    // With respect to the sector's local parameter, not to time.
    float GetGradient(float t) const
    {
        // Set before Locate fills them, so an optimiser that cannot see
        // Locate's every path has no unset value to warn of.
        std::size_t sector = 0;
        float s = 0;
        if (!Locate(t, sector, s))
            return 0;
        return getGradient(static_cast<int>(sector), s);
    }

    float getFrame(int sector, float s) const
    {
        if (!CheckSector(sector))
            return keys.empty() ? 0 : keys.back().value;
        const Key& a = keys[sector];
        const Key& b = keys[sector + 1];
        return HermiteInterpolate(a.value, b.value, a.outTangent, b.inTangent, s);
    }

    float getGradient(int sector, float s) const
    {
        if (!CheckSector(sector))
            return 0;
        const Key& a = keys[sector];
        const Key& b = keys[sector + 1];
        return HermiteDerivative(a.value, b.value, a.outTangent, b.inTangent, s);
    }

    std::vector<Key> keys;

private:
    bool CheckSector(int sector) const
    {
        ASSERT(0 <= sector && sector + 1 < static_cast<int>(keys.size()));
        return 0 <= sector && sector + 1 < static_cast<int>(keys.size());
    }

    // The first sector with time[i] < t <= time[i + 1], else sector 0.
    bool Locate(float t, std::size_t& sector, float& s) const
    {
        ASSERT(keys.size() >= 2);
        if (keys.size() < 2)
            return false;
        sector = 0;
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            if (keys[i].time < t && t <= keys[i + 1].time) {
                sector = i;
                break;
            }
        }
        const Key& a = keys[sector];
        const Key& b = keys[sector + 1];
        float span = b.time - a.time;
        // Only the fallback sector can be empty: before it (or at it) the first
        // key answers, after it the second.
        if (span == 0)
            s = t <= a.time ? 0.0f : 1.0f;
        else
            s = (t - a.time) / span;
        return true;
    }
};
