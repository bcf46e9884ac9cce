// The tank's light (caustic frames, rays, the sun's hole), the seven devices
// and the particle pictures of their effects.
#include "Equipment.h"
#include "Painters.h"
#include "Pictures.h"

namespace TankArt {

namespace {

constexpr int CAUSTIC_SIZE = 256;
// Cells across the caustic tile; the cell lattice wraps at this period.
constexpr int CAUSTIC_CELLS = 5;

// A network of soft bright lines: the edges between cells whose centres
// circle over the loop, so that the last frame leads back into the first and
// the tile wraps on every side.
Canvas Caustic(int frame)
{
    Canvas c(CAUSTIC_SIZE, CAUSTIC_SIZE, {0, 0, 0, 1});
    float phase = 2 * PI * float(frame) / float(CAUSTIC_FRAMES);
    auto centre = [&](int i, int j, int layer) {
        int wi = ((i % CAUSTIC_CELLS) + CAUSTIC_CELLS) % CAUSTIC_CELLS;
        int wj = ((j % CAUSTIC_CELLS) + CAUSTIC_CELLS) % CAUSTIC_CELLS;
        float a = phase + 2 * PI * Hash(wi, wj, 90 + layer);
        float r = 0.22f;
        return Vec{float(i) + 0.5f + (Hash(wi, wj, 91 + layer) - 0.5f) * 0.4f + r * std::cos(a),
                   float(j) + 0.5f + (Hash(wi, wj, 92 + layer) - 0.5f) * 0.4f + r * std::sin(a)};
    };
    auto edges = [&](float u, float v, int layer) {
        int ci = int(std::floor(u)), cj = int(std::floor(v));
        float f1 = 1e9f, f2 = 1e9f;
        for (int j = cj - 1; j <= cj + 1; ++j)
            for (int i = ci - 1; i <= ci + 1; ++i) {
                Vec p = centre(i, j, layer);
                float d = std::hypot(p.x - u, p.y - v);
                if (d < f1) {
                    f2 = f1;
                    f1 = d;
                } else if (d < f2) {
                    f2 = d;
                }
            }
        return std::exp(-(f2 - f1) * 10.f);
    };
    c.Each([&](int x, int y, Colour& p) {
        float u = (float(x) + 0.5f) / CAUSTIC_SIZE * CAUSTIC_CELLS;
        float v = (float(y) + 0.5f) / CAUSTIC_SIZE * CAUSTIC_CELLS;
        // A second, finer and fainter net shifted by half a cell.
        float light = edges(u, v, 0) * 0.85f + edges(u + 2.5f, v + 2.5f, 1) * 0.35f;
        light = Clamp01(light);
        p = {light * 0.85f, light * 0.95f, light, 1};
    });
    return c;
}

// A long soft streak of light, brightest near the surface. The streak is painted
// as if 64 by 512 pixels; the picture keeps only the part that adds a grey
// level or more at the brightest the lamp draws it, since every transparent
// pixel of an additive quad still costs a full blend.
constexpr int RAY_FULL_WIDTH = 64, RAY_FULL_HEIGHT = 512;
constexpr int RAY_WIDTH = 56, RAY_HEIGHT = 472;

Canvas Ray()
{
    Canvas c(RAY_WIDTH, RAY_HEIGHT);
    c.Each([](int x, int y, Colour& p) {
        float across = (float(x) + 0.5f - RAY_WIDTH / 2.f) / 14;
        // The lamp hangs the ray from the picture's bottom edge, turned
        // upside down: the bottom rows are where it leaves the surface.
        float along = (float(RAY_HEIGHT - y) - 0.5f) / RAY_FULL_HEIGHT;
        float a = std::exp(-across * across) * SmoothStep(0, 0.12f, along) * std::pow(1 - along, 1.6f);
        p = {1, 0.97f, 0.86f, Clamp01(a * 0.55f)};
    });
    static_assert(RAY_WIDTH <= RAY_FULL_WIDTH && RAY_HEIGHT <= RAY_FULL_HEIGHT, "the ray is trimmed, never grown");
    return c;
}

// The soft patch where the light comes through the surface. The lamp draws it
// once for all its rays, as strong as their light adds up, so it is wide
// enough to span where their tops gather and faint enough that the water
// keeps its colour under it.
Canvas Hole()
{
    Canvas c(384, 112);
    Glow(c, 192, 56, 190, 54, WithAlpha(Rgb(0xfff4d8), 0.16f));
    Glow(c, 192, 56, 96, 28, WithAlpha(Rgb(0xfffaf0), 0.12f));
    return c;
}

// The rope and the chains share the box's frame: as wide as the box, the rope
// down its middle (the feeder's hanging point), and tall enough that the part
// above the box still reaches past the water's surface.
constexpr int HANGER_WIDTH = FEEDER_WIDTH;
constexpr int HANGER_HEIGHT = 256;

Canvas Rope()
{
    Canvas c(HANGER_WIDTH, HANGER_HEIGHT);
    c.Each([](int x, int y, Colour& p) {
        // A thin steel cable: the feeder hangs from the tank's rim.
        float across = std::fabs(float(x) + 0.5f - HANGER_WIDTH / 2) / 2.2f;
        if (across >= 1)
            return;
        float twist = 0.85f + 0.15f * std::sin(float(y) * 1.3f + float(x) * 0.8f);
        p = WithAlpha(Scaled(Rgb(0x8a9498), twist * (1 - 0.4f * across * across)), SmoothStep(1, 0.7f, across));
    });
    return c;
}

Canvas Chain()
{
    constexpr int LINK_PITCH = 8;
    Canvas c(HANGER_WIDTH, HANGER_HEIGHT);
    for (int side = 0; side < 2; ++side)
        for (int link = 0; link < HANGER_HEIGHT / LINK_PITCH; ++link) {
            float x = side == 0 ? 12.f : 52.f, y = 4 + float(link * LINK_PITCH);
            c.Ellipse(x, y, 3, 5, 0, Rgb(0xb0b8bc), 0.4f);
            c.Ellipse(x, y, 1.5f, 3, 0, Rgb(0x000000, 0), 0);
        }
    return c;
}

Canvas Crumbs()
{
    Canvas c(48, 24);
    for (int k = 0; k < 24; ++k)
        c.Stamp(4 + Hash(k, 1, 5) * 40, 4 + Hash(k, 2, 5) * 16, 1.2f + Hash(k, 3, 5) * 1.8f,
                Mix(Rgb(0xd89a50), Rgb(0x8a4a20), Hash(k, 4, 5)), 0.4f);
    return c;
}

Canvas Thermometer(const std::string& part)
{
    if (part == "spirt") {
        Canvas c(8, 160);
        Box(c, 1, 0, 7, 160, 3, Rgb(0xff6a5a), Rgb(0xc8202a));
        return c;
    }
    if (part == "arrow") {
        Canvas c(40, 8);
        Box(c, 0, 2, 38, 6, 2, Rgb(0x30383c), Rgb(0x202428));
        return c;
    }
    Canvas c(40, 200);
    if (part == "back") {
        Box(c, 4, 2, 36, 198, 14, Rgb(0xe8f4f4, 0.55f), Rgb(0xc8dcdc, 0.55f), 1.5f);
        c.Stamp(20, 184, 12, Rgb(0xc8202a), 0.3f);
    } else {
        for (int mark = 0; mark < 12; ++mark)
            Box(c, 8, 20 + float(mark) * 13, mark % 3 == 0 ? 18.f : 14.f, 21.5f + float(mark) * 13, 0.5f,
                Rgb(0x203038, 0.8f), Rgb(0x203038, 0.8f));
        Box(c, 25, 10, 29, 176, 2, Rgb(0xffffff, 0.45f), Rgb(0xffffff, 0.1f));
        Glow(c, 16, 182, 5, 5, WithAlpha(Rgb(0xffffff), 0.7f));
    }
    return c;
}

// A ribbed clam shell: the compressor's bubbles rise from between its halves.
Canvas Shell()
{
    Canvas c(120, 80);
    c.Ellipse(60, 62, 56, 18, 0, Rgb(0x6a5a4a), 0.3f);
    for (int rib = 0; rib < 11; ++rib) {
        float a = PI + PI * (float(rib) + 0.5f) / 11;
        Leaf(c, {60, 66}, {60 + std::cos(a) * 30, 66 + std::sin(a) * 30},
             {60 + std::cos(a) * 54, 66 + std::sin(a) * 50}, 6, Rgb(0xd8a88a), Rgb(0xfce4d0));
    }
    return c;
}

Canvas Amphora(float light)
{
    Canvas c(90, 120);
    for (int y = 6; y < 118; ++y) {
        float t = float(y - 6) / 112;
        float half = 12 + 28 * std::sin(PI * std::min(1.f, t * 1.15f)) * (t > 0.15f ? 1.f : 0.5f);
        for (int x = int(45 - half); x <= int(45 + half); ++x) {
            float nx = (float(x) - 45) / half;
            float shade = 0.55f + 0.45f * (-nx * 0.6f + 0.4f) + light * 0.25f;
            c.Blend(x, y, Scaled(Rgb(0xb8683a), Clamp01(shade)), Clamp01(half - std::fabs(float(x) - 45)));
        }
    }
    Box(c, 30, 0, 60, 10, 3, Rgb(0xc87848), Rgb(0x985030));
    if (light > 0)
        Glow(c, 35, 50, 14, 30, WithAlpha(Rgb(0xfff0c8), 0.35f * light));
    return c;
}

Canvas BubbleStone()
{
    Canvas c(100, 60);
    Rock(c, 50, 58, 96, 44, Rgb(0x6a7060), 71, WithAlpha(Rgb(0x4f8a32), 0.7f));
    c.Ellipse(50, 20, 10, 4, 0, Rgb(0x202818, 0.9f), 0.4f);
    return c;
}

Canvas Filter(const std::string& part)
{
    if (part == "vint") {
        Canvas c(72, 72);
        for (int blade = 0; blade < 3; ++blade) {
            float a = 2 * PI * float(blade) / 3;
            c.Ellipse(36 + std::cos(a) * 17, 36 + std::sin(a) * 17, 17, 8, a + 0.4f, Rgb(0xd8e0e4, 0.95f), 0.3f);
        }
        c.Stamp(36, 36, 7, Rgb(0x505a60), 0.3f);
        return c;
    }
    if (part == "glow") {
        Canvas c(128, 224);
        Glow(c, 64, 112, 62, 110, WithAlpha(Rgb(0xc8f0ff), 0.4f));
        return c;
    }
    Canvas c(96, 180);
    if (part == "back") {
        Box(c, 6, 4, 90, 178, 10, Rgb(0x3a4448), Rgb(0x242a2e), 1.5f);
    } else {
        Box(c, 6, 4, 90, 60, 10, Rgb(0x5a666c), Rgb(0x404a50), 1.5f);
        Box(c, 6, 140, 90, 178, 10, Rgb(0x505c62), Rgb(0x343c40), 1.5f);
        for (int slot = 0; slot < 5; ++slot)
            Box(c, 16, 146 + float(slot) * 6, 80, 148 + float(slot) * 6, 1, Rgb(0x1a2024), Rgb(0x1a2024));
        Box(c, 12, 8, 22, 56, 4, Rgb(0xffffff, 0.25f), Rgb(0xffffff, 0.05f));
    }
    return c;
}

Canvas Pill()
{
    Canvas c(24, 12);
    Box(c, 1, 1, 12, 11, 5, Rgb(0xf05a5a), Rgb(0xc03030));
    Box(c, 12, 1, 23, 11, 5, Rgb(0xffffff), Rgb(0xd8d8d8));
    return c;
}

// Bubble: a thin bright rim, a highlight, an almost clear middle.
Canvas BubbleParticle()
{
    Canvas c(32, 32);
    c.Each([](int x, int y, Colour& p) {
        float d = std::hypot(float(x) + 0.5f - 16, float(y) + 0.5f - 16) / 15;
        if (d >= 1)
            return;
        float rim = std::exp(-std::pow((d - 0.88f) / 0.08f, 2.f));
        p = {0.9f, 0.97f, 1, Clamp01(0.08f + rim * 0.9f)};
    });
    Glow(c, 11, 10, 5, 4, WithAlpha(Rgb(0xffffff), 0.9f));
    return c;
}

Canvas SparkParticle()
{
    Canvas c(32, 32);
    Glow(c, 16, 16, 7, 7, WithAlpha(Rgb(0xffffff), 1));
    Glow(c, 16, 16, 15, 1.5f, WithAlpha(Rgb(0xffffff), 0.9f));
    Glow(c, 16, 16, 1.5f, 15, WithAlpha(Rgb(0xffffff), 0.9f));
    return c;
}

Canvas DotParticle()
{
    Canvas c(16, 16);
    Glow(c, 8, 8, 7.5f, 7.5f, WithAlpha(Rgb(0xffffff), 1));
    return c;
}

// Shown over a plant being dragged where it may not stand.
Canvas Disallowed()
{
    Canvas c(48, 48);
    c.Each([](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - 24, dy = float(y) + 0.5f - 24;
        float d = std::hypot(dx, dy);
        float ring = Clamp01(1 - std::fabs(d - 19) / 3.5f);
        float bar = Clamp01(1 - std::fabs((dx - dy) * 0.7071f) / 3.5f) * (d < 19 ? 1.f : 0.f);
        p = {0.9f, 0.2f, 0.2f, Clamp01(std::max(ring, bar)) * 0.9f};
    });
    return c;
}

} // namespace

void AddDevices(std::vector<Picture>& pictures)
{
    for (int frame = 0; frame < CAUSTIC_FRAMES; ++frame) {
        std::string id = (frame < 10 ? "0" : "") + std::to_string(frame);
        pictures.push_back({"caustic" + id, [frame] { return Caustic(frame); }});
    }
    pictures.push_back({"ray", [] { return Ray(); }});
    pictures.push_back({"hole", [] { return Hole(); }});
    pictures.push_back({"feed_back", [] { return FeederPicture(false); }});
    pictures.push_back({"feed_front", [] { return FeederPicture(true); }});
    pictures.push_back({"feed_rope", [] { return Rope(); }});
    pictures.push_back({"feed_chain", [] { return Chain(); }});
    pictures.push_back({"feed_crumbs", [] { return Crumbs(); }});
    for (const char* part : {"back", "face", "spirt", "arrow"})
        pictures.push_back({std::string("therm_") + part, [part] { return Thermometer(part); }});
    pictures.push_back({"comp_shell", [] { return Shell(); }});
    pictures.push_back({"comp_amphora", [] { return Amphora(0); }});
    pictures.push_back({"comp_amphora_lit", [] { return Amphora(1); }});
    pictures.push_back({"comp_stone", [] { return BubbleStone(); }});
    for (const char* part : {"back", "vint", "face", "glow"})
        pictures.push_back({std::string("filter_") + part, [part] { return Filter(part); }});
    pictures.push_back({"medic_back", [] { return MedicPicture(false); }});
    pictures.push_back({"medic_front", [] { return MedicPicture(true); }});
    pictures.push_back({"medic_pilulya", [] { return Pill(); }});
    pictures.push_back({"tank_bubble", [] { return BubbleParticle(); }});
    pictures.push_back({"tank_spark", [] { return SparkParticle(); }});
    pictures.push_back({"tank_dot", [] { return DotParticle(); }});
    pictures.push_back({"placement_disallowed", [] { return Disallowed(); }});
}

} // namespace TankArt
