/*
 * Checks how containers change the drawing of their children, by building each from XML, drawing
 * it alone in a frame and comparing chosen pixels. Fixed containers need one frame; the moving
 * panel and the dialog are also driven by messages, and the dialog by Update, with a frame drawn
 * after each stage. Those two use templates from the shared TemplateLib, registered before use and
 * removed at the end of the test.
 */
#include "game/app/messages/MessageServer.h"
#include "game/gui/templates/TemplateLib.h"
#include "ControlDrawingFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t RED = 0xFF0000u;
const std::uint32_t GREEN = 0x00FF00u;
// Also what a point reads as where nothing was drawn.
const std::uint32_t BLACK = 0x000000u;

// A red rectangle at (x, y).
std::string RedBox(int x, int y, int width, int height) { return Box(x, y, width, height, "#FF0000"); }

// A container of the given head at (100, 100) with its own elements and children.
std::string At100(const std::string& head, const std::string& own, const std::string& children)
{
    // A head without attributes, such as "ZeroAlphaControl", has no space: find gives npos and
    // substr keeps it whole.
    std::string name = head.substr(0, head.find(' '));
    return "<" + head + "><position x=\"100\" y=\"100\"/>" + own + "<children>" + children + "</children></" + name +
           ">";
}

class ContainerDrawingTest : public ControlDrawingTest {
protected:
    static std::vector<std::uint32_t> Colours(const Frame& frame, const std::vector<Point>& points)
    {
        std::vector<std::uint32_t> colours;
        for (Point p : points)
            colours.push_back(frame.Scene(p.x, p.y));
        return colours;
    }
};

TEST_F(ContainerDrawingTest, ContainersPlaceClipAndHideTheirChildrensDrawing)
{
    // Points and colours pair up by index, with points on both sides of an edge. Zoom 2 turns the
    // box's x 110..119 into 120..139, so 138 is red and 142 black. The quarter turn sends an
    // offset (x, y) to (-y, x), so the box lands on x 90..99, y 110..119.
    struct Case {
        const char* what;
        std::string xml;
        std::vector<Point> points;
        std::vector<std::uint32_t> colours;
    } cases[] = {
        {"zoom 2 about the control's place",
         At100("ZoomControl zoom=\"2\"", "", RedBox(10, 0, 10, 10)),
         {{125, 105}, {138, 118}, {115, 105}, {142, 105}},
         {RED, RED, BLACK, BLACK}},
        {"x zoom only",
         At100("XYZoomControl xZoom=\"2\" yZoom=\"1\"", "", RedBox(10, 0, 10, 10)),
         {{125, 105}, {125, 112}},
         {RED, BLACK}},
        {"a frame cuts what reaches past it",
         At100("RectangleFrameControl width=\"50\" height=\"50\"", "", RedBox(0, 0, 100, 100)),
         {{120, 120}, {148, 148}, {152, 120}, {120, 152}},
         {RED, RED, BLACK, BLACK}},
        {"a quarter turn",
         At100("RotationControl",
               "<center x=\"0\" y=\"0\"/><angle value=\"1.5707963\" "
               "units=\"radians\"/>",
               RedBox(10, 0, 10, 10)),
         {{95, 115}, {115, 105}},
         {RED, BLACK}},
        {"invisible", At100("ZeroAlphaControl", "", RedBox(0, 0, 10, 10)), {{105, 105}}, {BLACK}},
        {"an adapter places its children at its own place",
         At100("SingletonAdapterControl", "", RedBox(100, 50, 10, 10)),
         {{205, 155}, {105, 55}},
         {RED, BLACK}},
        {"a colour rectangle under its children",
         At100("ColorRectangleControl", "<rectangle width=\"50\" height=\"50\"/><color value=\"#00FF00\"/>",
               RedBox(0, 0, 10, 10)),
         {{105, 105}, {130, 130}, {151, 130}},
         {RED, GREEN, BLACK}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Colours(Draw(Build(c.xml)), c.points), c.colours) << c.what;
}

TEST_F(ContainerDrawingTest, AFixedAlphaControlDrawsAtItsOpacity)
{
    Frame frame = Draw(Build(At100("FixedAlphaControl alphaMul=\"0.5\"", "", Box(0, 0, 10, 10, "#FFFFFF"))));
    // White has equal channels, so the lowest byte alone gives the brightness: 255 * 0.5 is about
    // 127.
    std::uint32_t grey = frame.Scene(105, 105);
    EXPECT_NEAR(int(grey & 0xFF), 127, 2);
}

TEST_F(ContainerDrawingTest, AMovingPanelDrawsItsChildrenWhereAndAsLargeAsItStands)
{
    // The panel's XML names this path, so it is registered before the panel is built.
    TemplateLib::RegisterTemplate("Line", ParseElement("<path/>"));
    ObjectSmartPointer<Control> panel = Build(
        "<ZoomAndMoveControl time=\"1\" zoom=\"0.5\"><position x=\"200\" y=\"200\"/><messageReceiver name=\"mover\"/>"
        "<namedPositions><position name=\"in\" x=\"200\" y=\"200\"/><position name=\"out\" x=\"0\" y=\"0\"/>"
        "</namedPositions><namedZooms><zoom name=\"in\" value=\"0.5\"/><zoom name=\"out\" value=\"1\"/></namedZooms>"
        "<path templateName=\"Line\"/><children>" +
        RedBox(0, 0, 40, 40) + "</children></ZoomAndMoveControl>");
    // At "in" the box is 40 * 0.5 = 20 pixels wide from (200, 200), so 218 is red and 225 black.
    EXPECT_EQ(Colours(Draw(panel), {{205, 205}, {218, 218}, {225, 225}, {5, 5}}),
              (std::vector<std::uint32_t>{RED, RED, BLACK, BLACK}));
    // No Update follows: this message puts the panel at "out" at once despite its time of 1, and
    // zoom 1 makes the box cover 0..39.
    MessageServer::SendMessage("mover", "move to out strictly");
    EXPECT_EQ(Colours(Draw(panel), {{5, 5}, {35, 35}, {205, 205}}), (std::vector<std::uint32_t>{RED, RED, BLACK}));
    // Released first, so that the panel does not outlive the template its XML names.
    panel = ObjectSmartPointer<Control>();
    TemplateLib::UnregisterTemplate("Line");
}

// The dialog over a white screen: the veil darkens it by the rate.
TEST_F(ContainerDrawingTest, TheDialogsVeilDarkensTheScreenByItsRate)
{
    TemplateLib::RegisterTemplate("Dialog",
                                  ParseElement("<FixedChildrenListControl><children>" + RedBox(100, 100, 10, 10) +
                                               "</children>"
                                               "</FixedChildrenListControl>"));
    // The dialog is listed before the white box yet shows over it: the list draws its first child
    // on top.
    ObjectSmartPointer<Control> screen =
        Build("<FixedChildrenListControl><children><ModalDialogControl><messageReceiver name=\"dialog\"/>"
              "<times starting=\"0.5\" hiding=\"0.5\"/></ModalDialogControl>" +
              Box(0, 0, 800, 600, "#FFFFFF") + "</children></FixedChildrenListControl>");
    // The middle of the screen lies outside the dialog's small box, so only the veil changes it.
    auto grey = [&](const Frame& frame) { return int(frame.Scene(400, 300) & 0xFF); };
    EXPECT_EQ(grey(Draw(screen)), 255) << "nothing while invisible";
    MessageServer::SendMessage("dialog", "instantiate Dialog");
    EXPECT_EQ(grey(Draw(screen)), 255) << "no veil at the start of the fade-in";
    screen->Update(0.2f);
    Frame fading = Draw(screen);
    EXPECT_NEAR(grey(fading), 255 - 100 * 0.4, 2) << "40 % of the default 100";
    // 0.7 s in all is past the 0.5 s fade-in, so the veil stops at its full 100: 255 - 100 = 155.
    screen->Update(0.5f);
    Frame shown = Draw(screen);
    EXPECT_NEAR(grey(shown), 155, 2);
    EXPECT_EQ(shown.Scene(105, 105), RED) << "the dialog over its veil";
    MessageServer::SendMessage("dialog", "hide");
    // 0.4 s of the 0.5 s hiding leaves a fifth of the veil: 255 - 20 = 235.
    screen->Update(0.4f);
    EXPECT_NEAR(grey(Draw(screen)), 255 - 100 * 0.2, 2);
    screen = ObjectSmartPointer<Control>();
    TemplateLib::UnregisterTemplate("Dialog");
}

} // namespace

} // namespace CZ_TEST_FILE
