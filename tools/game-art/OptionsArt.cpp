// Paints the options dialog's pictures for the game data tree the tests start
// the program on in game mode, as PNG files into one folder:
//   cz_options_art <folder>
// The dialog's panel, the volume sliders (track, filling, knob) and the check
// boxes, each in a calm and a lit state for the pointer over it.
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

// The slider's track and filling share one size; the knob is centred on it.
constexpr int TRACK_WIDTH = 200;
constexpr int TRACK_HEIGHT = 16;
constexpr int KNOB_SIZE = 24;
constexpr int BOX_SIZE = 26;

// A round knob with a soft highlight up left.
Canvas Knob(unsigned colour, unsigned shine)
{
    Canvas c(KNOB_SIZE, KNOB_SIZE);
    float middle = float(KNOB_SIZE) / 2;
    c.Stamp(middle, middle, middle - 0.5f, Rgb(colour), 0.1f);
    c.Stamp(middle - 3, middle - 3, middle / 2.5f, Rgb(shine, 0.7f), 0.6f);
    return c;
}

// A check box; a checked one carries a tick drawn as two thick strokes.
Canvas CheckBox(bool checked, unsigned top, unsigned bottom)
{
    Canvas c = Box(BOX_SIZE, BOX_SIZE, 5, top, bottom, 1, 0xE8F4FF);
    if (!checked)
        return c;
    auto stroke = [&c](float x0, float y0, float x1, float y1) {
        for (int i = 0; i <= 40; ++i) {
            float t = float(i) / 40;
            c.Stamp(Lerp(x0, x1, t), Lerp(y0, y1, t), 2.2f, Rgb(0xFFE070), 0.3f);
        }
    };
    stroke(6, 13, 11, 19);
    stroke(11, 19, 20, 7);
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
        {"options_panel", [] { return Box(440, 420, 20, 0x1E4E70, 0x0E2840); }},
        {"slider_back", [] { return Box(TRACK_WIDTH, TRACK_HEIGHT, 7, 0x081420, 0x14304A, 1, 0x6A8AA8); }},
        {"slider_back_on", [] { return Box(TRACK_WIDTH, TRACK_HEIGHT, 7, 0x0C2030, 0x1C4060, 1, 0xA8C8E8); }},
        {"slider_front", [] { return Box(TRACK_WIDTH, TRACK_HEIGHT, 7, 0x60C0E0, 0x2E7FB0, 1, 0x9FD8F0); }},
        {"slider_front_on", [] { return Box(TRACK_WIDTH, TRACK_HEIGHT, 7, 0x80D8F8, 0x48A8E0, 1, 0xC8F0FF); }},
        {"slider_knob", [] { return Knob(0xE0C060, 0xFFF4C0); }},
        {"slider_knob_on", [] { return Knob(0xF8DC78, 0xFFFFFF); }},
        {"check_off", [] { return CheckBox(false, 0x0A1A28, 0x14304A); }},
        {"check_off_on", [] { return CheckBox(false, 0x143048, 0x204868); }},
        {"check_yes", [] { return CheckBox(true, 0x0A1A28, 0x14304A); }},
        {"check_yes_on", [] { return CheckBox(true, 0x143048, 0x204868); }},
    };
    return WritePictures(folder, pictures) ? 0 : 1;
}
