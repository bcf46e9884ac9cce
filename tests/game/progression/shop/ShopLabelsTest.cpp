#include "ShopFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

// The tab set on the panel: three bands of 118 x 35 stacked at (92, 0), the
// first tab on top.
const int TABS_X = 92;
const int TAB_WIDTH = 118;
const int TAB_HEIGHT = 35;
const int TAB_COUNT = 3;
// The buttons: My tanks at the panel's origin, Dive at (719, 14).
const Rect MY_TANKS(0, 0, 90, 40);
const Rect DIVE(719, 14, 70, 70);
// A painted label is this many pixels of white at least; the chosen tab
// shines this much brighter than the others.
const int LEAST_LABEL_PIXELS = 40;
const double CHOSEN_BRIGHTER = 1.2;
// Long enough for a tab picture's change to end.
const float CHANGE_DONE = 1.0f;

bool IsLabelWhite(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) >= 0xD8 && ((rgb >> 8) & 0xFF) >= 0xD8 && (rgb & 0xFF) >= 0xD8;
}

Rect TabBand(int tab) { return Rect(TABS_X, (TAB_COUNT - 1 - tab) * TAB_HEIGHT, TAB_WIDTH, TAB_HEIGHT); }

class ShopLabelsTest : public ShopTest {
protected:
    Frame DrawPanel()
    {
        return DrawFrame([&] { panel->Draw(); });
    }

    static int LabelPixels(const Frame& frame, const Rect& r)
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += IsLabelWhite(frame.Scene(x, y)) ? 1 : 0;
        return n;
    }

    // The mean of the channels over the rectangle, 0 to 255.
    static double Brightness(const Frame& frame, const Rect& r)
    {
        double sum = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                std::uint32_t p = frame.Scene(x, y);
                sum += double(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            }
        return sum / double(r.width * r.height);
    }
};

} // namespace

// Whichever tab is chosen, every tab carries its name and the chosen one
// shines brighter than the other two; the buttons to the tanks and into a
// level carry theirs.
TEST_F(ShopLabelsTest, TheTabsAndButtonsCarryTheirNamesAndTheChosenTabShines)
{
    BuildPanel();
    for (int chosen = 0; chosen < TAB_COUNT; ++chosen) {
        SCOPED_TRACE("chosen tab " + std::to_string(chosen));
        SetTab(chosen);
        Panel().Update(CHANGE_DONE);
        Frame frame = DrawPanel();
        for (int tab = 0; tab < TAB_COUNT; ++tab) {
            EXPECT_GE(LabelPixels(frame, TabBand(tab)), LEAST_LABEL_PIXELS) << "tab " << tab;
            if (tab != chosen) {
                EXPECT_GT(Brightness(frame, TabBand(chosen)), Brightness(frame, TabBand(tab)) * CHOSEN_BRIGHTER)
                    << "tab " << tab;
            }
        }
        EXPECT_GE(LabelPixels(frame, MY_TANKS), LEAST_LABEL_PIXELS);
        EXPECT_GE(LabelPixels(frame, DIVE), LEAST_LABEL_PIXELS);
    }
}

} // namespace CZ_TEST_FILE
