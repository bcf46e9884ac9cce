// Paints the tank choice screen's cassette and the pictures of its movie for
// the game data tree the tests start the program on in game mode:
//   cz_cassette_art <game folder>
// into <game folder>/textures/cassette (the cassette's face as its skin and as
// its flat picture, its top view with the reels) and <game folder>/movies/cassette (the movie's reef, a fish,
// a bubble, a plant).
#include "PanelShapes.h"
#include "tank-art/CanvasPng.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace TankArt;

constexpr float PI = 3.14159265f;
// The top view: the reels' middles stand where the cassette draws them.
constexpr int TOP_WIDTH = 352;
constexpr int TOP_HEIGHT = 178;
constexpr int REEL_SIZE = 166;
constexpr float WINDOW_RADIUS = 70;
// The movie's picture fills the space between the letterbox bars.
constexpr int MOVIE_WIDTH = 800;
constexpr int MOVIE_HEIGHT = 444;

// A rectangle with rounded corners of one colour, with a rim of another.
Canvas RoundedBox(int width, int height, int corner, unsigned colour, unsigned rim)
{
    constexpr float RIM_WIDTH = 3;
    return RoundedRectangle(width, height, corner,
                            [=](int, int, float edge, Colour& p) { p = Rgb(edge < RIM_WIDTH ? rim : colour); });
}

// The cassette's face, dark with two reel windows above a blue label strip
// with a red line; the lid of the model carries it as its skin and the flat
// picture on the floor shows it at rest, where the label's text is written
// over the strip.
Canvas Face(int width, int height, int rim)
{
    Canvas c = RoundedBox(width, height, rim, 0x2A2A32, 0x5A5A66);
    float stripTop = float(height) * 0.55f, stripBottom = float(height) * 0.9f;
    c.Each([=](int x, int y, Colour& p) {
        if (float(x) >= float(width) * 0.08f && float(x) < float(width) * 0.92f && float(y) >= stripTop &&
            float(y) < stripBottom)
            p = Rgb(float(y) < stripTop + float(height) * 0.06f ? 0xD04830 : 0x3C78A0);
    });
    float reelY = float(height) * 0.3f, radius = float(height) * 0.15f;
    for (float reelX : {float(width) * 0.32f, float(width) * 0.68f}) {
        c.Stamp(reelX, reelY, radius, Rgb(0xD8D8D8), 0.1f);
        c.Stamp(reelX, reelY, radius * 0.4f, Rgb(0x2A2A32), 0.1f);
    }
    return c;
}

// The cassette seen from above in the player: its shell with two round
// windows where the reels turn.
Canvas Top()
{
    Canvas c = RoundedBox(TOP_WIDTH, TOP_HEIGHT, 14, 0x303038, 0x70707A);
    c.Each([](int x, int y, Colour& p) {
        if (x >= 150 && x < 202 && y >= 60 && y < 118)
            p = Rgb(0x5A3A28);
        // The windows are open: the reels drawn under the shell show through.
        for (float cx : {91.0f, 261.0f}) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - 89;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r < WINDOW_RADIUS)
                p = Rgb(0, 0);
            else if (r < WINDOW_RADIUS + 3)
                p = Rgb(0x8A8A96);
        }
    });
    return c;
}

// A reel: a hub with six spokes in a ring, the tape wound round it.
Canvas Reel()
{
    Canvas c(REEL_SIZE, REEL_SIZE);
    float middle = float(REEL_SIZE) / 2;
    c.Stamp(middle, middle, 68, Rgb(0x4A2E20), 0.05f);
    c.Stamp(middle, middle, 26, Rgb(0xE8E8EC), 0.05f);
    c.Stamp(middle, middle, 10, Rgb(0x202024), 0.1f);
    for (int spoke = 0; spoke < 6; ++spoke) {
        float angle = float(spoke) * PI / 3;
        for (float r = 11; r < 25; r += 0.5f)
            c.Stamp(middle + r * std::cos(angle), middle + r * std::sin(angle), 2.5f, Rgb(0x202024), 0.3f);
    }
    return c;
}

// The movie's scene: deep water over sand, with light falling from above.
Canvas Reef()
{
    Canvas c(MOVIE_WIDTH, MOVIE_HEIGHT);
    c.Each([](int x, int y, Colour& p) {
        float depth = float(y) / float(MOVIE_HEIGHT);
        p = Mix(Rgb(0x3FA8D0), Rgb(0x0C3050), depth);
        float ray = 0.5f + 0.5f * std::sin(float(x) * 0.02f + float(y) * 0.01f);
        p = Mix(p, Rgb(0x9FE0F0), 0.12f * ray * (1 - depth));
        float sand = float(MOVIE_HEIGHT) - 70 + 12 * std::sin(float(x) * 0.015f);
        if (float(y) > sand)
            p = Mix(Rgb(0xC8A870), Rgb(0x8A6A40), (float(y) - sand) / 80);
    });
    return c;
}

// A striped fish facing right.
Canvas Fish()
{
    Canvas c(120, 64);
    c.Ellipse(52, 32, 40, 20, 0, Rgb(0xF08A20), 0.1f);
    for (float x : {40.0f, 60.0f})
        for (int y = 14; y < 50; ++y)
            for (int dx = 0; dx < 5; ++dx)
                if (c.At(int(x) + dx, y).a > 0.5f)
                    c.At(int(x) + dx, y) = Rgb(0xFFFFFF);
    for (int y = 8; y < 56; ++y)
        for (int x = 0; x < 16; ++x)
            if (std::abs(y - 32) < 24 - x)
                c.Blend(x, y, Rgb(0xE07010));
    c.Stamp(80, 28, 4, Rgb(0x101010), 0.1f);
    return c;
}

Canvas Bubble()
{
    Canvas c(24, 24);
    c.Stamp(12, 12, 11, Rgb(0xCFF4FF, 0.45f), 0.2f);
    c.Stamp(8, 8, 3, Rgb(0xFFFFFF, 0.9f), 0.4f);
    return c;
}

// A plant standing on the sand, its fronds leaning a little.
Canvas Plant()
{
    Canvas c(90, 220);
    for (int frond = 0; frond < 5; ++frond) {
        float base = 25 + float(frond) * 10;
        for (int y = 0; y < 210; ++y) {
            float along = float(y) / 210;
            float x = base + 14 * std::sin(along * 3 + float(frond)) * along;
            c.Stamp(x, 219 - float(y), 3.5f * (1 - along) + 1, Rgb(0x3AA050), 0.4f);
        }
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path game = argv[1];
    std::filesystem::path cassette = game / "textures" / "cassette";
    std::filesystem::path movie = game / "movies" / "cassette";
    std::filesystem::create_directories(cassette);
    std::filesystem::create_directories(movie);
    std::vector<Picture> cassettePictures = {
        {"cassette_skin", [] { return Face(128, 64, 0); }},
        {"cassette_flat", [] { return Face(110, 70, 6); }},
        {"cassette_top", Top},
        {"cassette_reel", Reel},
    };
    std::vector<Picture> moviePictures = {
        {"reef", Reef},
        {"fish", Fish},
        {"bubble", Bubble},
        {"plant", Plant},
    };
    return WritePictures(cassette, cassettePictures) && WritePictures(movie, moviePictures) ? 0 : 1;
}
