// Paints the pictures of the game's menu for the game data tree the tests
// start the program on, as PNG files into one folder:
//   cz_game_art <folder>
// The background, the title's letter bubbles and plant, the rising bubble, the
// rippling weed bank and the looping caustic frames.
#include "tank-art/CanvasPng.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TankArt;

constexpr int LIGHT_FRAMES = 4;
constexpr int LIGHT_SIZE = 64;
// The title's letters on a 5 x 7 grid, top row first.
constexpr int GLYPH_COLUMNS = 5;
constexpr int GLYPH_ROWS = 7;
struct Glyph {
    char letter;
    const char* rows[GLYPH_ROWS];
};
const Glyph GLYPHS[] = {
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
};

// Deep water, lighter towards the surface, with soft shafts of light.
Canvas Background()
{
    Canvas c(800, 600, Rgb(0x000000));
    c.Each([](int x, int y, Colour& p) {
        float depth = float(y) / 600.f;
        Colour water = Mix(Rgb(0x1C6E8C), Rgb(0x06203A), depth);
        float shaft = 0.5f + 0.5f * std::sin(float(x) * 0.02f + float(y) * 0.008f);
        float haze = Fbm(float(x) / 90.f, float(y) / 90.f, 7) * 0.15f;
        p = Scaled(water, 0.85f + 0.2f * shaft * (1 - depth) + haze);
        p.a = 1;
    });
    return c;
}

// The letter bubble's back: a translucent ball with a brighter rim.
Canvas BubbleBack()
{
    Canvas c(64, 64);
    c.Each([](int x, int y, Colour& p) {
        float dx = (float(x) + 0.5f - 32) / 30, dy = (float(y) + 0.5f - 32) / 30;
        float d = std::sqrt(dx * dx + dy * dy);
        if (d >= 1)
            return;
        float rim = SmoothStep(0.6f, 0.98f, d);
        p = Mix(Rgb(0x3A9FD0, 0.35f), Rgb(0xBFEFFF, 0.85f), rim);
        p.a *= SmoothStep(1.0f, 0.94f, d);
    });
    return c;
}

// Its front: a soft highlight up and to the left.
Canvas BubbleShine()
{
    Canvas c(64, 64);
    c.Ellipse(22, 20, 11, 7, -0.6f, Rgb(0xFFFFFF, 0.8f), 0.8f);
    c.Stamp(44, 46, 3, Rgb(0xFFFFFF, 0.5f), 0.7f);
    return c;
}

// A letter of warm gold with a dark edge, from its grid.
Canvas Letter(const Glyph& glyph)
{
    Canvas c(32, 40);
    constexpr float CELL = 5.2f;
    const float left = (32 - CELL * GLYPH_COLUMNS) / 2, top = (40 - CELL * GLYPH_ROWS) / 2;
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < GLYPH_ROWS; ++row)
            for (int column = 0; column < GLYPH_COLUMNS; ++column) {
                if (glyph.rows[row][column] != '#')
                    continue;
                float cx = left + CELL * (float(column) + 0.5f), cy = top + CELL * (float(row) + 0.5f);
                if (pass == 0)
                    c.Stamp(cx, cy, CELL * 0.95f, Rgb(0x40200A, 0.9f), 0.3f);
                else
                    c.Stamp(cx, cy, CELL * 0.7f, Mix(Rgb(0xFFE060), Rgb(0xF09020), float(row) / GLYPH_ROWS), 0.25f);
            }
    return c;
}

// Fronds of a water plant, rooted at the bottom.
Canvas Plant()
{
    Canvas c(64, 160);
    for (int frond = 0; frond < 5; ++frond) {
        float lean = (float(frond) - 2) * 6;
        for (int k = 0; k < 140; ++k) {
            float t = float(k) / 140;
            float x = 32 + lean * t * 2 + std::sin(t * 5 + float(frond)) * 4;
            float y = 158 - t * (120 + float(frond % 3) * 12);
            c.Stamp(x, y, 3.5f * (1 - 0.6f * t), Mix(Rgb(0x1E6A2A), Rgb(0x6CC050), t), 0.6f);
        }
    }
    return c;
}

// A small rising bubble.
Canvas SmallBubble()
{
    Canvas c(16, 16);
    c.Stamp(8, 8, 7, Rgb(0x9FE6FF, 0.5f), 0.4f);
    c.Stamp(5.5f, 5.5f, 2, Rgb(0xFFFFFF, 0.9f), 0.6f);
    return c;
}

// A bank of weed along the bottom, to ripple.
Canvas Weed()
{
    Canvas c(256, 128);
    for (int blade = 0; blade < 40; ++blade) {
        float root = float(blade) * 6.4f + Hash(blade, 1, 3) * 4;
        float height = 50 + Hash(blade, 2, 3) * 70;
        for (int k = 0; k < 80; ++k) {
            float t = float(k) / 80;
            float x = root + std::sin(t * 3 + float(blade)) * 6 * t;
            c.Stamp(x, 127 - t * height, 2.5f * (1 - 0.5f * t), Mix(Rgb(0x2E5A1C), Rgb(0x8AB84A), t), 0.5f);
        }
    }
    return c;
}

// Caustic light: bright tiling veins over black, moving from frame to frame.
Canvas Light(int frame)
{
    Canvas c(LIGHT_SIZE, LIGHT_SIZE, Rgb(0x000000));
    constexpr int PERIOD = 4;
    c.Each([frame](int x, int y, Colour& p) {
        float shift = float(frame) / LIGHT_FRAMES * PERIOD;
        float n = Noise(float(x) / LIGHT_SIZE * PERIOD + shift, float(y) / LIGHT_SIZE * PERIOD, 11, PERIOD);
        float vein = 1 - std::abs(n - 0.5f) * 2;
        float light = std::pow(vein, 6.f);
        p = Scaled(Rgb(0xBFEFFF), light * 0.8f);
        p.a = 1;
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
    std::vector<Picture> pictures = {{"menu_background", Background}, {"logo_bubble", BubbleBack},
                                     {"logo_shine", BubbleShine},     {"logo_plant", Plant},
                                     {"menu_bubble", SmallBubble},    {"menu_weed", Weed}};
    for (const Glyph& glyph : GLYPHS)
        pictures.push_back({std::string("letter_") + glyph.letter, [&glyph] { return Letter(glyph); }});
    for (int frame = 0; frame < LIGHT_FRAMES; ++frame)
        pictures.push_back({"menu_light" + std::to_string(frame), [frame] { return Light(frame); }});
    return WritePictures(folder, pictures) ? 0 : 1;
}
