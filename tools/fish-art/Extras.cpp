/*
 * Paints the pictures around the fish, each on a Canvas of its own, with most shapes given as
 * formulas: a shader answers a colour for a sample, or alpha 0 outside its shape. Every picture
 * leaves through Save, which resolves the canvas and writes the PNG. The painters stop at the
 * first failed write and pass it on as false, so later pictures are not attempted. Nothing in
 * these functions creates a folder; the caller does that first.
 */
#include "Extras.h"

#include <cmath>
#include <vector>

namespace {

constexpr int SAMPLES = 3;
constexpr float PI = 3.14159265f;

struct CloudColour {
    const char* name;
    Rgba tint;
};

const CloudColour CLOUD_COLOURS[] = {{"blue", Rgb(150, 200, 255)},
                                     {"green", Rgb(150, 235, 150)},
                                     {"red", Rgb(255, 160, 150)},
                                     {"purple", Rgb(210, 165, 255)}};

// A soft puffy cloud filling the canvas: a union of round lobes, lit from above.
void PaintCloud(Canvas& canvas, const Rgba& tint)
{
    float w = float(canvas.Width()), h = float(canvas.Height());
    // x and y are shares of the canvas and r a share of `unit`, so the same lobes serve every
    // cloud size.
    struct Lobe {
        float x, y, r;
    };
    const Lobe lobes[] = {{0.3f, 0.58f, 0.26f},
                          {0.52f, 0.42f, 0.32f},
                          {0.72f, 0.56f, 0.25f},
                          {0.45f, 0.66f, 0.26f},
                          {0.62f, 0.68f, 0.22f}};
    float unit = std::min(w, h * 1.25f);
    // 1 at a lobe's centre, falling to 0 on its outline. Taking the largest value merges the lobes
    // into one shape, and starting from 0 makes every point outside them answer 0.
    auto field = [&](float x, float y) {
        float best = 0;
        for (const Lobe& l : lobes) {
            float dx = (x - l.x * w) / (l.r * unit), dy = (y - l.y * h) / (l.r * unit * 0.92f);
            best = std::max(best, 1 - (dx * dx + dy * dy));
        }
        return best;
    };
    canvas.FillBox(0, 0, w, h, [&](float x, float y) {
        float f = field(x, y);
        if (f <= 0)
            return Rgba{};
        float edge = SmoothStep(0.0f, 0.12f, f);
        float light = 1 - 0.22f * Clamp01(y / h);
        // The tint is strongest at the rim, 0.75 of the mix, and drops to 0.35 once f reaches
        // 0.35, leaving a whiter middle.
        Rgba body = Mix(Rgb(255, 255, 255), tint, 0.35f + 0.4f * (1 - SmoothStep(0.0f, 0.35f, f)));
        Rgba c = Shade(body, light);
        c.a = 0.88f * edge;
        return c;
    });
}

// Any `kind` other than the two tested gets the question mark, which is how "emotion_what" reaches
// it. Offsets are plain pixels around the centre, so the drawings do not grow with the canvas.
bool PaintIcon(const std::string& file, int width, int height, const std::string& kind)
{
    Canvas canvas(width, height, SAMPLES);
    float cx = width * 0.5f, cy = height * 0.52f;
    if (kind == "wish_eat") {
        // A little heap of food flakes.
        const float flakes[][3] = {{-10, 4, 0.3f}, {-2, 7, 1.4f}, {7, 3, 2.2f},   {-6, -4, 0.8f},
                                   {3, -3, 2.9f},  {11, 8, 1.9f}, {-13, 10, 2.6f}};
        const Rgba colours[] = {Rgb(240, 150, 40), Rgb(220, 60, 40), Rgb(250, 205, 70), Rgb(120, 170, 60)};
        int i = 0;
        for (const auto& f : flakes) {
            float a = f[2];
            Point c{cx + f[0], cy + f[1]};
            std::vector<Point> flake;
            for (int j = 0; j < 5; ++j) {
                float t = a + j * 2 * PI / 5;
                float r = 5.5f * (0.75f + 0.25f * std::sin(j * 2.3f + a));
                flake.push_back({c.x + std::cos(t) * r, c.y + std::sin(t) * r * 0.8f});
            }
            Rgba colour = colours[i++ % 4];
            canvas.FillPolygon(
                flake, [&](float, float y) { return Shade(colour, 1.1f - 0.3f * Clamp01((y - c.y + 5) / 10)); });
        }
    } else if (kind == "wish_medic") {
        // A capsule in the medicine's green, tilted.
        float a = -0.5f;
        // d runs along the capsule and n across it, so projecting a sample on both undoes the
        // tilt. With y growing downwards, the negative angle raises the right end.
        Point d{std::cos(a), std::sin(a)};
        Point n{-d.y, d.x};
        float half = 13, r = 6.5f;
        canvas.FillBox(0, 0, float(width), float(height), [&](float x, float y) {
            float px = x - cx, py = y - cy;
            float along = px * d.x + py * d.y, across = px * n.x + py * n.y;
            // Distance beyond the straight middle, which ends half - r = 6.5 pixels from the
            // centre. Within it t is 0 and the test checks the width alone; beyond it the same
            // test cuts a round end. At along = 10, t is 3.5 and across may reach about 5.5.
            float t = std::max(0.0f, std::fabs(along) - half + r);
            if (t * t + across * across > r * r)
                return Rgba{};
            Rgba c = along < 0 ? Rgb(0, 230, 150) : Rgb(245, 245, 240);
            float shade = 1.05f - 0.35f * Clamp01(across / r * 0.5f + 0.5f);
            Rgba out = Shade(c, shade);
            float gloss = 1 - SmoothStep(0.0f, 2.0f, std::fabs(across + r * 0.45f));
            return Mix(out, Rgb(255, 255, 255), gloss * 0.6f);
        });
    } else {
        // A question mark: the hook as a thick arc, then its dot.
        Rgba ink = Rgb(70, 90, 170);
        const int STEPS = 24;
        Point previous{};
        for (int i = 0; i <= STEPS; ++i) {
            float t = float(i) / STEPS;
            Point p;
            if (t < 0.7f) {
                // From 1.1 pi down to -0.5 pi: in at the left, over the top, down the right side
                // and back to the middle.
                float a = PI * (1.1f - 1.6f * t / 0.7f);
                p = {cx + 8 * std::cos(a), cy - 8 + 7 * -std::sin(a) * -1};
                p.y = cy - 7 - 7 * std::sin(a);
            } else {
                float s = (t - 0.7f) / 0.3f;
                p = {cx + 2 - 2 * s, cy - 2 + 6 * s};
            }
            if (i > 0)
                canvas.StrokeLine(previous, p, 4.2f, ink, ink);
            // A disc of half the line's width at each point rounds the ends and fills the joints
            // between segments.
            canvas.FillEllipse(p, 2.1f, 2.1f, [&](float, float) { return ink; });
            previous = p;
        }
        canvas.FillEllipse({cx, cy + 10}, 2.6f, 2.6f, [&](float, float) { return ink; });
    }
    return Save(canvas, file);
}

} // namespace

bool Save(const Canvas& canvas, const std::string& file)
{
    return WritePngFile(file, canvas.Width(), canvas.Height(), canvas.Resolve());
}

bool PaintWishes(const std::string& root)
{
    constexpr int LARGE_W = 64, LARGE_H = 52;
    for (const CloudColour& colour : CLOUD_COLOURS) {
        const struct {
            const char* suffix;
            int w, h;
        } sizes[] = {{"", LARGE_W, LARGE_H}, {"_1", 22, 18}, {"_2", 13, 11}};
        // Each size is painted afresh, not shrunk from the large one.
        for (const auto& size : sizes) {
            Canvas canvas(size.w, size.h, SAMPLES);
            PaintCloud(canvas, colour.tint);
            if (!Save(canvas, root + "/cloud_" + colour.name + size.suffix + ".png"))
                return false;
        }
    }
    for (const char* icon : {"wish_eat", "wish_medic", "emotion_what"})
        if (!PaintIcon(root + "/" + icon + ".png", LARGE_W, LARGE_H, icon))
            return false;
    return true;
}

// Writes four pictures, a back and a front half for both the bag and the handle. The back pass
// writes sa4ok.png and net.png, the front pass those ending in _up.
bool PaintNet(const std::string& root)
{
    constexpr int W = 130, BAG_H = 80, HANDLE_H = 420;
    // The bag hangs from a ring at its top; its mesh behind the fish, then in front.
    const Rgba mesh = Rgb(235, 240, 235, 0.5f);
    const Rgba frame = Rgb(170, 175, 180);
    for (bool front : {false, true}) {
        Canvas bag(W, BAG_H, SAMPLES);
        float cx = W / 2.0f, top = 12, depth = BAG_H - 16.0f, rx = W / 2.0f - 6;
        // Lower outline of the bag, half an ellipse hung from the ring. Beyond the ring's ends the
        // root is held at 0, so the outline falls back to `top` and those columns stay empty. The
        // back is shallower: its lowest point is y 72.8 against 76.
        auto bottomAt = [&](float x) {
            float t = (x - cx) / rx;
            return top + depth * std::sqrt(std::max(0.0f, 1 - t * t)) * (front ? 1.0f : 0.95f);
        };
        bag.FillBox(0, 0, float(W), float(BAG_H), [&](float x, float y) {
            if (y < top || y > bottomAt(x))
                return Rgba{};
            return WithAlpha(mesh, front ? 0.05f : 0.12f);
        });
        // Dividing by 7 while i stops at 6 keeps the outer strands off the ring's tips. The lean
        // is opposite in the two passes, so the meshes do not coincide.
        for (int i = -6; i <= 6; ++i) {
            float x = cx + rx * i / 7.0f;
            float lean = front ? 5.0f : -5.0f;
            bag.StrokeLine({x, top}, {cx + (x - cx) * 0.35f + lean, bottomAt(cx + (x - cx) * 0.35f)}, 0.8f, mesh,
                           WithAlpha(mesh, 0.3f));
        }
        for (int j = 1; j <= 4; ++j) {
            float f = j / 5.0f;
            float y = top + depth * f;
            float half = rx * std::sqrt(std::max(0.0f, 1 - f * f));
            bag.StrokeLine({cx - half, y}, {cx + half, y + (front ? 2.0f : -2.0f)}, 0.8f, mesh, mesh);
        }
        if (!Save(bag, root + (front ? "/sa4ok_up.png" : "/sa4ok.png")))
            return false;

        // The ring (its back half behind the fish, its front half in front) and the handle.
        Canvas handle(W, HANDLE_H, SAMPLES);
        // The bag's picture has 68 pixels below its ring, so the ring goes to y 307 and that
        // picture would end 45 pixels above this one's bottom.
        float ringY = HANDLE_H - 45.0f - (BAG_H - top);
        const int STEPS = 40;
        for (int i = 0; i < STEPS; ++i) {
            float a0 = PI * i / STEPS, a1 = PI * (i + 1) / STEPS;
            float sign = front ? 1.0f : -1.0f;
            Point p{cx + rx * std::cos(a0), ringY + sign * 7 * std::sin(a0)};
            Point q{cx + rx * std::cos(a1), ringY + sign * 7 * std::sin(a1)};
            handle.StrokeLine(p, q, 3.2f, Shade(frame, front ? 1.1f : 0.8f), Shade(frame, front ? 1.1f : 0.8f));
        }
        // The shaft goes into the back picture alone, so laying the front over it does not paint
        // it twice.
        if (!front) {
            Point from{cx + rx - 2, ringY - 2}, to{W - 10.0f, 0};
            handle.StrokeLine(from, to, 6, Rgb(120, 90, 60), Rgb(150, 115, 75));
            handle.StrokeLine({from.x - 1.5f, from.y}, {to.x - 1.5f, to.y}, 1.5f, Rgb(200, 170, 120, 0.7f),
                              Rgb(210, 180, 130, 0.7f));
        }
        if (!Save(handle, root + (front ? "/net_up.png" : "/net.png")))
            return false;
    }
    return true;
}

// Expects the output root itself, unlike PaintWishes and PaintNet, because its files go into two
// folders, Particles and fish.
bool PaintEffectPictures(const std::string& root)
{
    // Bubbles are drawn additively: a thin bright rim, a highlight, a clear middle.
    auto bubble = [](int size) {
        Canvas canvas(size, size, SAMPLES);
        float c = size / 2.0f, r = size / 2.0f - 1;
        canvas.FillEllipse({c, c}, r, r, [&](float x, float y) {
            float d = std::hypot(x - c, y - c) / r;
            float rim = SmoothStep(0.72f, 0.95f, d) * (1 - SmoothStep(0.95f, 1.0f, d));
            float hx = (x - c + r * 0.38f) / r, hy = (y - c + r * 0.38f) / r;
            float highlight = std::exp(-(hx * hx + hy * hy) * 40);
            float a = Clamp01(0.08f + rim * 0.85f + highlight);
            return Rgba{0.8f + 0.2f * highlight, 0.92f + 0.08f * highlight, 1, a};
        });
        return canvas;
    };
    if (!Save(bubble(32), root + "/Particles/fish_bubble.png") || !Save(bubble(16), root + "/fish/bubble.png"))
        return false;

    Canvas heart(32, 32, SAMPLES);
    // One unit of the curve is 12.5 pixels, and v is negated because the formula's y grows
    // upwards.
    heart.FillBox(0, 0, 32, 32, [](float x, float y) {
        // The classic heart curve, (x² + y² - 1)³ - x² y³ <= 0, scaled into the picture.
        float u = (x - 16) / 12.5f, v = -(y - 17) / 12.5f;
        float a = u * u + v * v - 1;
        float f = a * a * a - u * u * v * v * v;
        if (f > 0)
            return Rgba{};
        float shade = 1.05f - 0.35f * Clamp01((y - 6) / 24);
        Rgba c = Shade(Rgb(245, 70, 110), shade);
        float hx = u + 0.45f, hy = v - 0.55f;
        float gloss = std::exp(-(hx * hx + hy * hy) * 14);
        c = Mix(c, Rgb(255, 240, 245), gloss * 0.8f);
        // f is 0 on the outline and negative inside, so the edge fades in and is opaque once f
        // reaches -0.025. This must follow Mix, which would pull a lower alpha towards 1 under the
        // gloss.
        c.a = Clamp01(-f * 40);
        return c;
    });
    return Save(heart, root + "/Particles/fish_heart.png");
}

// A length of 110 gives a picture of 110 x 26; short ones keep a height of 8. Fractions are cut
// off, so the length must be at least 1.
bool PaintShadow(const std::string& file, float length)
{
    int w = int(length), h = std::max(8, int(length * 0.24f));
    Canvas canvas(w, h, 2);
    canvas.FillBox(0, 0, float(w), float(h), [&](float x, float y) {
        float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
        float d = dx * dx + dy * dy;
        // Also keeps 1 - d positive for the power below, which has no real value for a negative
        // base.
        if (d >= 1)
            return Rgba{};
        return Rgba{0.02f, 0.06f, 0.08f, 0.42f * std::pow(1 - d, 1.6f)};
    });
    return Save(canvas, file);
}
