#include "ControlDrawingFixture.h"

#include "platform/d3d8/DrawStatistics.h"
#include "platform/d3d8/StillStarts.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

// A red box under a fade that covers the whole screen.
std::string UnderAFade(const std::string& fade)
{
    return "<FixedChildrenListControl><children>" + fade + Box(100, 100, 100, 100, "#FF0000") +
           "</children></FixedChildrenListControl>";
}

const char* const BRIGHTENING = "<BrighteningControl/>";
const char* const DARKENING = "<DarkeningControl><message receiver=\"Nobody\" value=\"dark\"/></DarkeningControl>";

constexpr double BOX_SCREENS = 100.0 * 100.0 / (800.0 * 600.0);
// The scene's pixel centres lie half a unit in from the screen's edges: the
// full-screen cover loses up to a column and a row of its share.
constexpr double EDGE_SHARE = (800.0 + 600.0) / (800.0 * 600.0);

class FadeDrawingTest : public ControlDrawingTest {};

} // namespace

// A fade's cover darkens the picture while it is partly there; a clear one
// (a brightening that has ended, a darkening not yet begun) is not drawn at
// all, and the picture is the same as without it.
TEST_F(FadeDrawingTest, AClearCoverIsNotDrawn)
{
    struct Case {
        const char* fade;
        float seconds;
        int red;
        bool coverDrawn;
    } cases[] = {
        {BRIGHTENING, 0.0f, 0, true},  {BRIGHTENING, 0.25f, 128, true}, {BRIGHTENING, 1.0f, 255, false},
        {DARKENING, 0.0f, 255, false}, {DARKENING, 0.25f, 128, true},
    };
    // Each frame here begins as the one before: a start the device kept would
    // be copied in whole instead of drawn, and the count would not show the cover.
    d3d8::KeepStillStarts(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fade) + " after " + std::to_string(c.seconds) + " s");
        ObjectSmartPointer<Control> control = Build(UnderAFade(c.fade));
        if (c.seconds > 0)
            control->Update(c.seconds);
        d3d8::TakeDrawStatistics();
        Frame frame = Draw(control);
        d3d8::DrawStatistics drawn = d3d8::TakeDrawStatistics();
        EXPECT_NEAR(int(frame.Scene(150, 150) >> 16), c.red, 2);
        EXPECT_NEAR(drawn.coveredScreens, BOX_SCREENS + (c.coverDrawn ? 1.0 : 0.0), EDGE_SHARE);
    }
    d3d8::KeepStillStarts(true);
}

} // namespace CZ_TEST_FILE
