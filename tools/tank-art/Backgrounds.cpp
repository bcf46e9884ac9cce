// The three tanks' scenery: far water, floor with rocks, light patches lit and
// dark, and the foreground. Far layers sit close to the water colour; near
// ones keep full contrast.
#include "Painters.h"
#include "Pictures.h"

namespace TankArt {

namespace {

constexpr int SCENE_WIDTH = 800;
constexpr int SCENE_HEIGHT = 600;
// The floor picture covers the tank's floor band, where items stand.
constexpr int FLOOR_HEIGHT = 300;
constexpr int FRONT_HEIGHT = 150;

const TankLook LOOKS[] = {
    // Clear tropical teal with warm sand and grey-brown rocks.
    {1, Rgb(0x8ee3da), Rgb(0x0b4654), Rgb(0xdcc89a), Rgb(0x8f8474), Rgb(0x5d8a3e), 11},
    // Deep reef blue with pale coral sand and pinkish reef rock.
    {2, Rgb(0x6fb4ec), Rgb(0x061a44), Rgb(0xe8dcc0), Rgb(0xa48c88), Rgb(0xc8607a), 23},
    // Green planted water over dark soil, slate stones and wood.
    {3, Rgb(0xb5d98f), Rgb(0x12341c), Rgb(0x8c7a58), Rgb(0x646a58), Rgb(0x4f8a32), 37},
};

// Image row of the back edge of the sand at column x, in the floor picture.
float SandTop(const TankLook& look, float x)
{
    return float(FLOOR_HEIGHT) -
           (150 + 22 * std::sin(x * 0.0065f + float(look.seed)) + 30 * Fbm(x * 0.004f, 0.5f, look.seed, 3));
}

Canvas FarWater(const TankLook& look)
{
    Canvas c(SCENE_WIDTH, SCENE_HEIGHT);
    c.Each([&](int x, int y, Colour& p) {
        float fx = float(x), fy = float(y);
        float t = fy / float(SCENE_HEIGHT);
        Colour water = Mix(look.surface, look.deep, std::pow(t, 0.75f));
        // The surface shimmers just under the top edge.
        float shimmer = Fbm(fx * 0.02f, fy * 0.09f, look.seed, 3);
        water = Mix(water, Rgb(0xffffff), Clamp01(0.35f - t * 5) * shimmer);
        // Broad, faint shafts of light slanting down from the surface.
        float shaft = Fbm((fx + fy * 0.35f) * 0.006f, 0.3f, look.seed + 5, 3);
        water = Mix(water, look.surface, SmoothStep(0.5f, 0.8f, shaft) * 0.35f * (1 - t));
        // Far hills of rock and sand, lost in the haze.
        float hill = float(SCENE_HEIGHT) - 170 - 70 * Fbm(fx * 0.003f, 1.5f, look.seed + 9, 4);
        if (fy > hill) {
            float k = SmoothStep(hill, hill + 30, fy) * 0.5f;
            Colour far = Mix(look.deep, look.rock, 0.35f);
            water = Mix(water, far, k * (0.75f + 0.25f * Fbm(fx * 0.02f, fy * 0.02f, look.seed + 3, 3)));
        }
        // A gentle vignette draws the eye to the middle.
        float vx = (fx / SCENE_WIDTH - 0.5f) * 2, vy = (t - 0.45f) * 2;
        p = Scaled(water, 1 - 0.18f * Clamp01(vx * vx * 0.6f + vy * vy * 0.4f));
        p.a = 1;
    });
    // Far weeds, close to the water's colour.
    Colour weed = Mix(look.deep, look.moss, 0.35f);
    for (int k = 0; k < 26; ++k) {
        float x = 20 + Hash(k, 1, look.seed) * 760;
        float h = 60 + Hash(k, 2, look.seed) * 120;
        float foot = float(SCENE_HEIGHT) - 120 - Hash(k, 3, look.seed) * 40;
        float lean = (Hash(k, 4, look.seed) - 0.5f) * 50;
        for (int leaf = 0; leaf < 4; ++leaf) {
            float dx = (float(leaf) - 1.5f) * 6;
            float i = float(leaf);
            Vec base{x + dx, foot}, pull{x + dx + lean * 0.3f, foot - h * 0.6f},
                tip{x + dx + lean + i * 4 - 6, foot - h * (0.7f + 0.1f * i)};
            int steps = int(h);
            for (int s = 0; s <= steps; ++s) {
                float t = float(s) / float(steps);
                Vec p = Quad(base, pull, tip, t);
                c.Stamp(p.x, p.y, 3.5f * (1 - t) + 0.8f, WithAlpha(weed, 0.22f), 0.6f);
            }
        }
    }
    return c;
}

void Pebbles(Canvas& c, const TankLook& look, int count, float scale)
{
    for (int k = 0; k < count; ++k) {
        float x = Hash(k, 11, look.seed) * float(c.Width());
        float top = SandTop(look, x);
        float y = top + 10 + Hash(k, 12, look.seed) * (float(c.Height()) - top - 10);
        float depth = (y - top) / (float(c.Height()) - top);
        float r = (1.5f + Hash(k, 13, look.seed) * 4.5f) * (0.6f + 0.6f * depth) * scale;
        Colour tone = Mix(look.sand, look.rock, 0.4f + 0.6f * Hash(k, 14, look.seed));
        c.Ellipse(x + r * 0.3f, y + r * 0.35f, r * 1.2f, r * 0.6f, 0, WithAlpha(Scaled(look.sand, 0.55f), 0.5f), 0.8f);
        c.Ellipse(x, y, r * 1.2f, r * 0.8f, Hash(k, 15, look.seed) - 0.5f, Scaled(tone, 0.8f), 0.35f);
        c.Stamp(x - r * 0.35f, y - r * 0.3f, r * 0.45f, WithAlpha(Rgb(0xffffff), 0.35f), 0.9f);
    }
}

void Coral(Canvas& c, float x, float foot, float size, Colour colour, int seed)
{
    // Branches fork upward from one foot, thinning and lightening.
    struct Branch {
        Vec from;
        float angle, length, width;
        int depth;
    };
    std::vector<Branch> open = {{{x, foot}, -PI / 2, size, size * 0.2f, 0}};
    int n = 0;
    while (!open.empty()) {
        Branch b = open.back();
        open.pop_back();
        Vec to{b.from.x + std::cos(b.angle) * b.length, b.from.y + std::sin(b.angle) * b.length};
        Vec pull{(b.from.x + to.x) / 2 + (Hash(n, 1, seed) - 0.5f) * b.length * 0.4f, (b.from.y + to.y) / 2};
        int steps = int(b.length * 1.5f) + 2;
        for (int s = 0; s <= steps; ++s) {
            float t = float(s) / float(steps);
            Vec p = Quad(b.from, pull, to, t);
            float light = 0.75f + 0.35f * float(b.depth) / 3 + 0.1f * t;
            c.Stamp(p.x, p.y, b.width * (1 - 0.3f * t), Scaled(colour, light), 0.45f);
        }
        // Each tip ends in a paler, rounded polyp.
        if (b.depth == 3)
            c.Stamp(to.x, to.y, b.width * 1.1f, Mix(colour, Rgb(0xffffff), 0.35f), 0.5f);
        if (b.depth < 3)
            for (int k = 0; k < 2; ++k) {
                float spread = (k == 0 ? -1.f : 1.f) * (0.35f + 0.3f * Hash(n, k + 2, seed));
                open.push_back({to, b.angle + spread, b.length * 0.68f, b.width * 0.72f, b.depth + 1});
            }
        ++n;
    }
}

void Driftwood(Canvas& c, Vec foot, Vec pull, Vec tip, float width, int seed)
{
    int steps = int(std::hypot(tip.x - foot.x, tip.y - foot.y) * 1.5f);
    for (int s = 0; s <= steps; ++s) {
        float t = float(s) / float(steps);
        Vec p = Quad(foot, pull, tip, t);
        float r = width * (1 - 0.6f * t);
        c.Stamp(p.x, p.y + r * 0.25f, r, Rgb(0x2a1c12), 0.4f);
        c.Stamp(p.x, p.y, r * 0.92f, Mix(Rgb(0x5a3f2a), Rgb(0x8a6a48), Fbm(p.x * 0.05f, t * 8, seed, 3)), 0.3f);
        c.Stamp(p.x - r * 0.2f, p.y - r * 0.4f, r * 0.35f, WithAlpha(Rgb(0xc8a882), 0.25f), 0.9f);
    }
}

// A rock of a tank's own arrangement: its centre, width and height.
struct RockPlace {
    float x, w, h;
};

// Each tank arranges its rocks its own way: an open sandy tank with a rock
// group to one side, a reef mound in the middle with a lone rock at the edge,
// and a planted tank whose stones gather on the right, across from its wood.
const std::vector<RockPlace>& BackRocks(int tank)
{
    static const std::vector<RockPlace> rocks[] = {
        {{110, 210, 150}, {215, 130, 90}, {600, 120, 60}},
        {{70, 150, 110}, {420, 240, 170}, {540, 170, 120}, {330, 110, 70}},
        {{560, 150, 110}, {660, 220, 150}, {750, 120, 80}, {250, 90, 45}},
    };
    return rocks[tank - 1];
}

Canvas Floor(const TankLook& look)
{
    Canvas c(SCENE_WIDTH, FLOOR_HEIGHT);
    // Rocks at the back of the sand first, so that the sand's edge meets them.
    int k = 0;
    for (const RockPlace& rock : BackRocks(look.id)) {
        Rock(c, rock.x, SandTop(look, rock.x) + 26, rock.w, rock.h, Mix(look.rock, look.deep, 0.2f), look.seed + k,
             WithAlpha(look.moss, 0.8f));
        ++k;
    }
    if (look.id == 2) {
        // The corals grow on and around the reef's mound.
        const unsigned corals[] = {0xe06a7a, 0xf29a4a, 0xb070c8, 0xf0c060};
        const float coralX[] = {150, 300, 380, 470, 600, 690, 760};
        for (int i = 0; i < 7; ++i) {
            float x = coralX[i] + (Hash(i, 31, look.seed) - 0.5f) * 40;
            Coral(c, x, SandTop(look, x) + 30, 34 + Hash(i, 32, look.seed) * 30, Rgb(corals[i % 4]), look.seed + i);
        }
    }
    // The sand: lighter in front, ripples across it, hazier at the back.
    Canvas sand(SCENE_WIDTH, FLOOR_HEIGHT);
    sand.Each([&](int x, int y, Colour& p) {
        float fx = float(x), fy = float(y);
        float top = SandTop(look, fx);
        if (fy < top - 6)
            return;
        float depth = Clamp01((fy - top) / (float(FLOOR_HEIGHT) - top));
        float ripple = std::sin(fx * 0.045f + fy * 0.22f + 7 * Fbm(fx * 0.01f, fy * 0.03f, look.seed + 2, 3));
        float grain = Hash(x, y, look.seed) * 0.06f;
        Colour s = Scaled(look.sand, 0.72f + 0.28f * depth + 0.07f * ripple + grain);
        s = Mix(s, look.deep, (1 - depth) * 0.28f);
        p = WithAlpha(s, SmoothStep(top - 6, top + 4, fy));
    });
    for (int y = 0; y < FLOOR_HEIGHT; ++y)
        for (int x = 0; x < SCENE_WIDTH; ++x)
            c.Blend(x, y, sand.At(x, y));
    Pebbles(c, look, 140, 1.0f);
    // Wood lies on the sand, so it comes after it.
    if (look.id == 3) {
        Driftwood(c, {90, 215}, {230, 150}, {420, 95}, 16, look.seed);
        Driftwood(c, {300, 222}, {380, 165}, {330, 90}, 9, look.seed + 1);
    }
    return c;
}

// Light falling on the floor: warm patches when the tank's lamp is on, a cool
// dimness when it is off.
Canvas FloorLight(const TankLook& look, bool lit)
{
    Canvas c(SCENE_WIDTH, FLOOR_HEIGHT);
    for (int k = 0; k < 9; ++k) {
        float x = 40 + Hash(k, 41, look.seed) * 720;
        float y = SandTop(look, x) + 20 + Hash(k, 42, look.seed) * 80;
        float rx = 70 + Hash(k, 43, look.seed) * 90;
        if (lit)
            Glow(c, x, y, rx, rx * 0.35f, WithAlpha(Rgb(0xfff0c0), 0.30f));
        else
            Glow(c, x, y, rx, rx * 0.35f, WithAlpha(Scaled(look.deep, 0.5f), 0.25f));
    }
    return c;
}

// The near rocks of each tank and the stretches of the front edge its grass
// grows along, so that no two tanks frame their floor alike.
struct FrontLayout {
    std::vector<RockPlace> rocks;
    float grassFrom[2], grassTo[2];
};

const FrontLayout& FrontOf(int tank)
{
    static const FrontLayout layouts[] = {
        {{{70, 210, 90}, {190, 80, 35}}, {0, 520}, {300, 800}},
        {{{760, 220, 100}, {650, 100, 45}, {30, 90, 40}}, {0, 620}, {140, 800}},
        {{{20, 150, 70}, {560, 120, 50}, {770, 170, 80}}, {0, 400}, {260, 800}},
    };
    return layouts[tank - 1];
}

Canvas Front(const TankLook& look)
{
    Canvas c(SCENE_WIDTH, FRONT_HEIGHT);
    const float h = float(FRONT_HEIGHT);
    const FrontLayout& layout = FrontOf(look.id);
    int k = 0;
    for (const RockPlace& rock : layout.rocks) {
        Rock(c, rock.x, h + 20, rock.w, rock.h, Scaled(look.rock, 0.7f + 0.05f * float(k)), look.seed + 50 + k,
             WithAlpha(look.moss, 0.9f));
        ++k;
    }
    // Grass tufts along the front edge, darker than anything behind them.
    Colour dark = Mix(look.moss, Rgb(0x0a200a), 0.35f), light = Mix(look.moss, Rgb(0xd8ffa0), 0.25f);
    for (int i = 0; i < 70; ++i) {
        int stretch = Hash(i, 61, look.seed) < 0.5f ? 0 : 1;
        float from = layout.grassFrom[stretch], to = layout.grassTo[stretch];
        float x = from + Hash(i, 62, look.seed) * (to - from);
        float len = 30 + Hash(i, 63, look.seed) * 70;
        float lean = (Hash(i, 64, look.seed) - 0.5f) * 60;
        Leaf(c, {x, h + 4}, {x + lean * 0.2f, h - len * 0.6f}, {x + lean, h - len}, 2.6f, dark, light);
    }
    return c;
}

// A soft shadow cast on the floor by the plants and the surface above.
Canvas Shadow()
{
    Canvas c(256, 96);
    Glow(c, 128, 48, 124, 44, WithAlpha(Rgb(0x000000), 0.32f));
    return c;
}

} // namespace

const TankLook& Look(int tank) { return LOOKS[tank - 1]; }

void AddBackgrounds(std::vector<Picture>& pictures)
{
    for (int tank = 1; tank <= 3; ++tank) {
        std::string stem = "tank" + std::to_string(tank) + "_";
        pictures.push_back({stem + "water", [tank] { return FarWater(Look(tank)); }});
        pictures.push_back({stem + "floor", [tank] { return Floor(Look(tank)); }});
        pictures.push_back({stem + "light_lit", [tank] { return FloorLight(Look(tank), true); }});
        pictures.push_back({stem + "light_dark", [tank] { return FloorLight(Look(tank), false); }});
        pictures.push_back({stem + "front", [tank] { return Front(Look(tank)); }});
    }
    pictures.push_back({"tank_shadow", [] { return Shadow(); }});
}

} // namespace TankArt
