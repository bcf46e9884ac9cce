#pragma once
// The shapes the tank pictures are painted from: leaves, stems, rocks, sand,
// rounded boxes and glows, each soft-edged and shaded from above.
#include "Canvas.h"

namespace TankArt {

// A long leaf along a curve, darker at its foot and lighter towards its tip,
// with a faint lighter midrib.
inline void Leaf(Canvas& c, Vec foot, Vec pull, Vec tip, float width, Colour base, Colour tipColour)
{
    float length = std::hypot(tip.x - foot.x, tip.y - foot.y) + std::hypot(pull.x - foot.x, pull.y - foot.y);
    int steps = std::max(8, int(length * 1.5f));
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        Vec p = Quad(foot, pull, tip, t);
        float profile = std::pow(std::sin(PI * std::min(0.98f, 0.08f + t * 0.92f)), 0.6f);
        float r = std::max(0.8f, width * profile);
        c.Stamp(p.x, p.y, r, Mix(base, tipColour, t), 0.45f);
    }
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        if (t > 0.9f)
            break;
        Vec p = Quad(foot, pull, tip, t);
        c.Stamp(p.x, p.y, std::max(0.6f, width * 0.12f), WithAlpha(Mix(tipColour, Rgb(0xFFFFFF), 0.25f), 0.35f), 0.8f);
    }
}

// A thin stem along a curve.
inline void Stem(Canvas& c, Vec foot, Vec pull, Vec tip, float width, Colour colour)
{
    int steps = std::max(8, int(std::hypot(tip.x - foot.x, tip.y - foot.y) * 1.5f));
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        Vec p = Quad(foot, pull, tip, t);
        c.Stamp(p.x, p.y, std::max(0.7f, width * (1 - 0.5f * t)), Scaled(colour, 0.8f + 0.3f * t), 0.5f);
    }
}

// A rock standing on baseY: a noisy dome shaded as lit from the upper left,
// darker and mossier towards its foot.
inline void Rock(Canvas& c, float cx, float baseY, float w, float h, Colour colour, int seed,
                 Colour moss = {0, 0, 0, 0})
{
    for (int y = int(baseY - h * 1.3f); y <= int(baseY + 2); ++y)
        for (int x = int(cx - w * 0.55f); x <= int(cx + w * 0.55f); ++x) {
            float nx = (float(x) - cx) / (w * 0.5f);
            if (std::fabs(nx) >= 1)
                continue;
            float wobble = 0.8f + 0.45f * Noise(float(x) * 0.02f, 0, seed);
            float top = h * std::pow(1 - nx * nx, 0.45f) * wobble;
            float up = baseY - float(y);
            if (up < -2 || up > top)
                continue;
            float edge = Clamp01((top - up) / 3.0f) * Clamp01((1 - std::fabs(nx)) * w * 0.5f / 3.0f);
            float ny = top > 0 ? up / top : 0;
            float light = 0.55f - 0.35f * nx + 0.45f * ny;
            float grain = Fbm(float(x) * 0.06f, float(y) * 0.06f, seed + 7, 4);
            Colour shade = Scaled(colour, Clamp01(0.35f + light * 0.75f) * (0.8f + 0.4f * grain));
            if (moss.a > 0)
                shade = Mix(shade, moss, Clamp01((0.55f - ny) * 1.4f) * grain * moss.a);
            // A soft contact shadow where the rock meets the sand.
            shade = Scaled(shade, 0.7f + 0.3f * SmoothStep(0, h * 0.2f, up));
            c.Blend(x, y, WithAlpha(shade, 1), edge);
        }
}

// A soft glow: a round stamp whose alpha falls off smoothly from its centre.
inline void Glow(Canvas& c, float cx, float cy, float rx, float ry, Colour colour)
{
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            float u = (float(x) + 0.5f - cx) / rx, v = (float(y) + 0.5f - cy) / ry;
            float d2 = u * u + v * v;
            if (d2 >= 1)
                continue;
            float k = (1 - d2) * (1 - d2);
            c.Blend(x, y, colour, k);
        }
}

// A box with rounded corners, shaded from its top edge down, with a light rim.
inline void Box(Canvas& c, float x0, float y0, float x1, float y1, float radius, Colour top, Colour bottom,
                float rim = 0)
{
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    for (int y = int(y0) - 1; y <= int(y1) + 1; ++y)
        for (int x = int(x0) - 1; x <= int(x1) + 1; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float dx = std::max(std::fabs(px - cx) - (hw - radius), 0.f);
            float dy = std::max(std::fabs(py - cy) - (hh - radius), 0.f);
            float d = std::hypot(dx, dy) - radius;
            if (d > 1)
                continue;
            float edge = std::min(hw - std::fabs(px - cx), hh - std::fabs(py - cy));
            float t = Clamp01((py - y0) / std::max(1.f, y1 - y0));
            Colour colour = Mix(top, bottom, t);
            if (rim > 0 && (edge < rim || d > -rim))
                colour = Mix(colour, Rgb(0xFFFFFF, colour.a), 0.3f);
            c.Blend(x, y, colour, Clamp01(0.5f - d));
        }
}

} // namespace TankArt
