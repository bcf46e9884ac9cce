#pragma once
// A small painter's canvas for the tank pictures: straight-alpha RGBA floats,
// soft round stamps, gradients and noise. Pictures are painted from many soft
// stamps rather than hard polygons, which keeps the look soft and painterly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace TankArt {

constexpr float PI = 3.14159265358979f;

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Colour Rgb(unsigned hex, float alpha = 1)
{
    return {float((hex >> 16) & 0xFF) / 255.f, float((hex >> 8) & 0xFF) / 255.f, float(hex & 0xFF) / 255.f, alpha};
}

inline float Clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Colour Mix(Colour a, Colour b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Colour Scaled(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Colour WithAlpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }
inline float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Integer hash: the same pictures on every build, with no generator state.
inline float Hash(int x, int y, int seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Value noise in 0..1; with a period its lattice wraps, so the noise tiles.
inline float Noise(float x, float y, int seed, int period = 0)
{
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        if (period > 0) {
            i = ((i % period) + period) % period;
            j = ((j % period) + period) % period;
        }
        return Hash(i, j, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = Lerp(at(x0, y0), at(x0 + 1, y0), sx);
    float bottom = Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return Lerp(top, bottom, sy);
}

inline float Fbm(float x, float y, int seed, int octaves = 4)
{
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(x, y, seed + o * 101);
        norm += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

class Canvas {
public:
    Canvas(int width, int height, Colour fill = {0, 0, 0, 0})
        : _width(width), _height(height), _pixels(std::size_t(width) * std::size_t(height), fill)
    {
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    Colour& At(int x, int y) { return _pixels[std::size_t(y) * std::size_t(_width) + std::size_t(x)]; }
    const Colour& At(int x, int y) const { return _pixels[std::size_t(y) * std::size_t(_width) + std::size_t(x)]; }

    // Paints c over the pixel with the given coverage ("over" compositing).
    void Blend(int x, int y, Colour c, float coverage = 1)
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return;
        float a = Clamp01(c.a * coverage);
        if (a <= 0)
            return;
        Colour& d = At(x, y);
        float outA = a + d.a * (1 - a);
        if (outA <= 0)
            return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    // Adds light to the pixel's colour, keeping its alpha (or raising it by the light's share).
    void AddLight(int x, int y, Colour c, float amount)
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return;
        Colour& d = At(x, y);
        d.r = Clamp01(d.r + c.r * amount);
        d.g = Clamp01(d.g + c.g * amount);
        d.b = Clamp01(d.b + c.b * amount);
    }

    // A round stamp whose edge fades over the outer `softness` share of its radius.
    void Stamp(float cx, float cy, float radius, Colour c, float softness = 0.5f)
    {
        Ellipse(cx, cy, radius, radius, 0, c, softness);
    }

    // An ellipse turned by angle (radians), edge fading over `softness` of its size.
    void Ellipse(float cx, float cy, float rx, float ry, float angle, Colour c, float softness = 0.5f)
    {
        float reach = std::max(rx, ry) + 1;
        float cs = std::cos(angle), sn = std::sin(angle);
        for (int y = int(cy - reach); y <= int(cy + reach); ++y)
            for (int x = int(cx - reach); x <= int(cx + reach); ++x) {
                float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                float u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
                float d = std::sqrt(u * u + v * v);
                if (d >= 1)
                    continue;
                float coverage = softness > 0 ? Clamp01((1 - d) / softness) : 1.f;
                Blend(x, y, c, coverage * coverage * (3 - 2 * coverage));
            }
    }

    // Every pixel painted over by a function of its place.
    template <typename Paint>
    void Each(Paint paint)
    {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x)
                paint(x, y, At(x, y));
    }

    // Multiplies every alpha, for layers seen through water.
    void Fade(float k)
    {
        for (Colour& c : _pixels)
            c.a *= k;
    }

    // Pulls every colour towards the water's, as distance does.
    void Haze(Colour water, float k)
    {
        for (Colour& c : _pixels) {
            c.r = Lerp(c.r, water.r, k);
            c.g = Lerp(c.g, water.g, k);
            c.b = Lerp(c.b, water.b, k);
        }
    }

    // 8-bit RGBA rows, top row first.
    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> out(_pixels.size() * 4);
        for (std::size_t i = 0; i < _pixels.size(); ++i) {
            const Colour& c = _pixels[i];
            out[i * 4 + 0] = static_cast<unsigned char>(std::lround(Clamp01(c.r) * 255));
            out[i * 4 + 1] = static_cast<unsigned char>(std::lround(Clamp01(c.g) * 255));
            out[i * 4 + 2] = static_cast<unsigned char>(std::lround(Clamp01(c.b) * 255));
            out[i * 4 + 3] = static_cast<unsigned char>(std::lround(Clamp01(c.a) * 255));
        }
        return out;
    }

private:
    int _width;
    int _height;
    std::vector<Colour> _pixels;
};

// A point on a quadratic curve from p0 through the pull of p1 to p2.
struct Vec {
    float x = 0, y = 0;
};
inline Vec Quad(Vec p0, Vec p1, Vec p2, float t)
{
    float u = 1 - t;
    return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

} // namespace TankArt
