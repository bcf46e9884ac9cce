#pragma once
#include "LevelPanelData.h"
#include "game/hiddenobject/field/ModeDouble.h"

#include "game/gui/BoxFont.h"
#include "game/hiddenobject/clock/LevelPanelControls.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/BoxesFont.h"

#include <cstdint>
#include <string>

// The level's panels drawn offscreen in a timed submersion level. Fonts: "box"
// (an "A" 10 wide, 16 high, a blank 6), the titles' "name_of_level" the same,
// the clock's "timer" digits and colon white boxes 8 wide and 16 high.
// Pictures: the watch red 40x40 (its shadow and glare transparent), every
// mode's large icon blue 20x20 and small icon green 10x10.
class LevelPanelTest : public GameWidgetTest {
protected:
    static constexpr std::uint32_t GREEN = 0x00FF00u;

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterLevelPanelControls();
        AddBoxFont();
        AddTimerFont();
        if (!device.HasFont("name_of_level"))
            device.AddFontAlias("name_of_level", "box");
        LoadModeTitles();
        LoadClockThresholds();
        AddPicture("ispy_watch", 40, 40, 0xFFFF0000u);
        AddPicture("ispy_watch_shadow", 40, 40, 0x00000000u);
        AddPicture("ispy_watch_blik", 40, 40, 0x00000000u);
        for (const char* icon : {"icon_deep_diving", "icon_collector", "icon_diver", "icon_gold"}) {
            AddPicture(icon, 20, 20, 0xFF0000FFu);
            AddPicture(std::string(icon) + "_small", 10, 10, 0xFF00FF00u);
        }
        PermanentStorage::SetLocalBool("IsRelaxedMode", false);
    }

    ModeDouble mode;

private:
    // The digits and ":", each a white box.
    static void AddTimerFont() { AddBoxesFont("timer", "0123456789:", 6); }
};
