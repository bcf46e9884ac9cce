#include "game/gui/factory/ControlFactory.h"
#include "game/progression/ProgressionControls.h"
#include "game/progression/shop/ShopControls.h"
#include "game/progression/tutorial/TutorialControls.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

// The screens' controls are answered by the screen link, asked before the
// game link of the field's and panels' controls.
TEST(ProgressionControlsTest, TheScreensControlsAreInTheScreenLink)
{
    RegisterProgressionControls();
    RegisterShopControls();
    RegisterTutorialControls();
    for (const char* name :
         {"CupRenderControl", "ShopControl", "TutorialControl", "TankIndicatorPercentControl", "LevelLoadingControl"}) {
        EXPECT_TRUE(GetControlTable(ControlFactoryLink::SCREEN).Has(name)) << name;
        EXPECT_FALSE(GetControlTable(ControlFactoryLink::GAME).Has(name)) << name;
    }
    for (const char* name : {"OptionsDispatcherControl", "PlayersDispatcherControl"})
        EXPECT_TRUE(GetControlTable(ControlFactoryLink::OWN).Has(name)) << name;
}

} // namespace CZ_TEST_FILE
