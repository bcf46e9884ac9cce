// Paints the scenes, the things to find and the plants of the game's
// hidden-object levels as PNG files into one folder:
//   cz_level_item_art <folder>
// Three underwater scenes (a sandy reef, a rocky shelf, the deep), the
// things hidden in them (keys, bottles, anchors, conches, crabs, urchins,
// rings, goblets, coins) and the plants drawn over them. The things are
// painted in pale, shaded tones so that a level's tint gives each its colour
// ("a red key", "a blue key"), except the gold coin, which stays gold.
#include "tank-art/CanvasPng.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace TankArt;

constexpr int FIELD_WIDTH = 800;
constexpr int FIELD_HEIGHT = 600;
// Pale tones take a level's tint; the shade keeps the form readable.
const Colour PALE = Rgb(0xF4F1EA);
const Colour PALE_DARK = Rgb(0x9A958C);

// Light from the upper left: 1 on the lit side, 0 in the shadow.
float Lit(float dx, float dy, float radius) { return Clamp01(0.5f - 0.5f * (dx + dy) / (radius * 1.4f)); }

Colour Pale(float light) { return Mix(PALE_DARK, PALE, light); }

// A thick line of round stamps, hard edged so the thing's outline is plain.
void Line(Canvas& c, float x0, float y0, float x1, float y1, float radius, Colour colour)
{
    float length = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(1, int(length * 2));
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        c.Stamp(Lerp(x0, x1, t), Lerp(y0, y1, t), radius, colour, 0.15f);
    }
}

// The water of a scene: light at the top, deep at the bottom, with shafts.
Colour Water(int x, int y, Colour top, Colour deep)
{
    float depth = float(y) / float(FIELD_HEIGHT);
    Colour water = Mix(top, deep, std::pow(depth, 0.9f));
    float shaft = std::pow(0.5f + 0.5f * std::sin(float(x) * 0.012f - float(y) * 0.005f), 8.f);
    float ripple = Fbm(float(x) / 70.f, float(y) / 30.f, 5);
    return Scaled(water, 0.92f + 0.22f * shaft * (1 - depth) + 0.08f * ripple);
}

struct SceneLook {
    unsigned top, deep, floor, floorDark, rock;
    float floorHeight; // share of the field the sea floor rises to
    int seed;
};

Canvas Scene(const SceneLook& look)
{
    Canvas c(FIELD_WIDTH, FIELD_HEIGHT);
    const float floorTop = FIELD_HEIGHT * (1 - look.floorHeight);
    c.Each([&](int x, int y, Colour& p) {
        p = Water(x, y, Rgb(look.top), Rgb(look.deep));
        float hill = floorTop + 40.f * std::sin(float(x) * 0.008f + float(look.seed)) +
                     18.f * Fbm(float(x) / 90.f, 0.5f, look.seed);
        if (float(y) > hill) {
            float ripple = 0.5f + 0.5f * std::sin(float(x) * 0.09f + std::sin(float(y) * 0.05f) * 3.f);
            float grain = Fbm(float(x) / 8.f, float(y) / 8.f, look.seed + 3);
            float deep = Clamp01((float(y) - hill) / 260.f);
            p = Mix(Rgb(look.floor), Rgb(look.floorDark), 0.25f + 0.35f * ripple * (1 - deep) + 0.3f * grain);
            p = Mix(p, Rgb(look.deep), 0.18f * (1 - deep));
        }
        p.a = 1;
    });
    // Rocks half sunk in the floor: lit from above, shaded below, grained.
    for (int i = 0; i < 6; ++i) {
        float x = 50.f + 140.f * float(i) + 50.f * Hash(i, 1, look.seed);
        float rx = 45.f + 45.f * Hash(i, 3, look.seed);
        float ry = rx * (0.5f + 0.2f * Hash(i, 4, look.seed));
        float y = floorTop + 10.f + 30.f * Hash(i, 2, look.seed);
        c.Each([&](int px, int py, Colour& p) {
            float dx = (float(px) - x) / rx, dy = (float(py) - y) / ry;
            float bump = 0.12f * Fbm(float(px) / 14.f, float(py) / 14.f, look.seed + i);
            if (dx * dx + dy * dy > 1.f - bump || float(py) > y + ry * 0.55f)
                return;
            float light = Clamp01(0.75f - 0.6f * dy - 0.25f * dx);
            float grain = Fbm(float(px) / 5.f, float(py) / 5.f, look.seed + 20 + i);
            Colour rock = Mix(Scaled(Rgb(look.rock), 0.55f), Scaled(Rgb(look.rock), 1.35f), light);
            p = Mix(Scaled(rock, 0.85f + 0.3f * grain), Rgb(look.top), 0.18f);
            p.a = 1;
        });
    }
    // Far plants swaying up from the floor, faint in the water.
    for (int i = 0; i < 14; ++i) {
        float x = 20.f + 57.f * float(i) + 20.f * Hash(i, 5, look.seed);
        float height = 120.f + 160.f * Hash(i, 6, look.seed);
        float base = floorTop + 20.f + 40.f * Hash(i, 7, look.seed);
        for (float t = 0; t < 1; t += 0.01f) {
            float sway = 14.f * std::sin(t * 4.f + float(i));
            c.Stamp(x + sway * t, base - height * t, 5.f * (1 - 0.7f * t),
                    WithAlpha(Mix(Rgb(0x2E7A4A), Rgb(look.top), 0.45f), 0.55f), 0.6f);
        }
    }
    // Light threads of the caustics near the surface.
    c.Each([&](int x, int y, Colour& p) {
        float depth = float(y) / float(FIELD_HEIGHT);
        float n = Fbm(float(x) / 45.f, float(y) / 20.f, look.seed + 9);
        float thread = std::pow(1 - std::fabs(n * 2 - 1), 24.f) * (1 - depth);
        p = Mix(p, Rgb(0xD8FAFF), Clamp01(thread * 0.2f));
    });
    return c;
}

// A door key: a round bow, a shaft and two teeth.
Canvas Key()
{
    Canvas c(44, 20);
    for (float a = 0; a < 2 * PI; a += 0.05f)
        c.Stamp(8.f + 5.5f * std::cos(a), 10.f + 5.5f * std::sin(a), 2.3f, Pale(Lit(std::cos(a), std::sin(a), 1)),
                0.2f);
    Line(c, 13, 10, 42, 10, 2.f, Pale(0.8f));
    Line(c, 34, 11, 34, 17, 1.6f, Pale(0.6f));
    Line(c, 40, 11, 40, 16, 1.6f, Pale(0.6f));
    return c;
}

// A bottle lying on its side: a round-shouldered body and a narrow neck.
Canvas Bottle()
{
    Canvas c(44, 20);
    for (float x = 3; x < 30; x += 0.5f)
        for (float y = 3; y < 17; y += 0.5f) {
            float dy = (y - 10.f) / 7.f;
            float shoulder = x > 24 ? 1 - (x - 24) / 8.f : 1.f;
            if (std::fabs(dy) < shoulder)
                c.Stamp(x, y, 0.8f, Pale(0.35f + 0.6f * (1 - std::fabs(dy + 0.4f))), 0.3f);
        }
    Line(c, 28, 10, 40, 10, 3.f, Pale(0.7f));
    Line(c, 41, 10, 42, 10, 3.6f, Pale(0.45f));
    // A highlight along the glass.
    Line(c, 7, 7, 24, 7, 1.f, Rgb(0xFFFFFF));
    return c;
}

// An anchor: ring, shank, stock and two curved arms with flukes.
Canvas Anchor()
{
    Canvas c(34, 40);
    for (float a = 0; a < 2 * PI; a += 0.06f)
        c.Stamp(17.f + 3.5f * std::cos(a), 5.f + 3.5f * std::sin(a), 1.5f, Pale(0.7f), 0.2f);
    Line(c, 17, 9, 17, 35, 2.2f, Pale(0.75f));
    Line(c, 8, 13, 26, 13, 1.8f, Pale(0.6f));
    for (float a = 0.15f; a < PI - 0.15f; a += 0.04f)
        c.Stamp(17.f + 13.f * std::cos(a), 24.f + 11.f * std::sin(a), 2.f, Pale(0.55f + 0.4f * std::sin(a)), 0.2f);
    Line(c, 4, 26, 2, 21, 2.2f, Pale(0.5f));
    Line(c, 30, 26, 32, 21, 2.2f, Pale(0.5f));
    return c;
}

// A conch: a spiral cone with ridges and a flared lip.
Canvas Conch()
{
    Canvas c(40, 30);
    for (float t = 0; t < 1; t += 0.01f) {
        float x = 4.f + 30.f * t;
        float r = 3.f + 9.f * std::sin(PI * std::pow(t, 0.7f));
        float ridge = 0.75f + 0.25f * std::sin(t * 40.f);
        c.Stamp(x, 15.f, r, Pale(ridge * (0.5f + 0.5f * t)), 0.2f);
    }
    c.Ellipse(26.f, 18.f, 9.f, 5.f, 0.3f, Mix(Pale(0.9f), Rgb(0xF6B9A8), 0.5f), 0.3f);
    return c;
}

// A crab from above: a round shell, legs and two claws.
Canvas Crab()
{
    Canvas c(40, 30);
    for (int side = -1; side <= 1; side += 2)
        for (int leg = 0; leg < 3; ++leg) {
            float y = 14.f + 4.f * float(leg);
            Line(c, 20.f + 8.f * float(side), y, 20.f + 17.f * float(side), y + 5.f, 1.1f, Pale(0.5f));
        }
    for (int side = -1; side <= 1; side += 2) {
        Line(c, 20.f + 7.f * float(side), 11, 20.f + 13.f * float(side), 5, 1.4f, Pale(0.6f));
        c.Ellipse(20.f + 14.f * float(side), 4.f, 4.f, 3.f, 0.f, Pale(0.75f), 0.2f);
    }
    for (float k = 1.f; k > 0.2f; k -= 0.1f)
        c.Ellipse(20.f - (1 - k) * 3.f, 16.f - (1 - k) * 3.f, 10.f * k, 7.5f * k, 0.f, Pale(0.35f + 0.65f * (1 - k)),
                  0.2f);
    c.Stamp(17, 10, 1.3f, Rgb(0x202020), 0.1f);
    c.Stamp(23, 10, 1.3f, Rgb(0x202020), 0.1f);
    return c;
}

// A sea urchin: a ball with spines all round.
Canvas Urchin()
{
    Canvas c(32, 32);
    for (int i = 0; i < 24; ++i) {
        float a = 2 * PI * float(i) / 24.f;
        Line(c, 16, 16, 16.f + 14.f * std::cos(a), 16.f + 14.f * std::sin(a), 0.9f, Pale(0.45f));
    }
    for (float k = 1.f; k > 0.2f; k -= 0.1f)
        c.Stamp(16.f - (1 - k) * 3.f, 16.f - (1 - k) * 3.f, 8.f * k, Pale(0.3f + 0.7f * (1 - k)), 0.2f);
    return c;
}

// A finger ring with a cut stone on top; its band is broad enough to be
// pressed where its middle is reckoned.
Canvas Ring()
{
    Canvas c(28, 30);
    for (float a = 0; a < 2 * PI; a += 0.04f)
        c.Stamp(14.f + 8.5f * std::cos(a), 18.f + 8.5f * std::sin(a), 3.6f, Pale(Lit(std::cos(a), std::sin(a), 1)),
                0.2f);
    c.Stamp(14, 7, 5.f, Pale(0.95f), 0.15f);
    c.Stamp(12.5f, 5.5f, 2.f, Rgb(0xFFFFFF), 0.3f);
    return c;
}

// A goblet: a bowl on a stem and a round foot.
Canvas Goblet()
{
    Canvas c(28, 38);
    for (float y = 3; y < 17; y += 0.5f) {
        float half = 11.f * std::sqrt(Clamp01(1 - (y - 3.f) / 15.f)) + 1.f;
        Line(c, 14.f - half, y, 14.f + half, y, 0.5f, Pale(0.55f + 0.4f * (1 - (y - 3.f) / 14.f)));
    }
    c.Ellipse(14, 3, 11.5f, 2.f, 0, Pale(0.4f), 0.2f);
    Line(c, 14, 17, 14, 31, 1.5f, Pale(0.7f));
    c.Ellipse(14, 33, 8.f, 2.6f, 0, Pale(0.6f), 0.2f);
    Line(c, 8, 6, 8, 13, 0.8f, Rgb(0xFFFFFF));
    return c;
}

// A gold coin: a rim, a face with a star, a glint.
Canvas Coin()
{
    Canvas c(26, 26);
    for (float k = 1.f; k > 0.2f; k -= 0.08f)
        c.Stamp(13.f, 13.f, 12.f * k, Mix(Rgb(0xB07A10), Rgb(0xFFE27A), Clamp01((1 - k) * 1.6f)), 0.15f);
    for (float a = 0; a < 2 * PI; a += 0.05f)
        c.Stamp(13.f + 10.f * std::cos(a), 13.f + 10.f * std::sin(a), 0.8f, Rgb(0x8A5A08), 0.3f);
    for (int i = 0; i < 5; ++i) {
        float a = 2 * PI * float(i) / 5.f - PI / 2;
        Line(c, 13, 13, 13.f + 5.f * std::cos(a), 13.f + 5.f * std::sin(a), 1.1f, Rgb(0xC8921A));
    }
    c.Stamp(9, 8, 2.f, Rgb(0xFFFFF0), 0.5f);
    return c;
}

// A tall frond of weed, drawn over the things so that some are half hidden.
Canvas Weed()
{
    Canvas c(60, 160);
    for (int blade = 0; blade < 3; ++blade) {
        float x0 = 18.f + 12.f * float(blade);
        for (float t = 0; t < 1; t += 0.004f) {
            float x = x0 + 10.f * std::sin(t * 5.f + float(blade) * 1.7f) * t;
            float y = 158.f - 150.f * t * (0.8f + 0.1f * float(blade));
            float width = 4.5f * (1 - 0.8f * t) + 1.f;
            Colour green = Mix(Rgb(0x1F6B3A), Rgb(0x7BCB6A), 0.3f + 0.5f * t);
            c.Stamp(x, y, width, green, 0.3f);
        }
    }
    return c;
}

// A branching coral, pink, over the things as well.
Canvas Coral()
{
    Canvas c(70, 80);
    struct Branch {
        float x0, y0, x1, y1, r;
    };
    const Branch branches[] = {{35, 78, 35, 45, 5}, {35, 55, 18, 30, 4}, {35, 50, 54, 28, 4}, {18, 32, 10, 10, 3},
                               {18, 32, 26, 8, 3},  {54, 30, 62, 12, 3}, {54, 30, 46, 8, 3}};
    for (const Branch& b : branches)
        Line(c, b.x0, b.y0, b.x1, b.y1, b.r, Mix(Rgb(0xE0607A), Rgb(0xFFA8B0), b.y1 / 80.f));
    for (const Branch& b : branches)
        c.Stamp(b.x1, b.y1, b.r + 0.8f, Rgb(0xFFC4C8), 0.3f);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cz_level_item_art <folder>\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const SceneLook sandy{0x3FA6C0, 0x0D4A6A, 0xE2C992, 0xA88A58, 0x8A8070, 0.48f, 1};
    const SceneLook rocky{0x3E98B0, 0x0B3A55, 0xB8AE9A, 0x6E6658, 0x6A6A74, 0.55f, 2};
    const SceneLook deep{0x2A6E9A, 0x061A34, 0x9C9078, 0x4A4438, 0x4C5468, 0.42f, 3};
    const std::vector<Picture> pictures = {
        {"reef01", [&] { return Scene(sandy); }},
        {"reef02", [&] { return Scene(rocky); }},
        {"reef03", [&] { return Scene(deep); }},
        {"key", Key},
        {"bottle", Bottle},
        {"anchor", Anchor},
        {"conch", Conch},
        {"crab", Crab},
        {"urchin", Urchin},
        {"ring", Ring},
        {"goblet", Goblet},
        {"coin", Coin},
        {"weed", Weed},
        {"coral", Coral},
    };
    return WritePictures(folder, pictures) ? 0 : 1;
}
