// Water plants: long ribbons, broad swords, red stems with paired leaves and a
// fern; the root stays at the bottom middle of each picture so that a mesh
// bending above it sways naturally. Also the small pictures of the planted
// items' extra layers: a swinging leaf, a sparkle and a glow.
#include "Painters.h"
#include "Pictures.h"

namespace TankArt {

namespace {

// Fourteen Leaf strokes share almost one foot near the bottom middle and fan out. Leaf, canvas
// size and seed decide the whole plant, so the same painter serves both the tall ribbons and the
// low grass.
Canvas Ribbons(int width, int height, Colour base, Colour tip, int seed)
{
    Canvas c(width, height);
    float w = float(width), h = float(height);
    // Back ribbons first and darker, so that the plant has depth of its own.
    for (int k = 0; k < 14; ++k) {
        // For hashes from 0 to 1 the tip ends at most 0.385 of the width from its foot (1.4 * 0.5
        // * 0.55), and the foot at most 0.075 from the middle. With the leaf's own 0.04 that just
        // fills the half width; a larger factor would cut ribbons off at the sides.
        float lean = (Hash(k, 1, seed) - 0.5f) * w * 1.4f;
        float len = h * (0.6f + 0.38f * Hash(k, 2, seed));
        float foot = w / 2 + (Hash(k, 3, seed) - 0.5f) * w * 0.15f;
        // Runs from 0 to 1, so 13 must stay one less than the loop's count. The base colour is
        // scaled by 0.65 for the first ribbon and by 1.10 for the last, which lies over the
        // others.
        float near = float(k) / 13.f;
        Colour b = Scaled(base, 0.65f + 0.45f * near);
        Colour t = Mix(Scaled(tip, 0.75f + 0.3f * near), base, 0.15f);
        Leaf(c, {foot, h - 2}, {foot + lean * 0.15f, h - len * 0.55f}, {foot + lean * 0.55f, h - len}, w * 0.04f, b,
             WithAlpha(t, 0.92f));
    }
    return c;
}

Canvas Swords(int width, int height, Colour base, Colour tip, int seed)
{
    Canvas c(width, height);
    float w = float(width), h = float(height);
    for (int k = 0; k < 11; ++k) {
        // y grows downwards, so -PI / 2 points straight up. Blade 0 starts 1.1 radians to the
        // left, blade 5 upright and blade 10 at 1.1 to the right, before the small random turn.
        float a = -PI / 2 + (float(k) / 10.f - 0.5f) * 2.2f + (Hash(k, 1, seed) - 0.5f) * 0.2f;
        // Slanted blades are shorter: at 1.1 radians the last factor is about 0.615, upright it is
        // 1.
        float len = h * (0.55f + 0.4f * Hash(k, 2, seed)) * (1 - 0.35f * std::fabs(a + PI / 2));
        Vec foot{w / 2, h - 4};
        Vec tipPoint{foot.x + std::cos(a) * len, foot.y + std::sin(a) * len};
        // The pull lies higher than the straight line to the tip, so a blade rises first and then
        // arches outwards.
        Vec pull{foot.x + std::cos(a) * len * 0.45f, foot.y + std::sin(a) * len * 0.6f - len * 0.1f};
        Stem(c, foot, {foot.x, foot.y - len * 0.15f},
             {foot.x + std::cos(a) * len * 0.25f, foot.y + std::sin(a) * len * 0.25f}, 2.2f, Scaled(base, 0.7f));
        // The blade starts at 0.2 of the length while its stalk runs on to 0.25, so the blade
        // covers the stalk's end and no gap shows.
        Leaf(c, {foot.x + std::cos(a) * len * 0.2f, foot.y + std::sin(a) * len * 0.2f}, pull, tipPoint, w * 0.07f,
             Scaled(base, 0.9f + 0.2f * Hash(k, 3, seed)), tip);
    }
    return c;
}

Canvas Stems(int width, int height, Colour base, Colour tip, int seed)
{
    Canvas c(width, height);
    float w = float(width), h = float(height);
    for (int k = 0; k < 4; ++k) {
        // The feet stand 12 and 4 pixels either side of the middle, a spacing in pixels that
        // doesn't grow with the width.
        float foot = w / 2 + (float(k) - 1.5f) * 8;
        float lean = (Hash(k, 1, seed) - 0.5f) * w * 0.5f;
        float len = h * (0.7f + 0.28f * Hash(k, 2, seed));
        Vec a{foot, h - 2}, b{foot + lean * 0.2f, h - len * 0.5f}, e{foot + lean, h - len};
        Stem(c, a, b, e, 2.0f, Scaled(base, 0.6f));
        for (int pair = 0; pair < 12; ++pair) {
            // The pairs sit from 0.12 to 0.97 along the same curve the stem was drawn on, so their
            // leaves stay attached however it leans.
            float t = 0.12f + 0.85f * float(pair) / 11.f;
            Vec p = Quad(a, b, e, t);
            float size = w * 0.2f * (1 - 0.45f * t);
            Colour leafBase = Mix(base, tip, t);
            for (int side = -1; side <= 1; side += 2) {
                // Sixteen exceeds the twelve pairs, so no two stems share a first argument. A
                // larger value lifts the leaf's tip higher above its joint.
                float droop = 0.35f + 0.2f * Hash(k * 16 + pair, side + 3, seed);
                Leaf(c, p, {p.x + float(side) * size * 0.5f, p.y - size * 0.35f},
                     {p.x + float(side) * size, p.y - size * droop}, size * 0.22f, leafBase, Mix(leafBase, tip, 0.6f));
            }
        }
    }
    return c;
}

// The fronds come first and the rhizome last, so that it covers their scattered feet.
Canvas Fern(int width, int height, Colour base, Colour tip, int seed)
{
    Canvas c(width, height);
    float w = float(width), h = float(height);
    for (int k = 0; k < 8; ++k) {
        float a = -PI / 2 + (Hash(k, 1, seed) - 0.5f) * 1.6f;
        float len = h * (0.5f + 0.45f * Hash(k, 2, seed));
        Vec foot{w / 2 + (Hash(k, 3, seed) - 0.5f) * w * 0.3f, h - 6};
        Vec tipPoint{foot.x + std::cos(a) * len, foot.y + std::sin(a) * len};
        Vec pull{foot.x + std::cos(a) * len * 0.6f + (Hash(k, 4, seed) - 0.5f) * 20, foot.y + std::sin(a) * len * 0.5f};
        Leaf(c, foot, pull, tipPoint, w * 0.09f, Scaled(base, 0.85f + 0.25f * Hash(k, 5, seed)), tip);
    }
    // The rhizome the fern grows from.
    Stem(c, {w * 0.2f, h - 5}, {w / 2, h - 10}, {w * 0.8f, h - 6}, 4.5f, Rgb(0x4a3a22));
    return c;
}

// One leaf on its own, hung from its stalk at the picture's lower middle.
Canvas SwingLeaf()
{
    Canvas c(48, 96);
    Leaf(c, {24, 94}, {30, 50}, {20, 6}, 9, Rgb(0x3f8a2a), Rgb(0xb8e070));
    return c;
}

// A four-pointed sparkle for the plants' glints.
Canvas Sparkle()
{
    Canvas c(64, 64);
    // A round core and two thin crossed ellipses make the four points. The 31 pixel arms stop one
    // pixel short of the 64 pixel picture's edge.
    Glow(c, 32, 32, 14, 14, WithAlpha(Rgb(0xffffff), 0.9f));
    Glow(c, 32, 32, 31, 3, WithAlpha(Rgb(0xfffbe0), 0.8f));
    Glow(c, 32, 32, 3, 31, WithAlpha(Rgb(0xfffbe0), 0.8f));
    return c;
}

Canvas PlantGlow()
{
    Canvas c(128, 128);
    Glow(c, 64, 64, 62, 62, WithAlpha(Rgb(0xd8ffb0), 0.45f));
    return c;
}

} // namespace

// Nothing is painted here: each entry holds a function that captures nothing and makes its canvas
// when called.
void AddPlants(std::vector<Picture>& pictures)
{
    pictures.push_back({"plant_ribbon", [] { return Ribbons(150, 320, Rgb(0x1f5a22), Rgb(0x86c058), 3); }});
    pictures.push_back({"plant_sword", [] { return Swords(200, 240, Rgb(0x1f6a2e), Rgb(0x7cc060), 5); }});
    pictures.push_back({"plant_red", [] { return Stems(110, 260, Rgb(0x7a2a22), Rgb(0xe0784a), 7); }});
    pictures.push_back({"plant_fern", [] { return Fern(150, 200, Rgb(0x1f5a2a), Rgb(0x6aa84a), 9); }});
    pictures.push_back({"plant_grass", [] { return Ribbons(160, 110, Rgb(0x2a6a22), Rgb(0x9ccf60), 13); }});
    pictures.push_back({"plant_leaf", [] { return SwingLeaf(); }});
    pictures.push_back({"plant_flare", [] { return Sparkle(); }});
    pictures.push_back({"plant_glow", [] { return PlantGlow(); }});
}

} // namespace TankArt
