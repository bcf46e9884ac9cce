#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/curves/Hermite.h"

#include <vector>

// A curve through keys spaced evenly over the parameter 0..1: n keys make n - 1
// sectors, sector s covering [s / (n - 1), (s + 1) / (n - 1)]. Add every key,
// then compute the gradients once.
template <class T>
class SplinePath {
public:
    struct Key {
        T value;
        T gradient;
    };

    void addKey(T value) { keys.push_back(Key{value, value}); }

    // -1 for an empty path.
    int getSectors() const { return static_cast<int>(keys.size()) - 1; }

    void Clear() { std::vector<Key>().swap(keys); }

    // Inside one sector, at local t. Scripts pass the sector, so it is checked;
    // a sector outside the path reads the nearest one.
    T getFrame(int sector, float t) const
    {
        if (!CheckSector(sector))
            return keys.empty() ? T() : keys.back().value;
        const Key& a = keys[sector];
        const Key& b = keys[sector + 1];
        return HermiteInterpolate(a.value, b.value, a.gradient, b.gradient, t);
    }

    T getGradient(int sector, float t) const
    {
        if (!CheckSector(sector))
            return keys.empty() ? T() : keys.back().gradient;
        const Key& a = keys[sector];
        const Key& b = keys[sector + 1];
        return HermiteDerivative(a.value, b.value, a.gradient, b.gradient, t);
    }

    // At x in 0..1; at 1 and beyond, the last key's value.
    T getGlobalFrame(float x) const
    {
        int sector;
        float t;
        if (!Locate(x, sector, t))
            return keys.empty() ? T() : keys.back().value;
        return getFrame(sector, t);
    }

    // At 1 and beyond, the last key's gradient.
    T getGlobalGradient(float x) const
    {
        int sector;
        float t;
        if (!Locate(x, sector, t))
            return keys.empty() ? T() : keys.back().gradient;
        return getGradient(sector, t);
    }

    // A cyclic path gets a copy of its first key appended, closing the loop.
    void CalculateGradient(bool cyclic)
    {
        if (cyclic) {
            ASSERT(!keys.empty());
            if (keys.empty())
                return;
            keys.push_back(keys[0]);
            std::size_t n = keys.size();
            keys[0].gradient = MeanDifference(keys[n - 2].value, keys[0].value, keys[1].value);
            keys[n - 1].gradient = keys[0].gradient;
        } else {
            if (keys.size() < 2)
                return;
            std::size_t n = keys.size();
            keys[0].gradient = keys[1].value - keys[0].value;
            keys[n - 1].gradient = keys[n - 1].value - keys[n - 2].value;
        }
        for (std::size_t i = 1; i + 1 < keys.size(); ++i)
            keys[i].gradient = MeanDifference(keys[i - 1].value, keys[i].value, keys[i + 1].value);
    }

    std::vector<Key> keys;

private:
    // In this form, not as (next - previous) / 2: the rounding is part of the curve.
    static T MeanDifference(const T& previous, const T& current, const T& next)
    {
        T in = current - previous;
        T out = next - current;
        return in + (out - in) * 0.5f;
    }

    bool CheckSector(int sector) const
    {
        ASSERT(0 <= sector && sector < getSectors());
        return 0 <= sector && sector < getSectors();
    }

    // The sector and local parameter of x; false when x lies at or past the end
    // (or is not a number), where the last key answers.
    bool Locate(float x, int& sector, float& t) const
    {
        ASSERT(!keys.empty());
        int sectors = getSectors();
        if (sectors < 1)
            return false;
        float step = 1.0f / static_cast<float>(sectors);
        float inverse = 1.0f / step;
        float whole = x * inverse;
        if (!(whole < static_cast<float>(sectors)))
            return false;
        // Before the start the first sector goes on backwards.
        sector = whole > 0 ? static_cast<int>(whole) : 0; // toward zero
        t = (x - static_cast<float>(sector) * step) * inverse;
        return true;
    }
};
