#include "FishKind.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.14159265f;
constexpr float DEG = PI / 180;
constexpr float MARGIN = 4;
constexpr int SLICES_PER_PIXEL = 2;
// A fin seen edge-on still shows as a thin blade.
constexpr float EDGE_ON_WIDTH = 0.12f;
// The light comes from above and a little in front.
constexpr float AMBIENT = 0.72f, DIFFUSE = 0.38f;
// One fin ray for every this many points of a fin's outline.
constexpr std::size_t RAY_SPACING = 3;

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// Depth of the body at u (0 snout .. 1 tail root), as a share of the deepest.
float Depth(const FishKind& k, float u)
{
    u = Clamp01(u);
    if (u < k.peak) {
        float t = (k.peak - u) / k.peak;
        return std::pow(std::max(0.0f, 1 - t * t), k.nose);
    }
    float t = (u - k.peak) / (1 - k.peak);
    float cosine = 0.5f + 0.5f * std::cos(PI * t);
    float full = 1 - t * t;
    float shape = cosine + (full - cosine) * k.fullness;
    return k.peduncle + (1 - k.peduncle) * shape;
}

struct Pose {
    float phase = 0; // swim cycle 0..1
    float cosT = 1;  // of the turn
    float sinT = 0;
    float swing = 1; // the tail's sweep factor
};

// The midline's small undulation that travels to the tail.
float Midline(const FishKind& k, const Pose& pose, float u)
{
    return k.wave * pose.swing * u * u * std::sin(2 * PI * pose.phase - 3 * u);
}

float Top(const FishKind& k, const Pose& pose, float u)
{
    return Midline(k, pose, u) - k.halfHeight * Depth(k, u) * k.backShare;
}

float Bottom(const FishKind& k, const Pose& pose, float u)
{
    return Midline(k, pose, u) + k.halfHeight * Depth(k, u) * (2 - k.backShare);
}

// The body's colour at u and v (-1 top edge .. 1 belly edge).
Rgba BodyColour(const FishKind& k, float u, float v)
{
    Rgba c = Mix(k.back, k.belly, SmoothStep(-0.7f, 0.8f, v));
    switch (k.pattern) {
    case FishKind::Pattern::Bands: {
        // Upright bands; the clownfish edges its white bands with black.
        const float centres[] = {0.16f, 0.5f, 0.9f};
        for (float centre : centres) {
            float d = std::fabs(u - centre + 0.03f * v * v);
            float band = 1 - SmoothStep(0.045f, 0.06f, d);
            float edge = (1 - SmoothStep(0.075f, 0.09f, d)) - band;
            c = Mix(c, k.patternColour2, edge * k.patternColour2.a);
            c = Mix(c, k.patternColour, band * k.patternColour.a);
        }
        break;
    }
    case FishKind::Pattern::Stripes: {
        // Lengthwise stripes that run into the tail.
        float s = std::sin((v * 2.6f + 0.25f) * PI * 1.5f + u * 0.6f);
        float stripe = SmoothStep(-0.2f, 0.2f, s) * SmoothStep(0.05f, 0.2f, u);
        c = Mix(c, k.patternColour, stripe * 0.9f);
        break;
    }
    case FishKind::Pattern::NeonLine: {
        float line = 1 - SmoothStep(0.1f, 0.22f, std::fabs(v + 0.15f));
        line *= SmoothStep(0.12f, 0.2f, u) * (1 - SmoothStep(0.9f, 0.98f, u));
        float glow = (1 - SmoothStep(0.0f, 0.45f, std::fabs(v + 0.15f))) * 0.35f * SmoothStep(0.12f, 0.2f, u);
        float red = SmoothStep(0.0f, 0.2f, v) * SmoothStep(0.42f, 0.55f, u);
        c = Mix(c, k.patternColour2, red * 0.95f);
        c = Mix(c, k.patternColour, std::min(1.0f, line + glow));
        break;
    }
    case FishKind::Pattern::Waves: {
        // Wavy lines along the body and faint upright bars.
        float w = std::sin((v * 5.5f + 0.35f * std::sin(u * 19)) * PI);
        float line = SmoothStep(0.55f, 0.85f, w) * SmoothStep(0.08f, 0.2f, u);
        float bar = 0.5f + 0.5f * std::cos(u * 2 * PI * 4.5f);
        c = Shade(c, 1 - 0.18f * bar * bar * bar * bar);
        c = Mix(c, k.patternColour, line * 0.85f);
        break;
    }
    case FishKind::Pattern::Spots: {
        auto spot = [&](float su, float sv, float r) {
            float du = (u - su) * 3.2f, dv = (v - sv);
            return 1 - SmoothStep(r * 0.7f, r, std::sqrt(du * du + dv * dv));
        };
        float marbling = 0.5f + 0.5f * std::sin(u * 40 + std::sin(v * 6) * 2);
        c = Mix(c, k.patternColour2, marbling * 0.18f * SmoothStep(0.1f, 0.3f, u));
        c = Mix(c, k.patternColour, std::max(spot(0.52f, -0.05f, 0.22f), spot(0.97f, 0.0f, 0.24f)) * 0.85f);
        break;
    }
    case FishKind::Pattern::None: break;
    }
    // A soft, fine scale texture.
    float scales = std::sin(u * k.length * 0.9f) * std::sin(v * k.halfHeight * 0.9f);
    return Shade(c, 1 + 0.025f * scales);
}

// Lit body colour at a point of a slice: v (-1 top .. 1 belly), w (-1 .. 1
// across the visible side).
Rgba LitBody(const FishKind& k, float u, float v, float w)
{
    Rgba c = BodyColour(k, u, v);
    float nz = std::sqrt(std::max(0.0f, 1 - v * v)) * std::sqrt(std::max(0.0f, 1 - w * w * 0.6f));
    float light = AMBIENT + DIFFUSE * (0.55f * nz - 0.5f * v);
    c = Shade(c, light);
    // The thin rim light along the back and a sheen over the flank.
    float rim = SmoothStep(0.78f, 0.98f, -v) * 0.55f + SmoothStep(0.85f, 1.0f, std::fabs(w)) * 0.25f;
    float sheenU = (u - 0.32f) * 2.4f, sheenV = (v + 0.35f) * 1.6f;
    float sheen = std::exp(-(sheenU * sheenU + sheenV * sheenV) * 3) * 0.22f;
    Rgba white{1, 1, 1, 1};
    c = Mix(c, white, std::min(0.7f, rim + sheen));
    // The gill cover: a soft darker arc behind the eye.
    float gill = std::fabs(u - (k.eyeAt + 0.1f + 0.03f * v * v));
    c = Shade(c, 1 - 0.18f * (1 - SmoothStep(0.0f, 0.012f, gill)) * (1 - SmoothStep(0.6f, 0.9f, std::fabs(v))));
    c.a = 1;
    return c;
}

struct Projector {
    const FishKind& kind;
    const FishFrameLayout& layout;
    Pose pose;

    // Canvas x of body x, at lateral offset `side` (pixels towards the viewer at no turn).
    float X(float x, float side = 0) const
    {
        return layout.width / 2.0f + (x - layout.pivot) * pose.cosT + side * pose.sinT;
    }
    float Y(float y) const { return layout.originY + y; }
    // How near the viewer a body x is (larger is nearer).
    float Z(float x) const { return -(x - layout.pivot) * pose.sinT; }
    // Fins lie in the body's middle plane; edge-on they keep a little width.
    float FinX(float x) const
    {
        float c = std::fabs(pose.cosT) < EDGE_ON_WIDTH ? EDGE_ON_WIDTH * Sign(pose.cosT) : pose.cosT;
        return layout.width / 2.0f + (x - layout.pivot) * c;
    }
};

// Translucent fin with rays: the base runs along `base`, the outer edge along `edge`.
void PaintFin(Canvas& canvas, const FishKind& k, const std::vector<Point>& base, const std::vector<Point>& edge,
              float shade)
{
    std::vector<Point> polygon = base;
    polygon.insert(polygon.end(), edge.rbegin(), edge.rend());
    Point centre{0, 0};
    for (const Point& p : base) {
        centre.x += p.x / base.size();
        centre.y += p.y / base.size();
    }
    float reach = 1;
    for (const Point& p : edge)
        reach = std::max(reach, std::hypot(p.x - centre.x, p.y - centre.y));
    canvas.FillPolygon(polygon, [&](float x, float y) {
        float t = Clamp01(std::hypot(x - centre.x, y - centre.y) / reach);
        Rgba c = Mix(k.fin, k.finEdge, SmoothStep(0.55f, 1.0f, t));
        c.a *= 1 - 0.35f * t;
        return Shade(c, shade);
    });
    // Rays a little darker than the fin, fading towards its edge.
    Rgba ray = Shade(Mix(k.fin, k.finEdge, 0.5f), 0.8f * shade);
    for (std::size_t i = 1; i + 1 < base.size(); i += RAY_SPACING)
        canvas.StrokeLine(base[i], edge[i], 0.6f, WithAlpha(ray, 0.4f), WithAlpha(ray, 0.1f));
}

// A fin along the back (sign -1) or the belly (sign 1).
void PaintEdgeFin(Canvas& canvas, const Projector& p, const FishKind::Fin& fin, float sign)
{
    const FishKind& k = p.kind;
    if (fin.height <= 0)
        return;
    constexpr int STEPS = 24;
    std::vector<Point> base, edge;
    for (int i = 0; i <= STEPS; ++i) {
        float t = float(i) / STEPS;
        float u = fin.from + (fin.to - fin.from) * t;
        float y = sign < 0 ? Top(k, p.pose, u) : Bottom(k, p.pose, u);
        // Tallest at `peak`, falling to nothing at both ends of the base.
        float profile = t < fin.peak
                            ? std::sin(0.5f * PI * t / fin.peak)
                            : std::pow(std::max(0.0f, std::cos(0.5f * PI * (t - fin.peak) / (1 - fin.peak))), 0.6f);
        float h = fin.height * profile;
        float ripple = 1.5f * p.pose.swing * std::sin(2 * PI * p.pose.phase - 5 * t) * profile;
        float x = u * k.length;
        base.push_back({p.FinX(x), p.Y(y + sign * 0.5f)});
        edge.push_back({p.FinX(x + fin.sweep * h + ripple), p.Y(y + sign * h)});
    }
    PaintFin(canvas, k, base, edge, 1);
}

void PaintTail(Canvas& canvas, const Projector& p)
{
    const FishKind& k = p.kind;
    float swing = k.tailSwing * p.pose.swing * std::sin(2 * PI * p.pose.phase);
    float reach = k.tailLength * std::max(0.35f, std::cos(swing * DEG));
    float rootY = Midline(k, p.pose, 1);
    float root = k.halfHeight * k.peduncle;
    constexpr int STEPS = 24;
    std::vector<Point> base, edge;
    for (int i = 0; i <= STEPS; ++i) {
        float s = 2.0f * i / STEPS - 1; // top to bottom
        float a = std::fabs(s);
        float extent = 1;
        switch (k.tail) {
        case FishKind::Tail::Forked: extent = 0.45f + 0.55f * std::pow(a, 0.7f); break;
        case FishKind::Tail::Rounded: extent = std::sqrt(std::max(0.0f, 1 - 0.55f * a * a)); break;
        case FishKind::Tail::Lyre: extent = 0.62f + 0.9f * std::pow(a, 5.0f); break;
        }
        float x = k.length - 1;
        float bend = 0.15f * reach * std::sin(2 * PI * p.pose.phase - 1.5f) * p.pose.swing;
        base.push_back({p.FinX(x), p.Y(rootY + s * root)});
        edge.push_back({p.FinX(x + reach * extent), p.Y(rootY + s * k.tailSpan * (0.75f + 0.25f * extent) + bend)});
    }
    // The far side of a swinging tail shows a little darker.
    PaintFin(canvas, k, base, edge, 1 - 0.25f * std::fabs(std::sin(swing * DEG)));
}

// A fan at the flank; `side` is the lateral offset of its root.
void PaintPectoral(Canvas& canvas, const Projector& p, float side)
{
    const FishKind& k = p.kind;
    float u = k.eyeAt + 0.14f;
    float x = u * k.length;
    float y = Midline(k, p.pose, u) + k.halfHeight * Depth(k, u) * 0.3f;
    float angle = (30 + 22 * std::sin(2 * PI * 2 * p.pose.phase)) * DEG;
    std::vector<Point> base, edge;
    constexpr int STEPS = 8;
    for (int i = 0; i <= STEPS; ++i) {
        float t = float(i) / STEPS;
        float a = angle + (t - 0.5f) * 0.9f;
        float len = k.pectoral * (0.75f + 0.25f * std::sin(PI * t));
        base.push_back({p.X(x, side), p.Y(y - 1 + 2 * t)});
        edge.push_back({p.X(x + std::cos(a) * len, side), p.Y(y + std::sin(a) * len)});
    }
    // A small fin: its edge in the fin's own colour, or it reads as a dark blot.
    FishKind plain = k;
    plain.finEdge = WithAlpha(k.fin, k.fin.a * 0.6f);
    PaintFin(canvas, plain, base, edge, 1.05f);
}

void PaintVentralThread(Canvas& canvas, const Projector& p, float side)
{
    const FishKind& k = p.kind;
    if (k.ventralLength <= 0)
        return;
    float u = k.eyeAt + 0.18f;
    float x = u * k.length;
    float y = Bottom(k, p.pose, u) - 1;
    Point from{p.X(x, side), p.Y(y)};
    float sway = 4 * std::sin(2 * PI * p.pose.phase + 1);
    // The thread curves back: steeper near the body, flatter at its tip.
    float drop = k.ventralLength * k.ventralDrop;
    Point mid{p.X(x + k.ventralLength * 0.35f + sway * 0.5f, side), p.Y(y + drop * 0.6f)};
    Point to{p.X(x + k.ventralLength * 0.85f + sway, side), p.Y(y + drop)};
    canvas.StrokeLine(from, mid, 2.0f, WithAlpha(k.fin, 0.9f), WithAlpha(k.fin, 0.8f));
    canvas.StrokeLine(mid, to, 1.4f, WithAlpha(k.fin, 0.8f), WithAlpha(k.finEdge, 0.5f));
}

void PaintEye(Canvas& canvas, const Projector& p, float side)
{
    const FishKind& k = p.kind;
    // The eye looks sideways and a little forwards; it shows when it faces the viewer.
    float facing = 0.35f * p.pose.sinT + 0.94f * Sign(side) * p.pose.cosT;
    if (facing < 0.05f)
        return;
    float u = k.eyeAt;
    float x = u * k.length;
    float y = Midline(k, p.pose, u) - k.halfHeight * Depth(k, u) * k.backShare * 0.3f;
    float squash = std::max(0.3f, std::min(1.0f, facing));
    Point centre{p.X(x, side), p.Y(y)};
    float r = k.eyeRadius;
    canvas.FillEllipse(centre, r * 1.15f * squash, r * 1.15f, [](float, float) { return Rgb(20, 20, 24, 0.55f); });
    canvas.FillEllipse(centre, r * squash, r, [&](float, float yy) {
        return Mix(k.iris, Shade(k.iris, 0.55f), Clamp01((yy - centre.y) / r * 0.5f + 0.5f));
    });
    canvas.FillEllipse(centre, r * 0.55f * squash, r * 0.55f, [](float, float) { return Rgb(8, 8, 12); });
    Point glint{centre.x - r * 0.3f * squash * Sign(p.pose.cosT), centre.y - r * 0.35f};
    canvas.FillEllipse(glint, r * 0.26f, r * 0.26f, [](float, float) { return Rgb(255, 255, 255, 0.95f); });
}

void PaintBody(Canvas& canvas, const Projector& p)
{
    const FishKind& k = p.kind;
    int count = int(k.length * SLICES_PER_PIXEL);
    struct Slice {
        float u, z;
    };
    std::vector<Slice> slices;
    for (int i = 0; i < count; ++i) {
        float u = (i + 0.5f) / count;
        slices.push_back({u, p.Z(u * k.length)});
    }
    std::stable_sort(slices.begin(), slices.end(), [](const Slice& a, const Slice& b) { return a.z < b.z; });
    float spacing = k.length * std::fabs(p.pose.cosT) / count + 0.3f;
    for (const Slice& slice : slices) {
        float u = slice.u;
        float top = Top(k, p.pose, u), bottom = Bottom(k, p.pose, u);
        float cy = p.Y((top + bottom) / 2), ry = (bottom - top) / 2;
        float rx = k.thickness * k.halfHeight * Depth(k, u) * std::fabs(p.pose.sinT);
        float cx = p.X(u * k.length);
        if (ry <= 0)
            continue;
        canvas.FillBox(cx - rx - spacing, cy - ry, cx + rx + spacing, cy + ry, [&](float x, float y) {
            float dx = std::max(0.0f, std::fabs(x - cx) - spacing);
            float w = rx > 0.01f ? dx / rx : 0;
            float v = (y - cy) / ry;
            if (w * w + v * v > 1)
                return Rgba{};
            return LitBody(k, u, v, w * Sign(x - cx));
        });
    }
}

} // namespace

FishFrameLayout LayOut(const FishKind& k)
{
    FishFrameLayout layout;
    // The lyre tail's streamers reach about one and a half tail lengths.
    float tailEnd = k.length + k.tailLength * 1.55f;
    float up = std::max(k.halfHeight * k.backShare + k.dorsal.height, k.tailSpan + 2);
    float down = k.halfHeight * (2 - k.backShare) + std::max(k.anal.height, k.ventralLength * k.ventralDrop + 2);
    down = std::max(down, k.tailSpan + 2);
    layout.pivot = (tailEnd - 2) / 2;
    float halfWidth = std::max(layout.pivot + 2, tailEnd - layout.pivot) + MARGIN;
    layout.width = int(std::ceil(2 * halfWidth));
    layout.height = int(std::ceil(up + down + 2 * MARGIN + 8));
    layout.originX = layout.width / 2.0f - layout.pivot;
    layout.originY = MARGIN + up + 4;
    float emotionX = layout.originX + k.length * (k.eyeAt + 0.08f);
    float emotionY = layout.originY - k.halfHeight * k.backShare * Depth(k, k.eyeAt + 0.08f) - 4;
    layout.emotionX = int(std::lround(emotionX));
    layout.emotionY = int(std::lround(layout.height - emotionY));
    layout.mouthX = int(std::lround(layout.originX + 1));
    layout.mouthY = int(std::lround(layout.height - layout.originY));
    return layout;
}

void PaintFish(Canvas& canvas, const FishKind& kind, const FishFrameLayout& layout, float phase, float turn,
               float swingFactor)
{
    Pose pose;
    pose.phase = phase;
    pose.cosT = std::cos(turn * DEG);
    pose.sinT = std::sin(turn * DEG);
    pose.swing = swingFactor;
    Projector p{kind, layout, pose};
    float flank = kind.thickness * kind.halfHeight * 0.8f;
    // Seen from behind, the tail is nearest the viewer and goes over the body.
    bool tailInFront = pose.sinT < -0.35f;
    if (!tailInFront)
        PaintTail(canvas, p);
    PaintEdgeFin(canvas, p, kind.dorsal, -1);
    PaintEdgeFin(canvas, p, kind.anal, 1);
    PaintPectoral(canvas, p, -flank);
    PaintVentralThread(canvas, p, -flank * 0.5f);
    PaintBody(canvas, p);
    if (tailInFront)
        PaintTail(canvas, p);
    PaintEye(canvas, p, flank);
    PaintEye(canvas, p, -flank);
    PaintVentralThread(canvas, p, flank * 0.5f);
    PaintPectoral(canvas, p, flank);
}
