/*
 * Builds changer controls from XML, steers them by messages sent to their receiver names and reads
 * single pixels to check the result. A "change" message sets a target, Update moves the control
 * towards it, and Draw shows the value reached so far. The box inside stays the same, so a
 * different pixel comes from the changer.
 */
#include "game/app/messages/MessageServer.h"
#include "ControlDrawingFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t RED = 0xFF0000u;
const std::uint32_t BLACK = 0x000000u;

int Red(std::uint32_t rgb) { return int(rgb >> 16 & 0xFF); }

// A changer at (100, 100) around a red box at (10, 0), 10 x 10.
std::string Around(const std::string& head, const std::string& own)
{
    // The closing tag needs the bare element name, so the attributes after the first space are cut
    // off.
    std::string name = head.substr(0, head.find(' '));
    return "<" + head + "><position x=\"100\" y=\"100\"/>" + own + "<children>" + Box(10, 0, 10, 10, "#FF0000") +
           "</children></" + name + ">";
}

using ChangerDrawingTest = ControlDrawingTest;

TEST_F(ChangerDrawingTest, AFaderDrawsItsChildrenAtItsOpacity)
{
    ObjectSmartPointer<Control> fader =
        Build(Around("AlphaChangeControl start=\"1.0\"", "<messageReceiver name=\"fader\"/><speed value=\"2.5\"/>"));
    EXPECT_EQ(Draw(fader).Scene(115, 105), RED);
    MessageServer::SendMessage("fader", "change alpha to 0.0");
    struct Step {
        float time;
        int red;
    };
    // Each step runs 0.2 s at 2.5 a second, so the opacity falls by 0.5: first to 0.5 (255 * 0.5 =
    // 127), then to 0, where it stays.
    for (Step step : {Step{0.2f, 127}, Step{0.4f, 0}, Step{0.6f, 0}}) {
        fader->Update(0.1f);
        fader->Update(0.1f);
        EXPECT_NEAR(Red(Draw(fader).Scene(115, 105)), step.red, 2) << "at " << step.time;
    }
    // Beyond 1 is drawn as 1.
    MessageServer::SendMessage("fader", "jump alpha to 2.0");
    EXPECT_EQ(Draw(fader).Scene(115, 105), RED);

    // Nested changers multiply.
    ObjectSmartPointer<Control> nested =
        Build("<AlphaChangeControl start=\"1.0\"><messageReceiver name=\"outer\"/><speed value=\"0\"/><children>" +
              Around("AlphaChangeControl start=\"1.0\"", "<messageReceiver name=\"inner\"/><speed value=\"0\"/>") +
              "</children></AlphaChangeControl>");
    // With speed 0 the new opacity holds without an Update; 0.5 * 0.5 leaves a quarter of 255,
    // about 63.
    MessageServer::SendMessage("outer", "change alpha to 0.5");
    MessageServer::SendMessage("inner", "change alpha to 0.5");
    EXPECT_NEAR(Red(Draw(nested).Scene(115, 105)), 63, 2);
}

TEST_F(ChangerDrawingTest, AZoomerScalesItsChildrenAboutItsPlace)
{
    ObjectSmartPointer<Control> zoomer =
        Build(Around("ZoomChangeControl zoom=\"1.0\" speed=\"0.5\"",
                     "<messageReceiver name=\"zoomer\"/><namedZooms><zoom name=\"big\" value=\"2.0\"/></namedZooms>"));
    Frame normal = Draw(zoomer);
    EXPECT_EQ(normal.Scene(115, 105), RED);
    EXPECT_EQ(normal.Scene(125, 105), BLACK);
    MessageServer::SendMessage("zoomer", "change zoom to big");
    // From 1.0 to 2.0 at 0.5 a second takes 2 s, the sum of these updates.
    for (int i = 0; i < 4; ++i)
        zoomer->Update(0.5f);
    Frame big = Draw(zoomer);
    // Distances from (100, 100) have doubled: the box covers x 120..139 and y 100..119.
    EXPECT_EQ(big.Scene(115, 105), BLACK);
    EXPECT_EQ(big.Scene(125, 115), RED);
    EXPECT_EQ(big.Scene(138, 118), RED);
    EXPECT_EQ(big.Scene(142, 105), BLACK);
}

} // namespace

} // namespace CZ_TEST_FILE
