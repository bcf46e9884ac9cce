// Paints the pictures of a hidden-object level's own screens for the game data
// tree the tests start the program on, as PNG files into one folder:
//   cz_level_screen_art <game data folder>
// into its textures/level, and the puff's bubble into textures/Particles.
// The loading screen's water curtain, dial face, swept sector, needle,
// porthole and bubble; the hint vessel's lid in its normal and highlighted
// look; and the swimming and turning frames of the level's small fish.
#include "tank-art/CanvasPng.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TankArt;

constexpr float PI = 3.14159265f;
constexpr int SIDE_FRAMES = 10;
constexpr int FRONT_FRAMES = 6;
constexpr int DIAL = 128;

// A deep water curtain: darker at the bottom, rippled light near the top,
// soft caustic threads and slanting shafts.
Canvas LoadingBack()
{
    Canvas c(800, 600);
    c.Each([](int x, int y, Colour& p) {
        float depth = float(y) / 600.f;
        Colour water = Mix(Rgb(0x2A8DA8), Rgb(0x041A30), std::pow(depth, 0.8f));
        float shaft = std::pow(0.5f + 0.5f * std::sin(float(x) * 0.015f - float(y) * 0.006f), 6.f);
        float ripple = Fbm(float(x) / 60.f, float(y) / 25.f, 11);
        float threads = std::pow(1 - std::fabs(ripple * 2 - 1), 12.f) * (1 - depth);
        p = Scaled(water, 0.9f + 0.25f * shaft * (1 - depth) + 0.1f * ripple);
        p = Mix(p, Rgb(0xBFF6FF), Clamp01(threads * 0.45f));
        p.a = 1;
    });
    return c;
}

// The dial's face: a dark glass disc in a brass ring, ticks over the upper
// half from the left (start) to the right (end).
Canvas GaugeFace()
{
    Canvas c(DIAL, DIAL);
    float centre = DIAL / 2.f;
    c.Each([centre](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
        float r = std::sqrt(dx * dx + dy * dy) / centre;
        if (r >= 1)
            return;
        float ring = SmoothStep(0.84f, 0.9f, r);
        float shade = 0.5f - 0.5f * (dx + dy) / (centre * 1.4f);
        Colour glass = Mix(Rgb(0x0E3346, 0.92f), Rgb(0x0A1C28, 0.95f), r);
        Colour brass = Mix(Rgb(0x8A6A2A), Rgb(0xF2D488), shade);
        p = Mix(glass, brass, ring);
        p.a *= SmoothStep(1.0f, 0.97f, r);
    });
    for (int tick = 0; tick <= 12; ++tick) {
        float a = -PI / 2 + PI * float(tick) / 12;
        float inner = tick % 3 == 0 ? 0.62f : 0.7f;
        for (float s = inner; s < 0.8f; s += 0.01f)
            c.Stamp(centre + std::sin(a) * s * centre, centre - std::cos(a) * s * centre, tick % 3 == 0 ? 2.2f : 1.5f,
                    Rgb(0xE8F6FF, 0.9f), 0.6f);
    }
    return c;
}

// What the needle has swept: a glowing band inside the ticks.
Canvas GaugeSector()
{
    Canvas c(DIAL, DIAL);
    float centre = DIAL / 2.f;
    c.Each([centre](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
        float r = std::sqrt(dx * dx + dy * dy) / centre;
        float band = SmoothStep(0.3f, 0.45f, r) * SmoothStep(0.82f, 0.7f, r);
        if (band <= 0)
            return;
        p = Mix(Rgb(0x2EE6B0), Rgb(0xB8FFE6), SmoothStep(0.45f, 0.8f, r));
        p.a = 0.55f * band;
    });
    return c;
}

// The needle, standing up from its hub at (8, 8) of the picture (from the bottom).
Canvas GaugeNeedle()
{
    Canvas c(16, 60);
    for (int y = 0; y < 60; ++y) {
        float fromHub = float(59 - y) - 8;
        float half = fromHub < 0 ? 3.5f : 3.5f * (1 - fromHub / 52);
        for (int x = 0; x < 16; ++x) {
            float dx = float(x) + 0.5f - 8;
            float edge = half + 0.5f - std::fabs(dx);
            if (edge > 0)
                c.Blend(x, y, Mix(Rgb(0xFF7A3C), Rgb(0xC02810), Clamp01(dx / 3 + 0.5f)), Clamp01(edge));
        }
    }
    c.Stamp(8, 51, 6.5f, Rgb(0xF2D488), 0.3f);
    c.Stamp(7, 50, 2.5f, Rgb(0xFFF6D8), 0.6f);
    return c;
}

// The porthole the screen is seen through: a brass rim round a rounded
// window, fastened with rivets; the window itself is clear, so the dial, the
// bubbles and what the iris uncovers show through. The sheen is the light on
// the rim, which fades as the screen opens.
constexpr float FRAME_INSET = 34;
constexpr float FRAME_ROUND = 90;
constexpr float FRAME_RIM = 30;

// How far inside the window a pixel lies (negative: in the rim or beyond).
float WindowDepth(float x, float y)
{
    float hx = 400 - FRAME_INSET - FRAME_ROUND, hy = 300 - FRAME_INSET - FRAME_ROUND;
    float dx = std::max(0.f, std::fabs(x - 400) - hx), dy = std::max(0.f, std::fabs(y - 300) - hy);
    return FRAME_ROUND - std::sqrt(dx * dx + dy * dy);
}

Canvas Porthole(bool sheen)
{
    Canvas c(800, 600);
    c.Each([sheen](int x, int y, Colour& p) {
        float depth = WindowDepth(float(x) + 0.5f, float(y) + 0.5f);
        if (depth > 0.5f)
            return;
        float across = Clamp01(-depth / FRAME_RIM);
        float light = 0.5f + 0.5f * std::cos(across * PI * 1.2f) * (0.6f - 0.4f * float(x + y) / 1400.f);
        if (sheen) {
            float glint = std::pow(std::sin(across * PI), 4.f) * Clamp01(1.2f - float(x + y) / 700.f);
            p = Rgb(0xFFF6E0, 0.55f * glint);
            return;
        }
        Colour brass = Mix(Rgb(0x4A3410), Rgb(0xE8C478), light);
        float grain = Fbm(float(x) / 40.f, float(y) / 40.f, 21);
        p = Scaled(brass, 0.85f + 0.3f * grain);
        p.a = Clamp01(0.5f - depth);
    });
    if (!sheen)
        for (int i = 0; i < 16; ++i) {
            float t = float(i) / 16;
            float x = i < 8 ? 60 + 680 * t * 2 : 60 + 680 * (t - 0.5f) * 2;
            float y = i < 8 ? 16 : 584;
            c.Stamp(x, y, 5, Rgb(0x5A4016), 0.3f);
            c.Stamp(x - 1, y - 1, 2, Rgb(0xFFF0C0, 0.8f), 0.6f);
        }
    return c;
}

// A bubble: a thin bright rim, a highlight, an almost clear centre.
Canvas Bubble()
{
    Canvas c(32, 32);
    c.Each([](int x, int y, Colour& p) {
        float dx = (float(x) + 0.5f - 16) / 15, dy = (float(y) + 0.5f - 16) / 15;
        float d = std::sqrt(dx * dx + dy * dy);
        if (d >= 1)
            return;
        p = Mix(Rgb(0xCFF4FF, 0.12f), Rgb(0xF2FDFF, 0.9f), SmoothStep(0.72f, 0.96f, d));
        p.a *= SmoothStep(1.0f, 0.93f, d);
    });
    c.Stamp(11, 10, 3.5f, Rgb(0xFFFFFF, 0.95f), 0.7f);
    return c;
}

// The hint vessel's lid: a domed brass cap with a knob, brighter and glowing
// when highlighted. Both the same size, so they cross-fade in place.
Canvas Lid(bool active)
{
    Canvas c(100, 44);
    c.Each([active](int x, int y, Colour& p) {
        float dx = (float(x) + 0.5f - 50) / 48;
        float top = 40 - 26 * std::sqrt(std::max(0.f, 1 - dx * dx));
        if (float(y) < top || y > 40 || std::fabs(dx) >= 1)
            return;
        float shade = Clamp01(0.75f - dx * 0.5f - (float(y) - top) / 60);
        Colour brass = Mix(Rgb(0x6E5220), Rgb(0xF4D890), shade);
        if (active)
            brass = Mix(brass, Rgb(0xFFF4B0), 0.35f);
        p = brass;
        p.a = Clamp01(float(y) - top + 0.5f);
    });
    for (int x = 0; x < 100; ++x)
        for (int y = 38; y < 44; ++y)
            c.Blend(x, y,
                    Mix(Rgb(0x5A4018), Rgb(active ? 0xFFE890 : 0xC8A050), 0.5f + 0.5f * std::sin(float(x) * 0.2f)));
    c.Stamp(50, 11, 6, Rgb(active ? 0xFFF8D0 : 0xE8C878), 0.4f);
    if (active)
        c.Each([](int, int, Colour& p) {
            if (p.a > 0)
                p = Mix(p, Rgb(0xFFFFC0, p.a), 0.15f);
        });
    return c;
}

// A small yellow tang, facing left; the tail and fins swing over the frames.
Canvas FishSide(int frame)
{
    Canvas c(96, 48);
    float swing = std::sin(2 * PI * float(frame) / SIDE_FRAMES);
    // Tail.
    for (int i = 0; i < 40; ++i) {
        float t = float(i) / 40;
        float tx = 66 + 22 * t;
        float ty = 24 + swing * 6 * t;
        c.Ellipse(tx, ty, 3, 4 + 9 * t, swing * 0.3f, Rgb(0xF2B01E, 0.8f), 0.5f);
    }
    // Body: darker back, lighter belly.
    c.Each([](int x, int y, Colour& p) {
        float dx = (float(x) + 0.5f - 40) / 30, dy = (float(y) + 0.5f - 24) / 17;
        float d = dx * dx + dy * dy;
        if (d >= 1)
            return;
        Colour body = Mix(Rgb(0xC47A08), Rgb(0xFFE46A), Clamp01(0.5f + dy * 0.7f));
        float band = std::fabs(float(x) - 52) < 3 ? 0.6f : 0.f;
        body = Mix(body, Rgb(0x1E2A60), band);
        p = body;
        p.a = SmoothStep(1.0f, 0.9f, d);
    });
    // Dorsal fin, moving a little with the stroke.
    for (int i = 0; i < 24; ++i)
        c.Ellipse(30 + float(i) * 1.2f, 8 + swing * 0.8f, 2, 4, 0.3f, Rgb(0xFFD040, 0.6f), 0.6f);
    // Eye with a highlight.
    c.Stamp(20, 20, 3.5f, Rgb(0x101018), 0.2f);
    c.Stamp(19, 19, 1.2f, Rgb(0xFFFFFF), 0.4f);
    return c;
}

// The fish seen from the front as it turns: narrow, the same colours.
Canvas FishFront(int frame)
{
    Canvas c(36, 48);
    float squeeze = 0.7f + 0.3f * std::cos(2 * PI * float(frame) / FRONT_FRAMES);
    c.Each([squeeze](int x, int y, Colour& p) {
        float dx = (float(x) + 0.5f - 18) / (9 * squeeze + 3), dy = (float(y) + 0.5f - 24) / 17;
        float d = dx * dx + dy * dy;
        if (d >= 1)
            return;
        p = Mix(Rgb(0xC47A08), Rgb(0xFFE46A), Clamp01(0.5f + dy * 0.7f));
        p.a = SmoothStep(1.0f, 0.85f, d);
    });
    c.Stamp(13, 20, 2.5f, Rgb(0x101018), 0.2f);
    c.Stamp(23, 20, 2.5f, Rgb(0x101018), 0.2f);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures" / "level";
    std::filesystem::path particles = std::filesystem::path(argv[1]) / "textures" / "Particles";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(particles);
    std::vector<Picture> pictures = {
        {"loading_back", LoadingBack},
        {"loading_gauge", GaugeFace},
        {"loading_sector", GaugeSector},
        {"loading_needle", GaugeNeedle},
        {"loading_frame", [] { return Porthole(false); }},
        {"loading_frame_sheen", [] { return Porthole(true); }},
        {"loading_bubble", Bubble},
        {"hint_cover", [] { return Lid(false); }},
        {"hint_cover_active", [] { return Lid(true); }},
    };
    for (int frame = 0; frame < SIDE_FRAMES; ++frame)
        pictures.push_back({"tang_side" + std::to_string(frame), [frame] { return FishSide(frame); }});
    for (int frame = 0; frame < FRONT_FRAMES; ++frame)
        pictures.push_back({"tang_front" + std::to_string(frame), [frame] { return FishFront(frame); }});
    bool ok = WritePng((particles / "level_bubble.png").string(), Bubble());
    ok = WritePictures(folder, pictures) && ok;
    return ok ? 0 : 1;
}
