// The feeder and the medic as the aquarium equipment they are: a drum feeder
// hanging from the rim and a dosing unit hung on the glass. Each is a back
// and a front picture: what moves inside (the food, the pill) is drawn
// between the two and shows through the clear parts of the front.
#include "Equipment.h"
#include "Painters.h"

namespace TankArt {

namespace {

// Plastic and metal, lit from above like the rest of the tank.
const Colour HOUSING_TOP = Rgb(0x5e686e), HOUSING_BOTTOM = Rgb(0x2c3438);
const Colour CAP_TOP = Rgb(0xaab2b6), CAP_BOTTOM = Rgb(0x5c6468);
const Colour GLASS = Rgb(0xdff2f4);
const Colour GLASS_EDGE = Rgb(0x9ab4ba);
const Colour LED_GREEN = Rgb(0x6af07a);

// Clear plastic or glass: a faint tint, darker edges, a bright streak where
// the light from above catches its upper curve and a fainter one below.
void ClearBody(Canvas& c, float x0, float y0, float x1, float y1, float radius, bool across)
{
    Box(c, x0, y0, x1, y1, radius, WithAlpha(GLASS, 0.16f), WithAlpha(GLASS, 0.08f));
    float h = y1 - y0, w = x1 - x0;
    c.Each([&](int x, int y, Colour&) {
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        if (px < x0 + 1 || px > x1 - 1 || py < y0 + 1 || py > y1 - 1)
            return;
        // 0 at the middle, 1 at the edges, across the cylinder's axis.
        float s = across ? std::fabs((py - y0) / h * 2 - 1) : std::fabs((px - x0) / w * 2 - 1);
        float edge = SmoothStep(0.7f, 1.0f, s) * 0.45f;
        Colour tint = WithAlpha(GLASS_EDGE, edge);
        float streakAt = across ? (py - y0) / h : (px - x0) / w;
        float streak = std::exp(-std::pow((streakAt - 0.22f) / 0.06f, 2.f)) * 0.55f +
                       std::exp(-std::pow((streakAt - 0.8f) / 0.05f, 2.f)) * 0.2f;
        c.Blend(x, y, tint);
        c.Blend(x, y, WithAlpha(Rgb(0xffffff), streak));
    });
}

// A small round control: a dial with a lit upper edge.
void Dial(Canvas& c, float x, float y, float r)
{
    c.Stamp(x, y + 0.6f, r + 0.8f, Rgb(0x14181a, 0.7f), 0.4f);
    c.Stamp(x, y, r, Rgb(0xb8c0c4), 0.25f);
    c.Stamp(x - r * 0.25f, y - r * 0.3f, r * 0.5f, Rgb(0xffffff, 0.5f), 0.8f);
    c.Ellipse(x + r * 0.35f, y - r * 0.05f, r * 0.45f, r * 0.12f, 0.5f, Rgb(0x30383c, 0.9f), 0.3f);
}

void Led(Canvas& c, float x, float y)
{
    Glow(c, x, y, 4, 4, WithAlpha(LED_GREEN, 0.45f));
    c.Stamp(x, y, 1.4f, Rgb(0xd8ffd8), 0.4f);
}

} // namespace

Canvas FeederPicture(bool front)
{
    Canvas c(FEEDER_WIDTH, FEEDER_HEIGHT);
    if (!front) {
        // The drum's inside, behind the food: a shadowed hollow gives it volume.
        Box(c, 7, 21, 57, 53, 8, Rgb(0x1e2c34, 0.6f), Rgb(0x10181c, 0.7f));
        // The far side of the motor's mount.
        Box(c, 14, 6, 50, 20, 4, Rgb(0x262e32), Rgb(0x1a2024));
        return c;
    }
    // The clear drum that holds the food, lying on its side.
    ClearBody(c, 8, 20, 56, 54, 7, true);
    // Its end caps and a band round its middle.
    for (float x : {4.f, 53.f})
        Box(c, x, 19, x + 7, 55, 3, CAP_TOP, CAP_BOTTOM, 1);
    Box(c, 30, 20, 34, 54, 1, WithAlpha(CAP_TOP, 0.8f), WithAlpha(CAP_BOTTOM, 0.8f));
    // The adjustable slot the food falls through.
    Box(c, 38, 50, 50, 54, 1.5f, Rgb(0x101416), Rgb(0x202628));
    // The motor housing on top, with its timer dial and running light.
    Box(c, 10, 5, 54, 21, 5, HOUSING_TOP, HOUSING_BOTTOM, 1);
    Box(c, 13, 7, 51, 9, 1, Rgb(0xffffff, 0.18f), Rgb(0xffffff, 0.05f));
    Dial(c, 21, 13.5f, 4.2f);
    Led(c, 45, 13);
    // A wire bail from corner to corner: the cable holds it anywhere along
    // its top as the feeder swings; the chains take its ends.
    for (int i = 0; i <= 80; ++i) {
        float t = float(i) / 80;
        Vec p = Quad({12, 6}, {32, -4}, {52, 6}, t);
        c.Stamp(p.x, p.y + 0.6f, 1.6f, Rgb(0x14181a, 0.5f), 0.5f);
        c.Stamp(p.x, p.y, 1.3f, Mix(CAP_TOP, CAP_BOTTOM, 0.3f), 0.4f);
    }
    for (float x : {12.f, 52.f}) {
        c.Stamp(x, 5, 3.2f, CAP_BOTTOM, 0.3f);
        c.Stamp(x, 5, 1.4f, Rgb(0x14181a), 0.3f);
    }
    return c;
}

Canvas MedicPicture(bool front)
{
    Canvas c(MEDIC_WIDTH, MEDIC_HEIGHT);
    if (!front) {
        // The plate that holds it to the glass, the hook over the rim and
        // the suction cups at its foot.
        Box(c, 10, 4, 62, 70, 6, Rgb(0x48525a), Rgb(0x2c3438), 1);
        Box(c, 30, 0, 44, 7, 2, CAP_TOP, CAP_BOTTOM);
        for (float x : {14.f, 58.f}) {
            c.Ellipse(x, 66, 8, 5, 0, Rgb(0x9fc0c8, 0.55f), 0.4f);
            c.Ellipse(x, 65, 4, 2.5f, 0, Rgb(0xd8eef2, 0.5f), 0.5f);
        }
        // The inside of the channel the doses roll along.
        Box(c, 12, 6, 70, 22, 7, Rgb(0x16222a, 0.55f), Rgb(0x10181e, 0.6f));
        // The medicine in its bottle: a clear green liquid up to a meniscus.
        Box(c, 16, 30, 44, 66, 5, Rgb(0x1a2a30, 0.5f), Rgb(0x1a2a30, 0.5f));
        Box(c, 16, 42, 44, 66, 5, Rgb(0x48b890, 0.85f), Rgb(0x1f7458, 0.9f));
        Box(c, 17, 41, 43, 43.5f, 1, Rgb(0xa8f0d0, 0.7f), Rgb(0x68c8a0, 0.6f));
        return c;
    }
    // The funnel the doses drop into and the clear channel they roll along.
    Box(c, 8, 0, 30, 8, 3, WithAlpha(CAP_TOP, 0.9f), WithAlpha(CAP_BOTTOM, 0.9f), 1);
    Box(c, 13, 2, 25, 8, 2, Rgb(0x101416, 0.8f), Rgb(0x101416, 0.8f));
    ClearBody(c, 12, 6, 68, 22, 7, true);
    // The outlet: a ring round the channel's open end.
    for (int y = 5; y <= 23; ++y)
        for (int x = 64; x <= 71; ++x) {
            float dx = (float(x) + 0.5f - 68) / 3.5f, dy = (float(y) + 0.5f - 14) / 9.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            float ring = Clamp01(1 - std::fabs(d - 0.85f) / 0.2f);
            c.Blend(x, y, Mix(CAP_TOP, CAP_BOTTOM, float(y - 5) / 18), ring);
        }
    // The bottle under a screw cap, with a small label.
    Box(c, 14, 22, 46, 29, 2, CAP_TOP, CAP_BOTTOM, 1);
    ClearBody(c, 15, 29, 45, 67, 5, false);
    Box(c, 21, 48, 39, 60, 1.5f, Rgb(0xe8e4d8, 0.85f), Rgb(0xc8c4b8, 0.85f));
    Box(c, 28.5f, 50.5f, 31.5f, 57.5f, 0.5f, Rgb(0x2f9a58), Rgb(0x2f9a58));
    Box(c, 26.5f, 52.5f, 33.5f, 55.5f, 0.5f, Rgb(0x2f9a58), Rgb(0x2f9a58));
    // The pump that measures each dose, with its setting dial and light.
    Box(c, 47, 26, 64, 60, 4, HOUSING_TOP, HOUSING_BOTTOM, 1);
    Box(c, 49, 28, 52, 56, 1, Rgb(0xffffff, 0.15f), Rgb(0xffffff, 0.03f));
    Dial(c, 55.5f, 38, 4);
    Led(c, 55.5f, 51);
    return c;
}

} // namespace TankArt
