// Paints the pictures of the level screen's guide for the game data tree the
// tests start the program on, as PNG files into one folder:
//   cz_level_persona_art <folder>
// The guide is Puffy, a round yellow puffer fish: the face with open eyes
// and with a wink, three mouths from closed to wide open, the closed eyes of
// a blink, the glow behind the face, the speech panel and its buttons, and
// the small window (with its arrow) that points at a seahorse in the picture.
#include "PanelShapes.h"
#include "tank-art/CanvasPng.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace TankArt;

constexpr int FACE_SIZE = 96;
constexpr float PI = 3.14159265f;
constexpr unsigned BODY = 0xF2C230;
constexpr unsigned BODY_DARK = 0xC08A18;
constexpr unsigned SPINE = 0xB07A10;
constexpr unsigned EYE_WHITE = 0xFFFFFF;
constexpr unsigned PUPIL = 0x14202C;
constexpr unsigned MOUTH = 0x8A2020;
// The eyes' centres on the face; the level's data places the blink picture
// over them.
constexpr float LEFT_EYE_X = 34, RIGHT_EYE_X = 62, EYE_Y = 38, EYE_RADIUS = 10;

// The round body with its ring of spines and side fins, shaded darker below.
void PaintBody(Canvas& c)
{
    const float centre = FACE_SIZE / 2.0f;
    for (int i = 0; i < 16; ++i) {
        float a = 2 * PI * float(i) / 16;
        c.Ellipse(centre + std::cos(a) * 40, centre + std::sin(a) * 40, 6, 2.2f, a, Rgb(SPINE), 0.3f);
    }
    c.Ellipse(8, 56, 8, 12, 0.4f, Rgb(BODY_DARK), 0.3f);
    c.Ellipse(88, 56, 8, 12, -0.4f, Rgb(BODY_DARK), 0.3f);
    c.Stamp(centre, centre, 38, Rgb(BODY), 0.06f);
    c.Each([&](int x, int y, Colour& p) {
        if (p.a <= 0)
            return;
        float dx = float(x) - centre, dy = float(y) - centre;
        if (dx * dx + dy * dy < 38 * 38)
            p = Mix(p, Rgb(BODY_DARK, p.a), std::max(0.0f, (float(y) - 50) / 90));
    });
    // A light spot up and left, as of light from the surface.
    c.Ellipse(30, 22, 12, 7, -0.5f, Rgb(0xFFF4C0, 0.6f), 0.8f);
    // Cheeks.
    c.Stamp(22, 56, 6, Rgb(0xF08060, 0.5f), 0.8f);
    c.Stamp(74, 56, 6, Rgb(0xF08060, 0.5f), 0.8f);
}

void PaintOpenEye(Canvas& c, float x)
{
    c.Stamp(x, EYE_Y, EYE_RADIUS, Rgb(EYE_WHITE), 0.15f);
    c.Stamp(x + 2, EYE_Y + 1, 5, Rgb(PUPIL), 0.15f);
    c.Stamp(x + 4, EYE_Y - 2, 1.6f, Rgb(EYE_WHITE), 0.2f);
}

// A closed eye: a dark smile-shaped line.
void PaintClosedEye(Canvas& c, float x, float y)
{
    for (int i = 0; i <= 20; ++i) {
        float t = float(i) / 20 * PI;
        c.Stamp(x - std::cos(t) * 8, y + std::sin(t) * 3, 1.6f, Rgb(PUPIL), 0.4f);
    }
}

Canvas Face(bool wink)
{
    Canvas c(FACE_SIZE, FACE_SIZE);
    PaintBody(c);
    PaintOpenEye(c, LEFT_EYE_X);
    if (wink)
        PaintClosedEye(c, RIGHT_EYE_X, EYE_Y);
    else
        PaintOpenEye(c, RIGHT_EYE_X);
    return c;
}

// The blink: both eyes shut, on the body's colour so that it covers the open ones.
Canvas ClosedEyes()
{
    Canvas c(48, 24);
    c.Stamp(10, 12, EYE_RADIUS + 1, Rgb(BODY), 0.1f);
    c.Stamp(38, 12, EYE_RADIUS + 1, Rgb(BODY), 0.1f);
    PaintClosedEye(c, 10, 12);
    PaintClosedEye(c, 38, 12);
    return c;
}

// A mouth opened by the share (0 closed, 1 wide).
Canvas Mouth(float open)
{
    Canvas c(24, 16);
    c.Ellipse(12, 8, 9, 1.5f + 5.5f * open, 0, Rgb(MOUTH), 0.25f);
    if (open > 0.3f)
        c.Ellipse(12, 10 + 2 * open, 5, 2 * open, 0, Rgb(0xE06070), 0.3f);
    return c;
}

// The soft round glow the face sits on.
Canvas Glow()
{
    Canvas c(120, 120);
    c.Stamp(60, 60, 58, Rgb(0x9FE0F8, 0.55f), 0.6f);
    c.Stamp(60, 60, 44, Rgb(0xD8F4FF, 0.45f), 0.7f);
    return c;
}

// A button: a green rounded box with a white chevron pointing right (go on),
// a tick (yes) or a cross (no), so that it speaks every language.
enum class Mark { NEXT, YES, NO };

Canvas MarkedButton(Mark mark)
{
    Canvas c = mark == Mark::NO ? Box(64, 28, 8, 0xC05050, 0x803030) : Box(64, 28, 8, 0x48B070, 0x206838);
    auto line = [&](float x0, float y0, float x1, float y1) {
        for (int i = 0; i <= 24; ++i) {
            float t = float(i) / 24;
            c.Stamp(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 2.2f, Rgb(0xFFFFFF), 0.4f);
        }
    };
    switch (mark) {
    case Mark::NEXT:
        line(26, 7, 36, 14);
        line(36, 14, 26, 21);
        break;
    case Mark::YES:
        line(24, 14, 30, 20);
        line(30, 20, 41, 8);
        break;
    case Mark::NO:
        line(25, 8, 39, 20);
        line(39, 8, 25, 20);
        break;
    }
    return c;
}

// An arrow pointing right, its tip at the middle of the right edge, as long
// as it is high: the field's arrows lie behind their point along their angle.
Canvas Arrow()
{
    constexpr int SIZE = 36;
    Canvas c(SIZE, SIZE);
    c.Each([](int x, int y, Colour& p) {
        float fx = float(x) + 0.5f, fy = float(y) + 0.5f - SIZE / 2.0f;
        bool tip = fx >= 18 && std::abs(fy) < (float(SIZE) - fx) * 0.9f;
        bool shaft = fx < 18 && std::abs(fy) < 5;
        if (tip || shaft)
            p = Rgb(0xF8D848);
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
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<Picture> pictures = {
        {"level_pers_usual", [] { return Face(false); }},
        {"level_pers_wink", [] { return Face(true); }},
        {"level_pers_eyes", ClosedEyes},
        {"level_pers_mouth0", [] { return Mouth(0.0f); }},
        {"level_pers_mouth1", [] { return Mouth(0.5f); }},
        {"level_pers_mouth2", [] { return Mouth(1.0f); }},
        {"level_pers_back", Glow},
        // A speech panel of one column and six rows, stretched to the text.
        {"level_pers_panel", [] { return Box(340, 96, 16, 0x2A6690, 0x14344E, 0.94f, 0xBFE8FF); }},
        {"level_pers_next", [] { return MarkedButton(Mark::NEXT); }},
        {"level_pers_yes", [] { return MarkedButton(Mark::YES); }},
        {"level_pers_no", [] { return MarkedButton(Mark::NO); }},
        {"ispy_hint_window", [] { return Box(220, 60, 12, 0x2A6690, 0x14344E, 0.94f, 0xF8D848); }},
        {"ispy_hint_arrow", Arrow},
    };
    return WritePictures(folder, pictures) ? 0 : 1;
}
