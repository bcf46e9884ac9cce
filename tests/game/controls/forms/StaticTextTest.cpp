/*
 * Checks that a text control made of several "div" blocks stacks them downwards from its position,
 * reports that area to a frame around it, and takes clicks on a link where the link is drawn. The
 * tests share one XML text, HELP, whose last block holds a link that sends "buy" to the receiver
 * "shop". Layout is read from the points that the frame collects, and clicks from what the
 * receiver writes into _heard. The expected numbers rest on the widths and heights of the font
 * "narrow", which SetUp adds.
 */
#include "game/app/RecordingReceiver.h"
#include "game/controls/ControlsFixture.h"
#include "game/controls/forms/StaticTextControl.h"
#include "game/gui/TextFonts.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/text/InscribableConsumer.h"

#include <gtest/gtest.h>

#include <memory>

namespace CZ_TEST_FILE {

namespace {

// Title, gap, description, gap, hint: the form of the shop's help texts. In
// "narrow" every letter is 5 wide and a line 10 high.
const char* const HELP = R"(<StaticTextControl><position x="100" y="300"/>
    <div fontName="narrow" align="left"><line>Title</line></div>
    <div fontName="narrow" heightScale="0.4"><line/></div>
    <div fontName="narrow" align="left"><line>Some words</line></div>
    <div fontName="narrow" heightScale="0.5"><line/></div>
    <div fontName="narrow" align="left"><line>{link normalFontName='narrow' activeFontName='narrow' receiver='shop' )"
                         R"(message='buy' activeSound='null' pressedSound='null'}Buy{/link}</line></div>
    </StaticTextControl>)";

class StaticTextTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        AddTextTestFonts();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        // The control table is not made anew by this fixture, so the name may be there already; it
        // is added only once.
        if (!table.Has("InscribableConsumer"))
            table.Add("InscribableConsumer", &MakeControl<InscribableConsumer>);
        _receiver.reset(new ObjectSmartPointer<RecordingReceiver>(new RecordingReceiver("shop", _heard)));
    }
    void TearDown() override
    {
        _receiver.reset();
        ControlsTest::TearDown();
    }

    // The smallest box around the points: "x0..x1 y0..y1".
    static std::string Box(const std::vector<FPoint>& points)
    {
        // The box starts from the first point, and at() throws on an empty list, so a frame
        // without points fails the test instead of giving an empty box.
        float x0 = points.at(0)._x, x1 = x0, y0 = points.at(0)._y, y1 = y0;
        for (const FPoint& p : points) {
            x0 = std::min(x0, p._x);
            x1 = std::max(x1, p._x);
            y0 = std::min(y0, p._y);
            y1 = std::max(y1, p._y);
        }
        // The casts cut off fractions, so the text compares whole pixels.
        return std::to_string(int(x0)) + ".." + std::to_string(int(x1)) + " " + std::to_string(int(y0)) + ".." +
               std::to_string(int(y1));
    }

    void Click(ObjectSmartPointer<Control>& control, int x, int y)
    {
        // The button events carry no position, so a move has to come before the press and again
        // before the release. The flag on the last two events marks the mouse as captured by the
        // press.
        control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(x, y, false)));
        control->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
        control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(x, y, true)));
        control->OnMouseUp(ObjectSmartPointer<MouseUpEvent>(new MouseUpEvent(true)));
    }

    Lines _heard;
    // The receiver's pointer sits in a unique_ptr, so TearDown can release it before the base
    // fixture goes.
    std::unique_ptr<ObjectSmartPointer<RecordingReceiver>> _receiver;
};

TEST_F(StaticTextTest, DivsStackDownwardsAndAFrameCoversTheirText)
{
    ObjectSmartPointer<Control> frame =
        Build(std::string("<InscribableConsumer><position x=\"0\" y=\"0\"/><children>") + HELP +
              "</children></InscribableConsumer>");
    std::vector<FPoint> points;
    frame.DynamicCast<InscribableConsumer>()->GetInscribedPoints(points);
    // Lines of 10, 4, 10 and 5 pixels under y = 300 before the link's; the
    // widest line, "Some words", is 48 wide.
    EXPECT_EQ(Box(points), "100..148 261..300");
}

TEST_F(StaticTextTest, ALinkInTheLastDivTakesTheClickWhereItIsDrawn)
{
    ObjectSmartPointer<Control> text = Build(HELP);
    // "Buy" is 15 wide, so the link covers x 100 to 115 and y 261 to 271. The description lies at
    // y 276 to 286, where the second click lands.
    struct Case {
        int x, y;
        Lines heard;
    } cases[] = {
        {105, 265, {"shop:buy"}},
        {105, 285, {}}, // on the description, not the link
        {120, 265, {}}, // right of "Buy"
    };
    for (const Case& c : cases) {
        _heard.clear();
        Click(text, c.x, c.y);
        EXPECT_EQ(_heard, c.heard) << c.x << "," << c.y;
    }
}

TEST_F(StaticTextTest, NeedsADiv)
{
    EXPECT_EQ(Refusal([&] { Build(R"(<StaticTextControl><position x="1" y="2"/></StaticTextControl>)"); }),
              "Assertion failed in StaticTextControl.cpp");
    // Only "div" children are read.
    ObjectSmartPointer<Control> text = Build(R"(<StaticTextControl><note/><div fontName="narrow"><line>a</line></div>
        </StaticTextControl>)");
    EXPECT_TRUE(text.IsKindOf<StaticTextControl>());
}

} // namespace

} // namespace CZ_TEST_FILE
