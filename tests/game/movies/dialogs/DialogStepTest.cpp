/*
 * Checks how a Step element is read into a dialog message, how tall its panel becomes, how the
 * panel's mesh bends for its speaker and how player names get into a text. The reading tests build
 * XML text, let ReadDialogStep fill a message and compare its fields; the mesh tests bend a grid
 * over the picture "panel" from SetUp and look at single points. The height joins the two: reading
 * works it out from the content, and preparing the mesh puts the top row there.
 */
#include "PersFixture.h"

#include "game/movies/dialogs/BendSpeechPanelMesh.h"
#include "game/movies/dialogs/PersDialogControl.h"
#include "game/movies/dialogs/PersDialogMessage.h"
#include "game/movies/dialogs/ReadDialogStep.h"
#include "game/movies/dialogs/SubstitutePlayerStrings.h"
#include "StepContentChecks.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const int PANEL_WIDTH = 200;
// Not a multiple of six: the top strip keeps whole pixels.
const int PANEL_HEIGHT = 64;
const int FONT = 16;
// The room below the text: this much with buttons, RIM_ROOM in its place without them. A step with
// one line is 16 * 2 + 70 = 102 tall, or 32 + 15 = 47 without buttons.
const int BUTTONS_ROOM = 70;
const int RIM_ROOM = 15;

} // namespace

class DialogStepTest : public PersTest {
protected:
    void SetUp() override
    {
        PersTest::SetUp();
        // Registered by name, as the tests fetch it from the resource manager.
        AddPicture("panel", PANEL_WIDTH, PANEL_HEIGHT, 0xFFFFFFFFu);
    }

    // Puts in a speaker only where the attributes name none, since XML does not allow the same
    // attribute twice. With the default minHeight of 0 the content alone decides the height.
    static PersDialogMessage Read(const std::string& attributes, const std::string& children = "", int minHeight = 0)
    {
        PersDialogMessage msg;
        std::string speaker = attributes.find("pers=") == std::string::npos ? "pers='brask' " : "";
        ReadDialogStep(msg, ParseElement("<Step id='s' " + speaker + attributes + ">" + children + "</Step>"),
                       minHeight);
        return msg;
    }

    // The grid of a fresh mesh is computed in float: sixths of 64 are near, not exact.
    static void ExpectAt(TextureMesh& mesh, int i, int j, FPoint expected)
    {
        EXPECT_NEAR(mesh.GetPoint(i, j)._x, expected._x, 1e-3) << i << ", " << j;
        EXPECT_NEAR(mesh.GetPoint(i, j)._y, expected._y, 1e-3) << i << ", " << j;
    }

    // A fresh, undeformed panel mesh.
    static ObjectSmartPointer<TextureMesh> Mesh()
    {
        // One cell across and six up, so points run from (0, 0) to (1, 6) and the rows lie 64 / 6,
        // about 10.67, apart.
        return ObjectSmartPointer<TextureMesh>(new TextureMesh(GetResourceManager().GetTexture("panel"), 1, 6, 1, 1));
    }
};

TEST_F(DialogStepTest, TextsComeLiterallyOrFromResources)
{
    // Wrapped in a lambda because default arguments are lost when a function itself is passed on.
    ExpectStepTexts([](const std::string& attributes) { return Read(attributes); });
}

TEST_F(DialogStepTest, AbsentAttributesTakeTheirDefaults)
{
    PersDialogMessage msg = Read("text='A'");
    ExpectContentDefaults(msg);
    EXPECT_EQ(msg.button, "continue");
    EXPECT_EQ(msg.sound, "none");
    EXPECT_FALSE(msg.hasOnClose);

    // Read starts from a new message, so nothing of the first one can be left in these fields. The
    // button turns from "continue" to "ok" through singleOk alone.
    msg = Read("text='A' singleOk='true' sound='voice' emotion='wink' twoButton='true' newScreen='true' pause='1.5'",
               "<OnClose receiver='Watcher' message='closed'/>");
    EXPECT_EQ(msg.button, "ok");
    EXPECT_EQ(msg.sound, "voice");
    EXPECT_EQ(msg.emotion, "wink");
    EXPECT_TRUE(msg.twoButton);
    EXPECT_TRUE(msg.newScreen);
    EXPECT_FLOAT_EQ(msg.pause, 1.5f);
    EXPECT_TRUE(msg.hasOnClose);
    EXPECT_EQ(msg.onCloseReceiver, "Watcher");
    EXPECT_EQ(msg.onCloseMessage, "closed");
}

// Everything from the first "transparent" child on is a rectangle, whatever
// its name; what comes before it is not.
TEST_F(DialogStepTest, RectanglesRunFromTheFirstTransparentChild)
{
    PersDialogMessage msg = Read("text='A'", "<OnClose receiver='r' message='m'/>"
                                             "<transparent x='1' y='2' width='3' height='4'/>"
                                             "<area x='5' y='6' width='7' height='8'/>");
    EXPECT_EQ(msg.transparent, (std::vector<Rect>{Rect(1, 2, 3, 4), Rect(5, 6, 7, 8)}));
    EXPECT_TRUE(msg.hasOnClose);
    // The reader's own check of a missing attribute.
    EXPECT_EQ(FailedCheck([&] {
                  Read("text='A'",
                       "<transparent x='1' y='2' width='3' height='4'/><OnClose receiver='r' message='m'/>");
              }),
              "Error: element <OnClose> has no attribute 'x', which it needs\nin XML text, line 1\ncheck: _object "
              "!= NULL");
}

TEST_F(DialogStepTest, ThePanelIsAsTallAsItsContentOrThePicture)
{
    struct Case {
        const char* attributes;
        const char* children;
        int minHeight;
        int height;
    };
    // The larger of content and minHeight wins: 200 beats the 102 of a single line. A description
    // adds two more times 16, which makes 134.
    const Case cases[] = {
        {"text='A'", "", 0, FONT * 2 + BUTTONS_ROOM},
        {"text='A'", "", 200, 200},
        {"text='A' desc='B'", "", 0, FONT * 2 + FONT + FONT + BUTTONS_ROOM},
        // Two click-through areas leave the buttons out, unless the step asks a question.
        {"text='A'", "<transparent x='0' y='0' width='1' height='1'/><transparent x='0' y='0' width='1' height='1'/>",
         0, FONT * 2 + RIM_ROOM},
        {"text='A' twoButton='true'",
         "<transparent x='0' y='0' width='1' height='1'/><transparent x='0' y='0' width='1' height='1'/>", 0,
         FONT * 2 + BUTTONS_ROOM},
        {"text='A'", "<transparent x='0' y='0' width='1' height='1'/>", 0, FONT * 2 + BUTTONS_ROOM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.attributes, c.children, c.minHeight).height, c.height) << c.attributes << c.children;
}

// The left speaker's panel is mirrored; both have their top row at the
// step's height and the strip below it one sixth of the picture (in whole
// pixels) tall.
TEST_F(DialogStepTest, PanelsBendForTheirSpeaker)
{
    const float W = PANEL_WIDTH;
    const float TOP = 118;
    // Integer division on purpose: 64 / 6 is 10, so the strip's lower edge lies at 108 and not at
    // 107.33.
    const float STRIP_BOTTOM = TOP - PANEL_HEIGHT / 6;
    // The digits are the grid indices: p05 and p15 are the two ends of the strip's lower edge, p06
    // and p16 those of the top row. For a mirrored panel the points with index 0 lie at the right,
    // at x = 200.
    struct Case {
        const char* pers;
        FPoint p00, p10, p03, p05, p15, p06, p16;
    };
    // Row 3 lies below the strip and stays at its undeformed height of 32, however tall the panel
    // becomes.
    const float ROW3 = PANEL_HEIGHT * 3 / 6.0f;
    const Case cases[] = {
        {"brask", FPoint(W, 0.0f), FPoint(0.0f, 0.0f), FPoint(W, ROW3), FPoint(W, STRIP_BOTTOM),
         FPoint(0.0f, STRIP_BOTTOM), FPoint(W, TOP), FPoint(0.0f, TOP)},
        {"velni", FPoint(0.0f, 0.0f), FPoint(W, 0.0f), FPoint(0.0f, ROW3), FPoint(0.0f, STRIP_BOTTOM),
         FPoint(W, STRIP_BOTTOM), FPoint(0.0f, TOP), FPoint(W, TOP)},
        // Nobody's panel keeps its shape up to its top strip.
        {"other", FPoint(0.0f, 0.0f), FPoint(W, 0.0f), FPoint(0.0f, ROW3), FPoint(0.0f, PANEL_HEIGHT - 10.0f),
         FPoint(W, PANEL_HEIGHT - 10.0f), FPoint(0.0f, float(PANEL_HEIGHT)), FPoint(W, float(PANEL_HEIGHT))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pers);
        ObjectSmartPointer<TextureMesh> mesh = Mesh();
        // Bending a bent mesh again gives the same shape.
        for (const char* first : {"velni", "brask"}) {
            // Nobody's panel is checked on a mesh that no speaker has bent, as its expected points
            // are the picture's own, from 0 to 64, and not the height passed in. The 300 differs
            // from TOP, so a point left over from the first bending would show.
            if (std::string(c.pers) != "other")
                BendSpeechPanelMesh(*mesh.operator->(), first, 300);
            BendSpeechPanelMesh(*mesh.operator->(), c.pers, int(TOP));
            ExpectAt(*mesh.operator->(), 0, 0, c.p00);
            ExpectAt(*mesh.operator->(), 1, 0, c.p10);
            ExpectAt(*mesh.operator->(), 0, 3, c.p03);
            ExpectAt(*mesh.operator->(), 0, 5, c.p05);
            ExpectAt(*mesh.operator->(), 1, 5, c.p15);
            ExpectAt(*mesh.operator->(), 0, 6, c.p06);
            ExpectAt(*mesh.operator->(), 1, 6, c.p16);
        }
    }
}

// Bending changes a mesh in place. If two steps shared one, preparing the second would also
// reshape the panel of the first, so even equal steps must end up with different meshes.
TEST_F(DialogStepTest, EveryStepReadGetsAMeshOfItsOwn)
{
    PersDialogMessage first = Read("pers='velni' text='A'");
    PersDialogMessage second = Read("pers='velni' text='A'");
    PersDialogControl::PrepareAvatarMesh(first, GetResourceManager().GetTexture("panel"));
    PersDialogControl::PrepareAvatarMesh(second, GetResourceManager().GetTexture("panel"));
    EXPECT_EQ(first.textLines, second.textLines);
    EXPECT_EQ(first.height, second.height);
    EXPECT_NE(first.avatarMesh.GetLinkInfo(), second.avatarMesh.GetLinkInfo());
    // The panel of "velni" is not mirrored, so point (1, 6) is its upper right corner, at the
    // step's own height.
    EXPECT_EQ(first.avatarMesh->GetPoint(1, 6), FPoint(float(PANEL_WIDTH), float(first.height)));
}

// One pass from left to right: a value is never searched again, and a '#'
// without a partner stays.
TEST_F(DialogStepTest, PlayerNamesAreFilledInOnce)
{
    PermanentStorage::SetLocalString("who", "Tester");
    // The value looks like a name to fill in. It must come out as it is, which shows that inserted
    // text is not searched.
    PermanentStorage::SetLocalString("hash", "#who#");
    // Present so that "#who#x#" can go wrong: if the '#' that closes "who" also opened the next
    // name, "never" would appear instead of "x#".
    PermanentStorage::SetLocalString("x", "never");
    struct Case {
        const char* line;
        const char* shown;
    };
    // In "##" there is a pair but no name between the signs, and the text stays unchanged.
    const Case cases[] = {
        {"#who# A", "Tester A"},
        {"a #who# and #who#", "a Tester and Tester"},
        {"#hash#", "#who#"},
        {"#who#x#", "Testerx#"},
        {"odd # here", "odd # here"},
        {"end #", "end #"},
        {"##", "##"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstitutePlayerStrings(c.line), c.shown) << c.line;
}

} // namespace CZ_TEST_FILE
