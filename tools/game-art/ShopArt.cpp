// Paints the pictures of the shop panel for the game data tree the tests
// start the program on, as PNG files into one folder:
//   cz_shop_art <folder> <strings workbook> <font file>
// The panel and its shadow, the tabs, arrows, slide bar and buttons, the
// item slots (with transparent rounded corners: the strip's hit shape), the
// "bought" mark, the item icons and the guide picture. The tabs and the two
// buttons carry their names, the workbook's texts in the font.
#include "LabelText.h"
#include "PanelShapes.h"
#include "tank-art/CanvasPng.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace TankArt;

constexpr int SLOT_WIDTH = 79;
constexpr int SLOT_HEIGHT = 70;
constexpr int SLOT_CORNER = 12;
constexpr int ICON_WIDTH = 48;
constexpr int ICON_HEIGHT = 40;

// A rectangle with rounded corners, a lighter top edge and a soft shade down.
Canvas RoundBox(int width, int height, int corner, unsigned top, unsigned bottom, float alpha = 1)
{
    constexpr float RIM_WIDTH = 2;
    return RoundedRectangle(width, height, corner, [=](int, int y, float edge, Colour& p) {
        p = Mix(Rgb(top, alpha), Rgb(bottom, alpha), float(y) / float(height));
        if (edge < RIM_WIDTH)
            p = Scaled(p, 1.25f);
    });
}

// A fish seen from the side: body, tail and eye.
Canvas FishIcon(unsigned colour)
{
    Canvas c(ICON_WIDTH, ICON_HEIGHT);
    c.Ellipse(27, 20, 17, 11, 0, Rgb(colour), 0.15f);
    for (int y = 8; y < 32; ++y)
        for (int x = 2; x < 12; ++x)
            if (std::abs(y - 20) < (12 - x) + 2)
                c.Blend(x, y, Scaled(Rgb(colour), 0.8f));
    c.Stamp(36, 17, 2.5f, Rgb(0x101010), 0.1f);
    return c;
}

// A decoration or device: a plain figure of the colour.
Canvas ThingIcon(unsigned colour)
{
    Canvas c(ICON_WIDTH, ICON_HEIGHT);
    c.Ellipse(24, 20, 20, 16, 0, Rgb(colour), 0.2f);
    c.Ellipse(20, 14, 7, 4, 0, Rgb(0xFFFFFF, 0.5f), 0.5f);
    return c;
}

// The medic: a white case with a red cross, unlike every other device's card.
Canvas MedicIcon()
{
    constexpr int CENTRE_X = 24, CENTRE_Y = 20, ARM = 10, HALF_THICKNESS = 3;
    Canvas c = ThingIcon(0xF4F4F0);
    for (int y = CENTRE_Y - ARM; y <= CENTRE_Y + ARM; ++y)
        for (int x = CENTRE_X - ARM; x <= CENTRE_X + ARM; ++x)
            if (std::abs(x - CENTRE_X) <= HALF_THICKNESS || std::abs(y - CENTRE_Y) <= HALF_THICKNESS)
                c.Blend(x, y, Rgb(0xD02828));
    return c;
}

// The feeder: a brown box with grains of food falling from it.
Canvas FeederIcon()
{
    Canvas c = ThingIcon(0xB07A3A);
    const int GRAINS[][2] = {{16, 30}, {22, 33}, {28, 29}, {33, 34}};
    for (const auto& grain : GRAINS)
        c.Stamp(float(grain[0]), float(grain[1]), 1.8f, Rgb(0x4A2A10), 0.3f);
    return c;
}

// The heater: a pale tube with a red column of mercury up its middle.
Canvas HeaterIcon()
{
    constexpr int CENTRE_X = 24, TOP = 8, BOTTOM = 30, HALF_WIDTH = 2;
    Canvas c = ThingIcon(0xE4E8EC);
    for (int y = TOP; y <= BOTTOM; ++y)
        for (int x = CENTRE_X - HALF_WIDTH; x <= CENTRE_X + HALF_WIDTH; ++x)
            c.Blend(x, y, Rgb(0xD83030));
    c.Stamp(float(CENTRE_X), float(BOTTOM), 4.5f, Rgb(0xD83030), 0.2f);
    return c;
}

// An air pump: a figure of its own colour with white bubbles rising from it;
// the two pumps differ by colour and by how many bubbles they blow.
Canvas PumpIcon(unsigned colour, int bubbles)
{
    Canvas c = ThingIcon(colour);
    for (int i = 0; i < bubbles; ++i)
        c.Stamp(14.0f + 7.0f * float(i), 28.0f - 5.0f * float(i % 2), 2.5f, Rgb(0xFFFFFF, 0.8f), 0.3f);
    return c;
}

// The tick of an item bought.
Canvas BoughtMark()
{
    Canvas c(24, 24);
    c.Stamp(12, 12, 11.5f, Rgb(0x1E9E3A), 0.1f);
    for (int i = 0; i < 14; ++i) {
        float t = float(i) / 13;
        c.Stamp(Lerp(6, 10, std::min(1.f, t * 2)), Lerp(12, 17, std::min(1.f, t * 2)), 1.5f, Rgb(0xFFFFFF), 0.2f);
        c.Stamp(Lerp(10, 18, t), Lerp(17, 7, t), 1.5f, Rgb(0xFFFFFF), 0.2f);
    }
    return c;
}

// The shop's guide: a small diver beside the description.
Canvas Guide()
{
    Canvas c(60, 90);
    c.Ellipse(30, 22, 13, 13, 0, Rgb(0xD0A070), 0.2f);
    c.Ellipse(30, 22, 9, 7, 0, Rgb(0x9FD8FF, 0.8f), 0.3f);
    c.Ellipse(30, 58, 16, 26, 0, Rgb(0xE08020), 0.2f);
    return c;
}

// The triangle of an arrow, pointing left or right.
Canvas Arrow(bool right, unsigned colour)
{
    Canvas c(28, 40);
    c.Each([=](int x, int y, Colour& p) {
        float along = right ? float(x) : float(27 - x);
        if (std::abs(float(y) - 19.5f) < (27.f - along) * 0.7f)
            p = Rgb(colour);
    });
    return c;
}

constexpr int TAB_COUNT = 3;
constexpr int TAB_WIDTH = 118;
constexpr int TAB_HEIGHT = 35;
constexpr int LABEL_HEIGHT = 16;
const char* const TAB_LABELS[TAB_COUNT] = {"ShopTabFish", "ShopTabBeauty", "ShopTabComfort"};

// The three tabs stacked, the first on top, each with its name: the chosen
// one bright with a light rim, the one under the pointer a little lighter,
// the others dimmed.
Canvas Tabs(const Labels& labels, int chosen, int hovered)
{
    Canvas c(TAB_WIDTH, TAB_HEIGHT * TAB_COUNT);
    const unsigned colours[TAB_COUNT] = {0x2A7FB8, 0xC48A3A, 0x4AA060};
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        float shade = tab == chosen ? 1.15f : tab == hovered ? 0.95f : 0.7f;
        for (int y = tab * TAB_HEIGHT + 2; y < tab * TAB_HEIGHT + TAB_HEIGHT - 2; ++y)
            for (int x = 2; x < TAB_WIDTH - 2; ++x) {
                bool rim = tab == chosen && (x < 4 || x >= TAB_WIDTH - 4 || y < tab * TAB_HEIGHT + 4 ||
                                             y >= tab * TAB_HEIGHT + TAB_HEIGHT - 4);
                c.Blend(x, y, rim ? Rgb(0xFFF4C0) : Scaled(Rgb(colours[tab]), shade));
            }
        StampLabel(c, labels.font, LABEL_HEIGHT, labels.Text(TAB_LABELS[tab]), TAB_WIDTH / 2.0f,
                   tab * TAB_HEIGHT + TAB_HEIGHT / 2.0f, tab == chosen ? Rgb(0xFFFFFF) : Rgb(0xE0E8F0));
    }
    return c;
}

Canvas LabelledBox(const Labels& labels, const char* id, int width, int height, int corner, unsigned top,
                   unsigned bottom)
{
    Canvas c = RoundBox(width, height, corner, top, bottom);
    StampLabel(c, labels.font, LABEL_HEIGHT, labels.Text(id), width / 2.0f, height / 2.0f, Rgb(0xFFFFFF));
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
    Labels labels{"cz_shop_art", ReadWorkbookStrings(argv[2]), argv[3]};
    if (labels.strings.empty())
        return 1;
    std::vector<Picture> pictures = {
        {"icon_background", [] { return RoundBox(SLOT_WIDTH, SLOT_HEIGHT, SLOT_CORNER, 0xE8D9B0, 0xB89C64); }},
        {"fish_icon_background", [] { return RoundBox(SLOT_WIDTH, SLOT_HEIGHT, SLOT_CORNER, 0x8CC8E8, 0x3A7CA8); }},
        {"bought", BoughtMark},
        {"shop_fish_red", [] { return FishIcon(0xE04030); }},
        {"shop_fish_gold", [] { return FishIcon(0xF0C020); }},
        {"shop_fish_violet", [] { return FishIcon(0x9050E0); }},
        {"shop_beauty_shell", [] { return ThingIcon(0xF0A0C0); }},
        {"shop_beauty_stone", [] { return ThingIcon(0x808890); }},
        {"shop_comfort_lamp", [] { return ThingIcon(0xFFF080); }},
        {"shop_comfort_filter", [] { return ThingIcon(0x40C0A0); }},
        {"shop_comfort_medic", MedicIcon},
        {"shop_comfort_feeder", FeederIcon},
        {"shop_comfort_thermo", HeaterIcon},
        {"shop_comfort_compressor1", [] { return PumpIcon(0x5878C8, 2); }},
        {"shop_comfort_compressor2", [] { return PumpIcon(0x3CA8B8, 4); }},
        {"shop_minus", [] { return Disc(18, 0xD03030); }},
        {"shop_plus", [] { return Disc(18, 0x30B040); }},
        {"shop_circle", [] { return Disc(90, 0x9FE0FF, 0.6f); }},
        {"shop_guide", Guide},
        {"on_tab_panel", [] { return RoundBox(800, 110, 20, 0x204A70, 0x10283E); }},
        {"screen_panel", [] { return RoundBox(430, 95, 14, 0x0C1C2C, 0x0C1C2C); }},
        {"screen_panel_shadow", [] { return RoundBox(430, 6, 3, 0x000000, 0x000000, 0.4f); }},
        {"shop_tabs", [&] { return Tabs(labels, 0, 0); }},
        {"shop_arrow_left", [] { return Arrow(false, 0xF0E0A0); }},
        {"shop_arrow_right", [] { return Arrow(true, 0xF0E0A0); }},
        {"shop_arrow_left_on", [] { return Arrow(false, 0xFFFFE0); }},
        {"shop_arrow_right_on", [] { return Arrow(true, 0xFFFFE0); }},
        {"shop_arrow_off", [] { return Arrow(true, 0x606060); }},
        {"shop_grip", [] { return RoundBox(24, 12, 5, 0xF0E0A0, 0xA09060); }},
        {"tr_line_side", [] { return RoundBox(6, 12, 3, 0xC0B080, 0x807050); }},
        {"tr_line_center", [] { return RoundBox(4, 12, 0, 0xC0B080, 0x807050); }},
        {"shop_tanks", [&] { return LabelledBox(labels, "ShopMyTanks", 90, 40, 8, 0x3090C0, 0x205070); }},
        {"shop_dive", [&] { return LabelledBox(labels, "ShopDive", 70, 70, 30, 0x40B0E0, 0x1A5A90); }},
    };
    // The tab set's picture for every chosen tab and tab under the pointer.
    for (int chosen = 0; chosen < TAB_COUNT; ++chosen)
        for (int hovered = 0; hovered < TAB_COUNT; ++hovered)
            pictures.push_back({"shop_tabs" + std::to_string(chosen) + std::to_string(hovered),
                                [&labels, chosen, hovered] { return Tabs(labels, chosen, hovered); }});
    return WritePictures(folder, pictures) ? 0 : 1;
}
