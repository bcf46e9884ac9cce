/*
 * Draws an invisible control built from markup and reads the frame back, to check that its areas
 * show as white boxes only when the drawRect attribute asks for it.
 */
#include "../GuiFixture.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/media/DeviceFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t WHITE = 0xFFFFFFu;
const std::uint32_t BLACK = 0x000000u;

// Adds nothing to the device fixture; it only gives these tests a suite name of their own.
class RoutingDrawingTest : public DeviceTest {};

TEST_F(RoutingDrawingTest, InvisibleAreasShowOnlyWhenAsked)
{
    // The rectangles are relative to the position, so the second one starts at (160, 140).
    const std::string areas = R"(<position x="100" y="100"/><rect x="10" y="0" width="30" height="20"/>
        <rect x="60" y="40" width="5" height="5"/>)";
    ObjectSmartPointer<Control> shown =
        CreateControl(ObjectWeakPointer<Control>(),
                      ParseElement("<InvisibleControl drawRect=\"true\">" + areas + "</InvisibleControl>"));
    StartFrame();
    shown->Draw();
    Frame frame = FinishFrame();
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    // The far edges are exclusive: the first area covers 110 to 139 across and 100 to 119 up, so
    // 140 and 120 are already black.
    const Probe probes[] = {{110, 100, WHITE}, {139, 119, WHITE}, {109, 110, BLACK}, {140, 110, BLACK},
                            {120, 120, BLACK}, {160, 140, WHITE}, {164, 144, WHITE}, {165, 144, BLACK}};
    for (const Probe& p : probes)
        EXPECT_EQ(frame.Scene(p.x, p.y), p.colour) << p.x << "," << p.y;

    // Only the exact word "true" shows the areas; a missing attribute, "false" and even "yes"
    // leave them hidden.
    for (const char* flag : {"", " drawRect=\"false\"", " drawRect=\"yes\""}) {
        ObjectSmartPointer<Control> hidden =
            CreateControl(ObjectWeakPointer<Control>(),
                          ParseElement(std::string("<InvisibleControl") + flag + ">" + areas + "</InvisibleControl>"));
        StartFrame();
        hidden->Draw();
        // This point lies inside the first area, so it would be white if the areas were drawn.
        EXPECT_EQ(FinishFrame().Scene(120, 110), BLACK) << flag;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
