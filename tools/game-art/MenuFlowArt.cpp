// Paints the pictures of the game's screens between the menu and the shop for
// the game data tree the tests start the program on, as PNG files into one
// folder:
//   cz_menu_flow_art <folder> <strings workbook> <font file>
// The main menu's buttons, the players dialog (panel, list marks, buttons,
// name field), the shop tutorial (speech panel, faces, buttons, arrows), the
// tank choice screen (background, book icons, lock, tank view, cup, cassette),
// the game panel and the frames of the fish the shop sells.
#include "LabelText.h"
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

// A round face with two eyes: the tutorial's speakers.
Canvas Face(unsigned skin)
{
    Canvas c(60, 60);
    c.Stamp(30, 30, 28, Rgb(skin), 0.1f);
    c.Stamp(20, 24, 5, Rgb(0xFFFFFF), 0.1f);
    c.Stamp(40, 24, 5, Rgb(0xFFFFFF), 0.1f);
    c.Stamp(20, 24, 2.5f, Rgb(0x102030), 0.1f);
    c.Stamp(40, 24, 2.5f, Rgb(0x102030), 0.1f);
    return c;
}

// An arrow pointing right along its middle line.
Canvas Arrow(int width, int height, unsigned colour)
{
    Canvas c(width, height);
    float middle = float(height) / 2;
    c.Each([=](int x, int y, Colour& p) {
        float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
        float head = float(width) * 0.55f;
        bool shaft = fx < head && std::abs(fy - middle) < float(height) * 0.18f;
        bool tip = fx >= head && std::abs(fy - middle) < (float(width) - fx) / (float(width) - head) * middle;
        if (shaft || tip)
            p = Rgb(colour);
    });
    return c;
}

// A fish seen from the side, facing left, for the tank: body, tail, eye; the
// second frame bends the tail.
Canvas SwimmingFish(unsigned colour, int frame)
{
    Canvas c(48, 28);
    c.Ellipse(20, 14, 16, 9, 0, Rgb(colour), 0.15f);
    int bend = frame == 0 ? 0 : 3;
    for (int y = 2; y < 26; ++y)
        for (int x = 34; x < 46; ++x)
            if (std::abs(y - 14 - bend) < (x - 34) + 2)
                c.Blend(x, y, Scaled(Rgb(colour), 0.8f));
    c.Stamp(11, 11, 2.2f, Rgb(0x101010), 0.1f);
    return c;
}

// A closed book seen from the front: cover of the colour, pages at the edge.
Canvas BookIcon(unsigned colour, unsigned dark)
{
    Canvas c = Box(100, 130, 6, colour, dark, 1, 0xF0E0B0);
    for (int y = 8; y < 122; ++y)
        for (int x = 92; x < 98; ++x)
            c.Blend(x, y, Rgb(0xF4F0E0));
    c.Stamp(50, 50, 16, Rgb(0xF0D070, 0.8f), 0.2f);
    return c;
}

Canvas Lock()
{
    Canvas c(40, 48);
    c.Ellipse(20, 16, 12, 14, 0, Rgb(0xC8B060), 0.05f);
    c.Ellipse(20, 16, 7, 9, 0, Rgb(0, 0), 0.05f);
    c.Each([](int x, int y, Colour& p) {
        if (y >= 20 && x >= 4 && x < 36)
            p = Rgb(0xD8C070);
    });
    c.Stamp(20, 33, 4, Rgb(0x403010), 0.1f);
    return c;
}

// A cup: a bowl on a stem and foot.
Canvas Cup(unsigned colour)
{
    Canvas c(60, 70);
    c.Ellipse(30, 22, 22, 18, 0, Rgb(colour), 0.1f);
    c.Each([=](int x, int y, Colour& p) {
        if ((y >= 38 && y < 56 && std::abs(x - 30) < 4) || (y >= 56 && y < 66 && std::abs(x - 30) < 18))
            p = Rgb(colour);
    });
    c.Ellipse(22, 16, 6, 4, 0, Rgb(0xFFFFFF, 0.6f), 0.5f);
    return c;
}

Canvas Cassette()
{
    Canvas c = Box(110, 70, 6, 0x303038, 0x18181C);
    c.Stamp(35, 35, 12, Rgb(0xE0E0E0), 0.1f);
    c.Stamp(75, 35, 12, Rgb(0xE0E0E0), 0.1f);
    c.Stamp(35, 35, 4, Rgb(0x303038), 0.1f);
    c.Stamp(75, 35, 4, Rgb(0x303038), 0.1f);
    return c;
}

// A book's cover as its model maps it: the outside on the left half, the
// lighter inside on the right.
Canvas BookCover(unsigned outside, unsigned inside)
{
    Canvas c(64, 64);
    c.Each([=](int x, int, Colour& p) { p = Rgb(x < 32 ? outside : inside); });
    return c;
}

// A plate of a faint fill inside a rim of a full colour.
Canvas Outline(int width, int height, int corner, unsigned rim, unsigned fill, float fillAlpha)
{
    constexpr float RIM_WIDTH = 2;
    return RoundedRectangle(width, height, corner, [=](int, int, float edge, Colour& p) {
        p = edge < RIM_WIDTH ? Rgb(rim) : Rgb(fill, fillAlpha);
    });
}

Canvas Plain(int size, unsigned colour)
{
    Canvas c(size, size);
    c.Each([=](int, int, Colour& p) { p = Rgb(colour); });
    return c;
}

// The tutorial's button labels, from the game's strings.
constexpr int LABEL_HEIGHT = 16;

// A plate with its word on it: the tutorial's buttons are pictures only, so
// the picture carries what the button does.
Canvas LabelledBox(const Labels& labels, const char* id, int width, int height, int corner, unsigned top,
                   unsigned bottom)
{
    Canvas c = Box(width, height, corner, top, bottom);
    StampLabel(c, labels.font, LABEL_HEIGHT, labels.Text(id), width / 2.0f, height / 2.0f, Rgb(0xFFFFFF));
    return c;
}

// The tank choice screen's background: a warm room with a shelf.
Canvas ChooseBackground()
{
    Canvas c(800, 600);
    c.Each([](int, int y, Colour& p) {
        p = Mix(Rgb(0x5A3A22), Rgb(0x2A1A10), float(y) / 600.0f);
        if (y > 420 && y < 450)
            p = Rgb(0x8A5A30);
    });
    return c;
}

// The tank as the choice screen shows it: a whole screen of water, lighter
// towards the surface, over a sandy floor. A cup just won is presented over
// it as over the tank the player comes from, and an open book shows it small
// on its page: it is a view of the screen, not a picture placed on the page.
Canvas TankView()
{
    constexpr int WIDTH = 800, HEIGHT = 600, FLOOR = 540;
    Canvas c(WIDTH, HEIGHT);
    c.Each([](int, int y, Colour& p) {
        p = y < FLOOR ? Mix(Rgb(0x2A8C96), Rgb(0x1C6F78), float(y) / float(FLOOR)) : Rgb(0xC8B080);
    });
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <folder> <strings workbook> <font file>\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Labels labels{"cz_menu_flow_art", ReadWorkbookStrings(argv[2]), argv[3]};
    std::vector<Picture> pictures = {
        // The main menu's buttons.
        {"menu_button", [] { return Box(220, 46, 14, 0x2E7FB0, 0x164A70); }},
        {"menu_button_on", [] { return Box(220, 46, 14, 0x48A8E0, 0x2070A0); }},
        {"menu_button_down", [] { return Box(220, 46, 14, 0x164A70, 0x2E7FB0); }},
        // The players dialog.
        {"dialog_panel", [] { return Box(400, 330, 20, 0x1E4E70, 0x0E2840); }},
        {"dialog_button", [] { return Box(110, 36, 10, 0x3C9A5C, 0x1E5A30); }},
        {"dialog_button_on", [] { return Box(110, 36, 10, 0x5CC07C, 0x2E7A48); }},
        {"scroll_up", [] { return Disc(24, 0x5CC07C); }},
        {"scroll_down", [] { return Disc(24, 0x5CC07C); }},
        {"scroll_off", [] { return Disc(24, 0x607080); }},
        {"list_item", [] { return Box(300, 30, 8, 0xFFFFFF, 0xFFFFFF, 0.12f); }},
        {"list_active", [] { return Box(300, 30, 8, 0xF0C050, 0xC08A20, 0.8f); }},
        // The row under the pointer: the faint plate in a gold outline, never
        // to be taken for the chosen row's filled gold.
        {"list_hover", [] { return Outline(300, 30, 8, 0xF0C050, 0xFFFFFF, 0.12f); }},
        {"name_field", [] { return Box(300, 44, 10, 0x0A1A28, 0x102A40); }},
        // The shop tutorial.
        // The speech panel is wider than the dialogue's 300-pixel lines, which
        // stand 25 pixels off its middle, away from the speaker.
        {"tutorial_panel", [] { return Box(370, 90, 14, 0x245A80, 0x12304A); }},
        {"tutorial_back", [] { return Disc(80, 0x9FD0F0); }},
        {"tutorial_brask_face", [] { return Face(0xF0A050); }},
        {"tutorial_velni_face", [] { return Face(0x70C070); }},
        {"tutorial_mouth", [] { return Box(16, 6, 3, 0xA02020, 0x801010); }},
        {"tutorial_eyes", [] { return Box(30, 6, 3, 0x704020, 0x704020); }},
        {"tutorial_next", [&] { return LabelledBox(labels, "TutorialNext", 80, 30, 8, 0x3C9A5C, 0x1E5A30); }},
        {"tutorial_yes", [&] { return LabelledBox(labels, "TutorialYes", 80, 30, 8, 0x3C9A5C, 0x1E5A30); }},
        {"tutorial_no", [&] { return LabelledBox(labels, "TutorialNo", 80, 30, 8, 0xB04040, 0x702020); }},
        {"tutorial_skip", [&] { return LabelledBox(labels, "TutorialSkip", 90, 30, 8, 0xB08040, 0x705020); }},
        {"tutorial_arrow", [] { return Arrow(60, 30, 0xF0D040); }},
        {"tutorial_sand", [] { return Arrow(40, 20, 0xE0C080); }},
        // The tank choice screen.
        {"choose_background", ChooseBackground},
        {"book1_icon", [] { return BookIcon(0xB03030, 0x601818); }},
        {"book2_icon", [] { return BookIcon(0x3050B0, 0x182860); }},
        {"book3_icon", [] { return BookIcon(0x30A050, 0x185828); }},
        {"book_cover1", [] { return BookCover(0xB03030, 0xE8C8A0); }},
        {"book_cover2", [] { return BookCover(0x3050B0, 0xE8C8A0); }},
        {"book_cover3", [] { return BookCover(0x30A050, 0xE8C8A0); }},
        {"book_base", [] { return Plain(64, 0x402818); }},
        {"book_page", [] { return Plain(64, 0xF8F4E8); }},
        {"book_shade", [] { return Box(100, 130, 6, 0x000000, 0x000000, 0.55f); }},
        {"book_lock", Lock},
        {"lock_wave", [] { return Disc(10, 0x80E0FF); }},
        {"choose_tankview", TankView},
        {"cup_silver", [] { return Cup(0xD0D8E0); }},
        {"cup_gold", [] { return Cup(0xF0C030); }},
        {"cup_ghost", [] { return Cup(0x808080); }},
        {"cup_shadow", [] { return Box(60, 14, 6, 0x000000, 0x000000, 0.4f); }},
        {"choose_cassette", Cassette},
        // The books' tips: white words on a deep plate wide enough for the longest.
        {"help_panel", [] { return Box(320, 50, 10, 0x1E4E70, 0x0E2840); }},
        // The game panel at the bottom of the shop.
        {"game_panel", [] { return Box(800, 110, 0, 0x204A70, 0x10283E); }},
        {"bar_back", [] { return Box(200, 12, 5, 0x081420, 0x102840); }},
        {"bar_fill", [] { return Box(4, 8, 0, 0x60E080, 0x30A050); }},
        {"bar_end", [] { return Box(4, 8, 2, 0x60E080, 0x30A050); }},
        {"bar_line", [] { return Box(2, 12, 0, 0xFFFFFF, 0xFFFFFF, 0.6f); }},
        // A full bar's gleam lies inside the bar's frame, from where the bar
        // draws it (74, 3) to short of the frame's end, clear of the number
        // beside the bar.
        {"bar_full", [] { return Box(120, 8, 3, 0xA0FFB0, 0x60E080); }},
        // Past the first cup the bar counts on inside its own frame, which a
        // gold rim then rings (the bar draws it under its frame, 3 pixels out).
        {"bar_mega",
         [] {
             constexpr int RING = 3;
             return RoundedRectangle(206, 18, 8, [](int, int, float edge, Colour& p) {
                 if (edge < float(RING))
                     p = Rgb(0xF0D060);
             });
         }},
        {"indicator_back", [] { return Box(120, 16, 6, 0x081420, 0x081420); }},
        // The shop's fish in the tank, each in the colour of its card (the
        // shop's red, gold and violet fish icons).
        {"shop_fish_swim0", [] { return SwimmingFish(0xE04030, 0); }},
        {"shop_fish_swim1", [] { return SwimmingFish(0xE04030, 1); }},
        {"shop_fish_turn0", [] { return SwimmingFish(0xC03020, 1); }},
        {"shop_fish_gold_swim0", [] { return SwimmingFish(0xF0C020, 0); }},
        {"shop_fish_gold_swim1", [] { return SwimmingFish(0xF0C020, 1); }},
        {"shop_fish_gold_turn0", [] { return SwimmingFish(0xD0A010, 1); }},
        {"shop_fish_violet_swim0", [] { return SwimmingFish(0x9050E0, 0); }},
        {"shop_fish_violet_swim1", [] { return SwimmingFish(0x9050E0, 1); }},
        {"shop_fish_violet_turn0", [] { return SwimmingFish(0x7840C0, 1); }},
        {"shop_fish_shadow", [] { return Box(40, 8, 4, 0x000000, 0x000000, 0.3f); }},
        {"net", [] { return Box(30, 20, 6, 0xC0C0C0, 0x808080, 0.7f); }},
        {"net_up", [] { return Box(30, 20, 6, 0xC0C0C0, 0x808080, 0.7f); }},
        {"sa4ok", [] { return Box(30, 20, 6, 0xC0C0C0, 0x808080, 0.7f); }},
        {"sa4ok_up", [] { return Box(30, 20, 6, 0xC0C0C0, 0x808080, 0.7f); }},
        {"basket_back", [] { return Box(120, 70, 10, 0xA07040, 0x604020); }},
        {"basket_sell", [] { return Box(120, 16, 6, 0xE05040, 0xA03020); }},
        {"basket_cancel", [] { return Box(120, 16, 6, 0x4080E0, 0x2050A0); }},
        {"basket_lid0", [] { return Box(120, 20, 8, 0xB08050, 0x705030); }},
        {"basket_lid1", [] { return Box(120, 14, 6, 0xB08050, 0x705030); }},
        {"shop_balloon", [] { return Box(60, 60, 12, 0x245A80, 0x12304A); }},
        {"star", [] { return Disc(18, 0xF0D040); }},
        {"star_empty", [] { return Disc(18, 0x506070); }},
        {"info_line", [] { return Box(120, 2, 0, 0xF0E0A0, 0xF0E0A0); }},
        {"shop_dialog_back", [] { return Box(300, 180, 16, 0xFFF6D8, 0xE8D8A8); }},
    };
    return WritePictures(folder, pictures) ? 0 : 1;
}
