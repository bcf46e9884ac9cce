/*
 * These tests check two picture controls pixel by pixel: one that stretches a single row of a
 * texture to a given height, and one that cross-fades to another picture on a message. The stretch
 * is tested with a small texture whose rows differ in colour, so a screen column shows which row
 * was drawn where. Holders placed away from the origin show how each control treats its parent's
 * position. Bad values and unknown messages have to be refused.
 */
#include "game/widgets/GameWidgetFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/widgets/GameControlFactory.h"
#include "game/widgets/textures/SmoothTextureChangerControl.h"
#include "game/widgets/textures/VerticalStretchTextureControl.h"
#include "support/Failures.h"

#include <vector>

namespace CZ_TEST_FILE {

namespace {

constexpr int TOLERANCE = 3;
constexpr std::uint32_t GREEN = 0x00FF00u;
// "rows": 8 wide, 4 high, from the bottom white, blue, green, red.
constexpr int ROWS_HEIGHT = 4;
// Indexed by row from the bottom, with full opacity in the top byte.
const std::uint32_t ROW_COLOURS[ROWS_HEIGHT] = {0xFFFFFFFFu, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};

std::string Stretch(int y, int value, const std::string& position = "<position x='100' y='100'/>")
{
    return "<VerticalStretchTextureControl>" + position + "<texture textureId='rows'/><stretch y='" +
           std::to_string(y) + "' value='" + std::to_string(value) + "'/></VerticalStretchTextureControl>";
}

} // namespace

class StretchedTexturesTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterGameControls();
        // The pictures have to exist before a test builds markup that names 'rows'.
        AddPicture("rows", 8, ROWS_HEIGHT, [](int, int y) { return ROW_COLOURS[y]; });
    }

    // The control as the only child of a holder at the position.
    ObjectSmartPointer<MovableHolder> Hold(const std::string& child, Point at)
    {
        // The holder is built directly and not through Build, so that a test can call MoveTo on
        // it.
        ObjectSmartPointer<XmlElement> xml =
            ParseElement("<holder><position x='" + std::to_string(at.x) + "' y='" + std::to_string(at.y) +
                         "'/><children>" + child + "</children></holder>");
        return ObjectSmartPointer<MovableHolder>(new MovableHolder(ObjectWeakPointer<Control>(), xml));
    }
};

TEST_F(StretchedTexturesTest, AStretchedPictureRepeatsItsRowBetweenItsEnds)
{
    struct Case {
        // Row y is drawn value pixels high, with y pixels below it and 3 - y above. For y 1 and
        // value 5 that is 1 + 5 + 2 = 8 pixels, which is always value + ROWS_HEIGHT - 1. A 0 in
        // the column marks a pixel that is not checked.
        int y, value;
        // From the bottom at (104, 100): the colour of each pixel row, then black.
        std::vector<std::uint32_t> column;
    };
    const Case cases[] = {
        // The lowest screen row squeezes two texture rows; it is not checked.
        {1, 5, {0, BLUE, BLUE, BLUE, BLUE, BLUE, GREEN, RED}},
        // No stretch: the texture one row short.
        {1, 0, {0, GREEN, RED}},
        // Row 0 stretched: the lower end has no height.
        {0, 3, {WHITE, WHITE, WHITE, BLUE, GREEN, RED}},
        {2, 2, {0, 0, GREEN, GREEN, RED}},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Control> control = Build(Stretch(c.y, c.value));
        Frame frame = DrawFrame([&] { control->Draw(); });
        int height = static_cast<int>(c.column.size());
        // Checks the table itself: a column of the wrong length would put the black row in the
        // wrong place.
        EXPECT_EQ(height, c.value + ROWS_HEIGHT - 1);
        for (int row = 0; row <= height; ++row) {
            std::uint32_t expected = row < height ? c.column[row] : BLACK;
            // The skip applies only inside the picture, so the row just above it is still compared
            // with black.
            if (row < height && expected == 0)
                continue;
            EXPECT_TRUE(Near(frame.Scene(104, 100 + row), expected, TOLERANCE))
                << "y " << c.y << " value " << c.value << " row " << row << " " << std::hex
                << frame.Scene(104, 100 + row);
        }
        // The picture keeps the texture's width.
        EXPECT_TRUE(Near(frame.Scene(107, 100 + height - 1), RED, TOLERANCE));
        // Eight pixels from x 100 end at 107, so 108 has to be black already. The top row is red
        // in every case, whatever is stretched.
        EXPECT_TRUE(Near(frame.Scene(108, 100 + height - 1), BLACK, TOLERANCE));
    }
}

TEST_F(StretchedTexturesTest, TheStretchIsPlacedOnceWhereTheControlStoodWhenBuilt)
{
    ObjectSmartPointer<MovableHolder> holder = Hold(Stretch(1, 10, "<position x='10' y='20'/>"), Point(100, 50));
    // Moving the holder later does not take the picture along.
    for (Point moved : {Point(100, 50), Point(300, 300)}) {
        // The second pass moves the holder to (300, 300) but expects the same pixels. The picture
        // is 10 + 4 - 1 = 13 high, so it fills rows 70 to 82 and row 83 is black.
        holder->MoveTo(moved);
        Frame frame = DrawFrame([&] { holder->Draw(); });
        // Lower-left corner at (110, 70); the top row at 70 + 10 + 4 - 2.
        EXPECT_TRUE(Near(frame.Scene(111, 72), BLUE, TOLERANCE));
        EXPECT_TRUE(Near(frame.Scene(109, 72), BLACK, TOLERANCE));
        EXPECT_TRUE(Near(frame.Scene(111, 69), BLACK, TOLERANCE));
        EXPECT_TRUE(Near(frame.Scene(111, 82), RED, TOLERANCE));
        EXPECT_TRUE(Near(frame.Scene(111, 83), BLACK, TOLERANCE));
    }
}

TEST_F(StretchedTexturesTest, AStretchOutsideThePictureIsRefused)
{
    struct Case {
        int y, value;
        const char* failure;
    };
    // The stretched row needs at least one row above it, so y may run from 0 to ROWS_HEIGHT - 2,
    // here 2. A value of 0 is allowed, a negative one is not.
    const Case cases[] = {
        {ROWS_HEIGHT - 1, 0, "Assertion failed in StretchedTextures.cpp"},
        {-1, 0, "Assertion failed in StretchedTextures.cpp"},
        {ROWS_HEIGHT - 2, 0, ""},
        {0, -1, "Assertion failed in StretchedTextures.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(Stretch(c.y, c.value)); }), c.failure) << c.y << " " << c.value;
    // The stretch element has no default; leaving it out is refused.
    EXPECT_NE(Refusal([] {
                  Build("<VerticalStretchTextureControl><texture textureId='rows'/>"
                        "</VerticalStretchTextureControl>");
              }),
              "");
}

TEST_F(StretchedTexturesTest, AChangerControlCrossFadesInASeventhOfASecondAtItsOwnPosition)
{
    // Inside a holder away from the origin: still drawn at its own position.
    ObjectSmartPointer<MovableHolder> holder =
        Hold("<SmoothTextureChangerControl><position x='100' y='100'/><texture textureId='red'/>"
             "<messageReceiver name='changing picture'/></SmoothTextureChangerControl>",
             Point(200, 200));
    struct Step {
        const char* message; // sent before the step, or nothing
        float dt;
        std::uint32_t seen;
    };
    // Taken from the control, so the steps keep to the same fractions of a change if its length is
    // altered.
    const float SEVENTH = SmoothTextureChangerControl::CHANGE_TIME;
    // A quarter of the way from blue to red leaves 0x40 red and 0xBF blue. White is ordered while
    // that change still runs, so it waits: the next update finishes red and drops the time left
    // over, and half a change later the picture is midway to white, 0xFF8080. The extra 0.001 s
    // keeps rounding from leaving the blue change just short of its end.
    const Step steps[] = {
        {nullptr, 0.1f, RED},
        {"Change texture to red", SEVENTH / 2, RED}, // the picture shown: nothing to do
        {"Change texture to blue", SEVENTH / 2, 0x800080u},
        {nullptr, SEVENTH / 2 + 0.001f, BLUE},
        {"Change texture to red", SEVENTH / 4, 0x4000BFu},
        {"Change texture to white", SEVENTH, RED}, // queued behind red
        {nullptr, SEVENTH / 2, 0xFF8080u},
        {nullptr, SEVENTH, WHITE},
    };
    for (const Step& s : steps) {
        if (s.message != nullptr)
            MessageServer::SendMessage("changing picture", s.message);
        // The message goes first, so the time of this step already counts towards the change it
        // orders.
        holder->Update(s.dt);
        Frame frame = DrawFrame([&] { holder->Draw(); });
        EXPECT_TRUE(Near(frame.Scene(110, 105), s.seen, TOLERANCE))
            << "step " << (&s - steps) << " " << std::hex << frame.Scene(110, 105);
        // The picture would show here if the holder's (200, 200) were added to its own position.
        EXPECT_TRUE(Near(frame.Scene(310, 305), BLACK, TOLERANCE)) << "step " << (&s - steps);
    }
    // The wording has to match exactly: "into" in place of "to" is refused, not ignored.
    EXPECT_TRUE(Refuses(
        [] { MessageServer::SendMessage("changing picture", "Change texture into red"); }, "StretchedTextures.cpp",
        {"<SmoothTextureChangerControl> element \"changing picture\"", "message \"Change texture into red\""}));
}

TEST_F(StretchedTexturesTest, TheGameLinkBuildsBothStretchedPictureControls)
{
    // The smallest allowed stretch, y 0 and value 0, is enough here, since only the link from
    // element name to control is tested and nothing is drawn.
    for (const char* xml : {"<VerticalStretchTextureControl><texture textureId='rows'/><stretch y='0' value='0'/>"
                            "</VerticalStretchTextureControl>",
                            "<SmoothTextureChangerControl><texture textureId='red'/><messageReceiver name='null'/>"
                            "</SmoothTextureChangerControl>"}) {
        ObjectSmartPointer<XmlElement> element = ParseElement(xml);
        ObjectSmartPointer<Control> control = GameControlFactory(ObjectWeakPointer<Control>(), element);
        EXPECT_TRUE(control != NULL) << xml;
    }
}

} // namespace CZ_TEST_FILE
