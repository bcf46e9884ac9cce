#include "game/gui/tree/ControlContainer.h"
#include "game/gui/text/InscribableControl.h"
#include "game/gui/factory/LoadControlTree.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/text/ToolTipControl.h"
#include "game/media/SizedTexture.h"
#include "support/Failures.h"
#include "support/TempDir.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// The frame picture: writes down every slice it is asked to draw as
// "x0-x1,y0-y1 u0-u1,v0-v1" (texture coordinates in 1/46ths).
class SliceTexture : public SizedTexture {
public:
    SliceTexture() : SizedTexture(46, 46) {}
    // Both x edges come before both y edges in the parameters, and the log keeps that order.
    void DrawRectF(float x0, float x1, float y0, float y1, const TextureWindow& w) override
    {
        std::ostringstream text;
        // Whole floats print without a decimal point, so the expected strings can use plain
        // integers.
        text << x0 << "-" << x1 << "," << y0 << "-" << y1 << " " << Px(w.xStart) << "-" << Px(w.xEnd) << ","
             << Px(w.yStart) << "-" << Px(w.yEnd);
        ProbeLog().push_back(text.str());
    }

private:
    // Texture coordinates are fractions of the picture, and 10 / 46 * 46 may come out just below
    // 10. Rounding keeps the logged pixel exact where a cast could give 9.
    static long Px(float share) { return std::lround(share * 46); }
};

// Text stand-in: a box of "width" x "height" from its screen position; drawn,
// it writes down where it stands.
class TextBox : public InscribableControl {
public:
    TextBox(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : InscribableControl(parent, xe), _size(xe->GetIntAttribute("width"), xe->GetIntAttribute("height"))
    {
    }
    // Two opposite corners are enough to give the text's extent. The tooltip adds its indents to
    // that: 200 x 30 becomes 200 + 20 + 20 by 30 + 15 + 15, a frame of 240 x 60.
    void Inscribe(std::vector<FPoint>& points) override
    {
        Point at = GetScreenPos();
        points.push_back(FPoint(at.x, at.y));
        points.push_back(FPoint(at.x + _size.x, at.y + _size.y));
    }
    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Update(float) override {}
    void Draw() override
    {
        Point at = GetScreenPos();
        ProbeLog().push_back("box at " + std::to_string(at.x) + "," + std::to_string(at.y));
    }

private:
    Point _size;
};

class ToolTipControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, so a single texture serves all the tests although it is registered again before
        // each one.
        static ObjectSmartPointer<Texture> frame(new SliceTexture);
        GetResourceManager().RegisterTexturePath("tooltip_background", frame);
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        // The control table outlives a single test, so the type is added only if an earlier SetUp
        // has not done it.
        if (!table.Has("TextBox"))
            table.Add("TextBox", &MakeControl<TextBox>);
        // Entries left by an earlier test would shift the indexes the tests read.
        ProbeLog().clear();
    }

    // A tooltip of the shipped frame around one box, anchored at (ax, ay).
    static ObjectSmartPointer<ToolTipControl> Make(const std::string& mode, int width, int height, int ax = 0,
                                                   int ay = 0, const std::string& more = "")
    {
        // The indents set the distance from frame to text, the fixed sizes the corners that never
        // stretch. Whatever is passed in "more" follows the children inside the tooltip element.
        std::string xml = "<ToolTipControl mode=\"" + mode + "\"><position x=\"" + std::to_string(ax) + "\" y=\"" +
                          std::to_string(ay) +
                          R"("/><texture textureId="tooltip_background"/>
            <indent left="20" right="20" top="15" bottom="15"/><fixed left="10" right="10" top="10" bottom="10"/>
            <children><TextBox width=")" +
                          std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/></children>" + more +
                          "</ToolTipControl>";
        ObjectSmartPointer<Control> made = CreateControl(ObjectWeakPointer<Control>(), ParseElement(xml));
        return made.DynamicCast<ToolTipControl>();
    }
};

TEST_F(ToolTipControlTest, PlacementByModeStaysInsideTheScreen)
{
    struct Case {
        const char* mode;
        Point at;          // the pointer, or the anchor of the parent modes
        int width, height; // of the text
        // Expected result, always 40 wider and 30 higher than the text because of the indents.
        Rect frame;
    };
    // The frame must stay within x 10 to 790 and y 10 to 590. In "down-right" mode its foot is 30
    // above the pointer: 300 - 30 - 60 = 210, while x is held at 790 - 240 = 550. At y 50 that
    // would give -40, so it goes 10 below the pointer, to 60. "top-right" tries below first: 560 +
    // 10 + 60 passes 590, so it moves above, to 470. In "center-middle" half sizes are cut to
    // integers: 241 / 2 is 120, so x stays 280.
    const Case cases[] = {
        {"mouse-moving-down-right", Point(700, 300), 200, 30, Rect(550, 210, 240, 60)},
        {"mouse-moving-down-right", Point(100, 50), 200, 30, Rect(100, 60, 240, 60)},
        {"mouse-moving-down-right", Point(100, 500), 200, 30, Rect(100, 410, 240, 60)},
        // No room above or below: pushed down into the top margin.
        {"mouse-moving-down-right", Point(100, 300), 200, 270, Rect(100, 290, 240, 300)},
        {"mouse-moving-down-right", Point(795, 5), 200, 30, Rect(550, 15, 240, 60)},
        {"mouse-moving-top-right", Point(100, 100), 200, 30, Rect(100, 110, 240, 60)},
        {"mouse-moving-top-right", Point(100, 560), 200, 30, Rect(100, 470, 240, 60)},
        // No room either way: pushed up into the bottom margin.
        {"mouse-moving-top-right", Point(100, 300), 200, 270, Rect(100, 10, 240, 300)},
        {"parent-center-middle", Point(400, 300), 200, 30, Rect(280, 270, 240, 60)},
        {"parent-center-middle", Point(400, 300), 201, 31, Rect(280, 270, 241, 61)},
        {"parent-center-bottom", Point(400, 300), 200, 30, Rect(280, 300, 240, 60)},
        {"parent-right-top", Point(400, 300), 200, 30, Rect(160, 240, 240, 60)},
    };
    for (const Case& c : cases) {
        bool byMouse = std::string(c.mode).find("mouse") == 0;
        // Mouse modes are built with their anchor at 0,0, so the pointer reaches them through
        // Layout alone. Parent modes take the point from their XML.
        ObjectSmartPointer<ToolTipControl> tip =
            Make(c.mode, c.width, c.height, byMouse ? 0 : c.at.x, byMouse ? 0 : c.at.y);
        tip->Layout(c.at.x, c.at.y);
        Rect frame = tip->GetFrameRect();
        EXPECT_EQ(frame, c.frame) << c.mode << " " << c.at.x << "," << c.at.y << ": " << frame.x << "," << frame.y
                                  << " " << frame.width << "x" << frame.height;
        // Only the mouse modes are held to the margins here; the parent modes are checked by their
        // exact rectangles.
        if (byMouse) {
            EXPECT_GE(frame.x, 10);
            EXPECT_LE(frame.x + frame.width, 790);
            EXPECT_GE(frame.y, 10);
            EXPECT_LE(frame.y + frame.height, 590);
        }
        // The text sits at the indents inside the frame.
        ProbeLog().clear();
        tip->Draw();
        std::string box = "box at " + std::to_string(frame.x + 20) + "," + std::to_string(frame.y + 15);
        // Index 9 follows the nine slices, and at() throws if the text was not drawn.
        EXPECT_EQ(ProbeLog().at(9), box) << c.mode;
    }
}

TEST_F(ToolTipControlTest, FrameIsNineSlicesWithFixedCorners)
{
    ObjectSmartPointer<ToolTipControl> tip = Make("parent-center-middle", 200, 30, 400, 300);
    // No Layout call is needed first: a parent mode has its place as soon as it is built.
    tip->Draw();
    // Columns 280|290|510|520, rows 270|280|320|330; the picture cut at 10
    // and 36 of 46 pixels.
    const Lines slices = {
        "280-290,270-280 0-10,0-10",   "280-290,280-320 0-10,10-36",
        "280-290,320-330 0-10,36-46",  "290-510,270-280 10-36,0-10",
        "290-510,280-320 10-36,10-36", "290-510,320-330 10-36,36-46",
        "510-520,270-280 36-46,0-10",  "510-520,280-320 36-46,10-36",
        "510-520,320-330 36-46,36-46", "box at 300,285",
    };
    // The order counts too: slices go column by column, each from top to bottom, and the text
    // comes after the frame so that it lies over it.
    EXPECT_EQ(ProbeLog(), slices);
}

TEST_F(ToolTipControlTest, MouseModesFollowThePointerAndParentModesStay)
{
    ObjectSmartPointer<ToolTipControl> follow = Make("mouse-moving-top-right", 200, 30);
    ObjectSmartPointer<ToolTipControl> stay = Make("parent-right-top", 200, 30, 400, 300);
    for (Point p : {Point(50, 50), Point(600, 100)}) {
        ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(p.x, p.y, false));
        follow->OnMouseMove(e);
        stay->OnMouseMove(e);
        // This short formula holds because both points leave room below: for 600,100 the frame
        // spans y 110 to 170, and x is cut to 790 - 240 = 550.
        EXPECT_EQ(follow->GetFrameRect(), Rect(std::min(p.x, 550), p.y + 10, 240, 60));
        // The lower right corner sits on the anchor: 400 - 240 = 160 and 300 - 60 = 240, wherever
        // the pointer goes.
        EXPECT_EQ(stay->GetFrameRect(), Rect(160, 240, 240, 60));
    }
}

TEST_F(ToolTipControlTest, ExtraControlStandsAtThePointItsModeGives)
{
    const char* const extra = R"(<extra><TextBox width="5" height="5"/></extra>)";
    ObjectSmartPointer<ToolTipControl> middle = Make("parent-center-middle", 200, 30, 400, 300, extra);
    middle->Draw();
    // Drawn last, on the middle of the frame at the height of the text's
    // foot; the text stays where it was.
    EXPECT_EQ(ProbeLog().back(), "box at 400,285");
    EXPECT_EQ(ProbeLog().at(9), "box at 300,285");
    // Nine slices, the text and the extra control.
    EXPECT_EQ(ProbeLog().size(), 11u);
    ProbeLog().clear();
    // A mode that gives no point leaves it at the origin.
    ObjectSmartPointer<ToolTipControl> top = Make("parent-right-top", 200, 30, 400, 300, extra);
    top->Draw();
    EXPECT_EQ(ProbeLog().back(), "box at 0,0");
}

TEST_F(ToolTipControlTest, BrokenTooltipsAreReported)
{
    struct Case {
        const char* mode;
        int width, height;
        const char* refusal;
    };
    // An unknown mode is reported by name, whereas text without width or height trips an
    // assertion.
    const Case cases[] = {
        {"sideways", 200, 30, "Error: ToolTipControl: unknown mode 'sideways'"},
        {"parent-center-middle", 0, 30, "Assertion failed in ToolTipControl.cpp"},
        {"parent-center-middle", 200, 0, "Assertion failed in ToolTipControl.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Make(c.mode, c.width, c.height); }), c.refusal) << c.mode;
    // The fixed columns need 30 + 20 = 50 pixels, more than the picture's 46, so no middle part is
    // left to stretch. The frame itself, 100 wide, would have had room for them.
    std::string tooWide = R"(<ToolTipControl mode="parent-center-middle"><texture textureId="tooltip_background"/>
        <indent left="0" right="0" top="0" bottom="0"/><fixed left="30" right="20" top="10" bottom="10"/>
        <children><TextBox width="100" height="100"/></children></ToolTipControl>)";
    EXPECT_EQ(Refusal([&] { CreateControl(ObjectWeakPointer<Control>(), ParseElement(tooWide)); }),
              "Assertion failed in ToolTipControl.cpp");
    std::string empty = R"(<ToolTipControl mode="parent-center-middle"><texture textureId="tooltip_background"/>
        <indent left="0" right="0" top="0" bottom="0"/><fixed left="10" right="10" top="10" bottom="10"/>
        <children/></ToolTipControl>)";
    // With no child there is nothing to measure, and the refusal comes from the code that collects
    // the children, not from the tooltip.
    EXPECT_EQ(Refusal([&] { CreateControl(ObjectWeakPointer<Control>(), ParseElement(empty)); }),
              "Assertion failed in InscribableConsumer.cpp");
}

TEST_F(ToolTipControlTest, AnUnknownModeInAScreenFileNamesTheFile)
{
    TempDir dir;
    std::string file = dir.File("hint.xml");
    // The tooltip is nested in a container and read from disk, so the error has to pass through
    // the file loader, which is where the file name can be added.
    TempDir::Write(file, R"(<ControlContainer><ToolTipControl mode="mouse-moving-left">
        <texture textureId="tooltip_background"/><indent left="1" right="1" top="1" bottom="1"/>
        <fixed left="10" right="10" top="10" bottom="10"/><children><TextBox width="50" height="50"/></children>
        </ToolTipControl></ControlContainer>)");
    std::string report = FailureText([&] { LoadControlTree(file); });
    EXPECT_NE(report.find("unknown mode 'mouse-moving-left'"), std::string::npos) << report;
    EXPECT_NE(report.find("hint.xml"), std::string::npos) << report;
    // The current container is static state that would last beyond this test, so it is reset to
    // none.
    ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer>());
}

} // namespace

} // namespace CZ_TEST_FILE
