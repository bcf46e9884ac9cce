// Paints the pictures of the level screen and its dialogs for the game data
// tree the tests start the program on, as PNG files:
//   cz_level_road_art <game data folder>
// into its textures/level: the panel along the bottom of the level, the
// welcome panel and the statistics glass, the OK and hint buttons, the
// working watch with its shadow and glare, the four modes' icons in two
// sizes, the targets' rules and progress bubbles, and the hint window's mask.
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

// The distance of a pixel from the edge of a rounded rectangle, negative inside.
float RoundedDistance(int x, int y, int width, int height, float radius)
{
    float px = float(x) + 0.5f - float(width) / 2, py = float(y) + 0.5f - float(height) / 2;
    float qx = std::fabs(px) - (float(width) / 2 - radius), qy = std::fabs(py) - (float(height) / 2 - radius);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Sea glass in a brass rim: deep teal, lighter towards the top, the rim
// catching the light on its upper edge.
Canvas GlassPanel(int width, int height, float radius, float opacity)
{
    Canvas c(width, height);
    c.Each([=](int x, int y, Colour& p) {
        float d = RoundedDistance(x, y, width, height, radius);
        if (d > 0)
            return;
        float up = 1 - float(y) / float(height);
        Colour glass = Mix(Rgb(0x06283A, opacity), Rgb(0x1A6A80, opacity), up * 0.7f);
        float ripple = Fbm(float(x) / 40.f, float(y) / 18.f, 5);
        glass = Scaled(glass, 0.9f + 0.2f * ripple);
        float rim = SmoothStep(-7.f, -4.f, d);
        Colour brass = Mix(Rgb(0x7A5A22), Rgb(0xF0D080), Clamp01(up * 1.2f));
        p = Mix(glass, brass, rim);
        p.a *= SmoothStep(0.f, -1.5f, d);
    });
    return c;
}

// The panel along the bottom of the level: glass across the whole width
// with a brass band along its top.
Canvas BottomPanel()
{
    const int width = 800, height = 120;
    Canvas c(width, height);
    c.Each([](int x, int y, Colour& p) {
        float ripple = Fbm(float(x) / 50.f, float(y) / 20.f, 9);
        Colour glass = Mix(Rgb(0x0B3A50, 0.93f), Rgb(0x04202E, 0.96f), float(y) / float(height));
        p = Scaled(glass, 0.88f + 0.24f * ripple);
        if (y < 7) {
            float shine = 1 - std::fabs(float(y) - 3.f) / 4.f;
            p = Mix(Rgb(0x6A4A1A), Rgb(0xF4D88A), shine);
        }
    });
    // Sockets of the clock, the targets and the hint vessel.
    for (float cx : {70.f, 710.f})
        c.Each([cx](int x, int y, Colour& p) {
            float dx = float(x) - cx, dy = float(y) - 62.f;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r < 52)
                p = Mix(p, Rgb(0x021018, 0.97f), SmoothStep(52.f, 46.f, r) * 0.6f);
        });
    return c;
}

// A rounded button of sea glass with a pale check mark.
Canvas OkButton(float light, float press)
{
    const int width = 120, height = 48;
    Canvas c(width, height);
    c.Each([=](int x, int y, Colour& p) {
        float d = RoundedDistance(x, y, width, height, 22.f);
        if (d > 0)
            return;
        float up = 1 - float(y) / float(height);
        Colour body = Mix(Rgb(0x0E6A7A), Rgb(0x3CC8D8), Clamp01(up - press * 0.5f + 0.2f));
        body = Scaled(body, 0.85f + 0.3f * light);
        float rim = SmoothStep(-4.f, -2.f, d);
        p = Mix(body, Rgb(0xF0D080), rim);
        p.a = SmoothStep(0.f, -1.5f, d);
    });
    // The check: a short and a long stroke.
    auto stroke = [&c](float x0, float y0, float x1, float y1) {
        for (float t = 0; t <= 1; t += 0.02f)
            c.Stamp(Lerp(x0, x1, t), Lerp(y0, y1, t), 3.2f, Rgb(0xFFFFF0), 0.4f);
    };
    stroke(44, 24, 55, 34);
    stroke(55, 34, 78, 13);
    return c;
}

// The round button under the hint vessel: a pearl in a shell-pink socket,
// glowing when active and grey when no hint is left.
Canvas HintButton(float glow, bool disabled)
{
    const int size = 64;
    Canvas c(size, size);
    c.Each([=](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - 32.f, dy = float(y) + 0.5f - 32.f;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r > 31)
            return;
        float shade = 0.5f - 0.5f * (dx + dy) / 45.f;
        Colour socket = disabled ? Rgb(0x606870) : Mix(Rgb(0x8A4A5A), Rgb(0xF2B8C0), shade);
        Colour pearl = disabled ? Mix(Rgb(0x808890), Rgb(0xC8CCD0), shade)
                                : Mix(Rgb(0xC8D8E8), Rgb(0xFFFFFF), Clamp01(shade + glow * 0.3f));
        p = Mix(socket, pearl, SmoothStep(20.f, 17.f, r));
        p.a = SmoothStep(31.f, 29.5f, r);
    });
    if (glow > 0)
        c.Stamp(24, 24, 8, Rgb(0xFFFFD0, glow), 0.8f);
    return c;
}

// The working watch: a brass case round a pale dial with twelve marks.
Canvas Watch()
{
    const int size = 96;
    Canvas c(size, size);
    float centre = float(size) / 2;
    c.Each([centre](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
        float r = std::sqrt(dx * dx + dy * dy) / centre;
        if (r >= 1)
            return;
        float shade = 0.5f - 0.5f * (dx + dy) / (centre * 1.4f);
        // A deep face with a narrow rim: the clock writes its time above the
        // mode's name in white on it, and the time reaches up to 0.9 of the
        // radius.
        Colour dial = Mix(Rgb(0x24486A), Rgb(0x122A40), r);
        Colour brass = Mix(Rgb(0x7A5A22), Rgb(0xF4D68A), shade);
        p = Mix(dial, brass, SmoothStep(0.9f, 0.95f, r));
        p.a = SmoothStep(1.f, 0.96f, r);
    });
    // Marks at two, four, eight and ten only, where no text of the watch
    // stands: the time stands across the top (its first and last digits reach
    // as far out as the marks at eleven and one would), the mode's title across
    // the middle (a long word as far out as those at three and nine), and in a
    // relaxed level the title stands at the bottom, over six and its neighbours.
    for (int mark : {2, 4, 8, 10}) {
        float a = 2 * PI * float(mark) / 12;
        for (float s = 0.6f; s < 0.72f; s += 0.02f)
            c.Stamp(centre + std::sin(a) * s * centre, centre - std::cos(a) * s * centre, 1.6f, Rgb(0xC8DCE8), 0.5f);
    }
    return c;
}

Canvas WatchShadow()
{
    const int size = 96;
    Canvas c(size, size);
    c.Each([](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - 50.f, dy = float(y) + 0.5f - 52.f;
        float r = std::sqrt(dx * dx + dy * dy) / 48.f;
        p = Rgb(0x000000, 0.5f * SmoothStep(1.f, 0.7f, r));
    });
    return c;
}

// The glass's glare: a soft white crescent over the upper left.
Canvas WatchGlare()
{
    const int size = 96;
    Canvas c(size, size);
    c.Each([](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - 48.f, dy = float(y) + 0.5f - 48.f;
        float r = std::sqrt(dx * dx + dy * dy) / 38.f;
        float ex = float(x) + 0.5f - 40.f, ey = float(y) + 0.5f - 40.f;
        float inner = std::sqrt(ex * ex + ey * ey) / 34.f;
        float glare = SmoothStep(1.f, 0.92f, r) * SmoothStep(0.9f, 1.05f, inner);
        p = Rgb(0xFFFFFF, 0.55f * glare);
    });
    return c;
}

// A mode's icon: a coin of its colour with its sign, a downward arrow for
// deep diving, a spiral shell for collecting, a diver's mask, a gold star.
Canvas ModeIcon(int size, unsigned colour, int sign)
{
    Canvas c(size, size);
    float centre = float(size) / 2;
    c.Each([=](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
        float r = std::sqrt(dx * dx + dy * dy) / centre;
        if (r >= 1)
            return;
        float shade = 0.5f - 0.5f * (dx + dy) / (centre * 1.4f);
        p = Mix(Scaled(Rgb(colour), 0.55f), Rgb(colour), shade + 0.3f);
        p = Mix(p, Rgb(0xF4D68A), SmoothStep(0.82f, 0.9f, r));
        p.a = SmoothStep(1.f, 0.94f, r);
    });
    float k = float(size) / 64.f;
    Colour white = Rgb(0xFFFFF4);
    auto dot = [&](float x, float y, float radius) {
        c.Stamp(centre + x * k, centre + y * k, radius * k, white, 0.4f);
    };
    switch (sign) {
    case 0: // an arrow pointing down
        for (float t = -14; t <= 12; t += 1)
            dot(0, t, 2.6f);
        for (float t = 0; t <= 10; t += 1) {
            dot(-t, 12 - t, 2.6f);
            dot(t, 12 - t, 2.6f);
        }
        break;
    case 1: // a spiral
        for (float a = 0; a < 4 * PI; a += 0.08f)
            dot(std::cos(a) * a * 1.4f, std::sin(a) * a * 1.4f, 2.2f);
        break;
    case 2: // a mask: two round glasses
        for (float a = 0; a < 2 * PI; a += 0.1f) {
            dot(-9 + std::cos(a) * 7, std::sin(a) * 7, 2.2f);
            dot(9 + std::cos(a) * 7, std::sin(a) * 7, 2.2f);
        }
        break;
    default: // a star
        for (int arm = 0; arm < 5; ++arm) {
            float a = 2 * PI * float(arm) / 5;
            for (float s = 0; s < 18; s += 1)
                dot(std::sin(a) * s, -std::cos(a) * s, 3.2f - s * 0.12f);
        }
        break;
    }
    return c;
}

Canvas Rule(int width)
{
    Canvas c(width, 2);
    c.Each([width](int x, int, Colour& p) {
        float edge = std::min(float(x), float(width - 1 - x)) / (float(width) * 0.2f);
        p = Rgb(0xF0D890, 0.8f * Clamp01(edge));
    });
    return c;
}

// A progress bubble: filled and shining when done, a thin ring when next.
Canvas ProgressBubble(bool done)
{
    const int size = 24;
    Canvas c(size, size);
    c.Each([done](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - 12.f, dy = float(y) + 0.5f - 12.f;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r > 11.5f)
            return;
        float ring = SmoothStep(8.5f, 10.5f, r);
        Colour fill = done ? Mix(Rgb(0x60D8F0, 0.85f), Rgb(0xE0FFFF, 0.95f), 0.5f - dy / 24.f) : Rgb(0x8AB8C8, 0.15f);
        p = Mix(fill, Rgb(0xE8FCFF, 0.95f), ring);
        p.a *= SmoothStep(11.5f, 10.5f, r);
    });
    if (done)
        c.Stamp(8, 8, 2.5f, Rgb(0xFFFFFF), 0.5f);
    return c;
}

// The hint window's mask and its inverse: a soft disc.
Canvas HintMask(bool invert)
{
    const int size = 64;
    Canvas c(size, size);
    c.Each([invert](int x, int y, Colour& p) {
        float dx = float(x) + 0.5f - 32.f, dy = float(y) + 0.5f - 32.f;
        float disc = SmoothStep(31.f, 24.f, std::sqrt(dx * dx + dy * dy));
        p = Rgb(0xFFFFFF, invert ? 1 - disc : disc);
    });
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
    std::filesystem::create_directories(folder);
    std::vector<Picture> pictures = {
        {"level_panel", BottomPanel},
        {"level_welcome", [] { return GlassPanel(440, 360, 26.f, 0.92f); }},
        {"statistics-glass", [] { return GlassPanel(500, 340, 28.f, 0.9f); }},
        {"level_ok", [] { return OkButton(0.f, 0.f); }},
        {"level_ok_active", [] { return OkButton(1.f, 0.f); }},
        {"level_ok_pressed", [] { return OkButton(0.5f, 1.f); }},
        {"level_hint_button", [] { return HintButton(0.f, false); }},
        {"level_hint_button_active", [] { return HintButton(0.6f, false); }},
        {"level_hint_button_disabled", [] { return HintButton(0.f, true); }},
        {"ispy_watch", Watch},
        {"ispy_watch_shadow", WatchShadow},
        {"ispy_watch_blik", WatchGlare},
        {"icon_deep_diving", [] { return ModeIcon(64, 0x2A6AC8, 0); }},
        {"icon_deep_diving_small", [] { return ModeIcon(32, 0x2A6AC8, 0); }},
        {"icon_collector", [] { return ModeIcon(64, 0x9A4AB0, 1); }},
        {"icon_collector_small", [] { return ModeIcon(32, 0x9A4AB0, 1); }},
        {"icon_diver", [] { return ModeIcon(64, 0x2A9A6A, 2); }},
        {"icon_diver_small", [] { return ModeIcon(32, 0x2A9A6A, 2); }},
        {"icon_gold", [] { return ModeIcon(64, 0xC89A2A, 3); }},
        {"icon_gold_small", [] { return ModeIcon(32, 0xC89A2A, 3); }},
        {"ispy_panel_hr", [] { return Rule(150); }},
        {"statistics-hr", [] { return Rule(400); }},
        {"ispy_bubble_done", [] { return ProgressBubble(true); }},
        {"ispy_bubble_next", [] { return ProgressBubble(false); }},
        {"gamefield_panel_hintmask", [] { return HintMask(false); }},
        {"gamefield_panel_hintmask_invert", [] { return HintMask(true); }},
    };
    return WritePictures(folder, pictures) ? 0 : 1;
}
