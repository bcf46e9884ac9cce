#include "game/movies/dialogs/PersFixture.h"

#include "game/movies/dialogs/PersDialogMessage.h"
#include "game/movies/dialogs/StepContentChecks.h"
#include "game/progression/tutorial/ReadTutorialStep.h"
#include "support/FailsNaming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const int PANEL_WIDTH = 200;
const int PANEL_HEIGHT = 64;
// Both tutorial fonts are the test font, 16 pixels high.
const int FONT = 16;
const int BUTTONS_ROOM = 70;
const int RIM_ROOM = 15;
const char* const AREA = "<transparent x='0' y='0' width='1' height='1'/>";

} // namespace

class TutorialStepTest : public PersTest {
protected:
    void SetUp() override
    {
        PersTest::SetUp();
        AddPicture("panel", PANEL_WIDTH, PANEL_HEIGHT, 0xFFFFFFFFu);
        AddPicture("arrow_left", 8, 8, 0xFFFFFFFFu);
    }

    // A step numbered 1 unless the attributes give "msg" themselves.
    static PersDialogMessage Read(const std::string& attributes, const std::string& children = "", int minHeight = 0)
    {
        PersDialogMessage msg;
        std::string number = attributes.find("msg=") == std::string::npos ? "msg='1' " : "";
        ReadTutorialStep(msg, ParseElement("<Step " + number + attributes + ">" + children + "</Step>"), minHeight);
        return msg;
    }
};

TEST_F(TutorialStepTest, TextsComeLiterallyOrFromResources)
{
    ExpectStepTexts([](const std::string& attributes) { return Read(attributes); });
}

TEST_F(TutorialStepTest, AbsentAttributesTakeTheirDefaults)
{
    PersDialogMessage msg = Read("text='A'");
    ExpectContentDefaults(msg);
    EXPECT_EQ(msg.sound, "none");
    EXPECT_EQ(msg.pers, "None");
    EXPECT_TRUE(msg.avatarMesh == NULL);

    msg = Read("msg='7' text='A' sound='voice' pers='velni' emotion='wink' twoButton='true' newScreen='true' "
               "pause='1.5' panel='panel' arrow='arrow_left' x='30' y='40'");
    EXPECT_EQ(msg.sound, "voice");
    EXPECT_EQ(msg.pers, "velni");
    EXPECT_EQ(msg.emotion, "wink");
    EXPECT_TRUE(msg.twoButton);
    EXPECT_TRUE(msg.newScreen);
    EXPECT_FLOAT_EQ(msg.pause, 1.5f);
    ASSERT_TRUE(msg.arrow != NULL);
    EXPECT_EQ(msg.arrow->GetPosition(), Point(30, 40));
    // The id's direction turns the arrow.
    EXPECT_FLOAT_EQ(msg.arrow->GetAngle(), DirectArrow(ParseElement("<a x='0' y='0' arrow='arrow_left'/>")).GetAngle());
}

// The button kind and the message on leaving are the dialogue's: a tutorial
// step leaves what the record held, even when its element names them.
TEST_F(TutorialStepTest, DialogueFieldsStayAsTheyWere)
{
    PersDialogMessage msg;
    msg.button = "kept";
    ReadTutorialStep(
        msg, ParseElement("<Step msg='1' text='A' singleOk='true'><OnClose receiver='r' message='m'/></Step>"), 0);
    EXPECT_EQ(msg.button, "kept");
    EXPECT_FALSE(msg.hasOnClose);
    EXPECT_TRUE(msg.onCloseReceiver.empty());
}

// One column and six rows over the whole picture, unbent: the tutorial
// bends it for its speaker once it has the step.
TEST_F(TutorialStepTest, ThePanelIsAFreshMeshOverTheWholePicture)
{
    PersDialogMessage msg = Read("text='A' pers='brask' panel='panel'");
    ASSERT_TRUE(msg.avatarMesh != NULL);
    TextureMesh& mesh = *msg.avatarMesh.operator->();
    EXPECT_EQ(mesh.GetPoint(0, 0), FPoint(0.0f, 0.0f));
    EXPECT_EQ(mesh.GetPoint(1, 6), FPoint(float(PANEL_WIDTH), float(PANEL_HEIGHT)));
    EXPECT_NEAR(mesh.GetPoint(0, 3)._y, PANEL_HEIGHT / 2.0f, 1e-3);
    EXPECT_EQ(mesh.GetTexture()->GetRect().width, PANEL_WIDTH);

    // Every step gets a mesh of its own.
    PersDialogMessage other = Read("text='A' panel='panel'");
    EXPECT_NE(msg.avatarMesh.GetLinkInfo(), other.avatarMesh.GetLinkInfo());
}

// Everything from the first "transparent" child on is an area, whatever its
// name; what comes before it is not.
TEST_F(TutorialStepTest, AreasRunFromTheFirstTransparentChild)
{
    PersDialogMessage msg = Read("text='A'", "<note/>"
                                             "<transparent x='1' y='2' width='3' height='4'/>"
                                             "<area x='5' y='6' width='7' height='8'/>"
                                             "<transparent x='-9' y='10' width='11' height='12'/>");
    EXPECT_EQ(msg.transparent, (std::vector<Rect>{Rect(1, 2, 3, 4), Rect(5, 6, 7, 8), Rect(-9, 10, 11, 12)}));
}

TEST_F(TutorialStepTest, ThePanelIsAsTallAsItsContentOrTheCallersMinimum)
{
    const std::string two = std::string(AREA) + AREA;
    struct Case {
        const char* attributes;
        std::string children;
        int minHeight;
        int height;
    };
    const Case cases[] = {
        // Neither buttons nor a single area: a narrow rim.
        {"text='A'", "", 0, FONT * 2 + RIM_ROOM},
        {"text='A'", "", 200, 200},
        {"text='A'", "", FONT * 2 + RIM_ROOM + 1, FONT * 2 + RIM_ROOM + 1},
        {"text='A' desc='B'", "", 0, FONT * 2 + FONT + FONT + RIM_ROOM},
        {"text='AAAAAAAAAA AAAAAAAAAA AAAAAAAAAA' desc='BBBBBBBBBB BBBBBBBBBB BBBBBBBBBB'", "", 0,
         FONT * 3 + FONT + 2 * FONT + RIM_ROOM},
        {"text='A' twoButton='true'", "", 0, FONT * 2 + BUTTONS_ROOM},
        // One open area is room for the buttons too; two or more are not.
        {"text='A'", AREA, 0, FONT * 2 + BUTTONS_ROOM},
        {"text='A'", two, 0, FONT * 2 + RIM_ROOM},
        {"text='A' twoButton='true'", two, 0, FONT * 2 + BUTTONS_ROOM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.attributes, c.children, c.minHeight).height, c.height) << c.attributes << c.children;
}

TEST_F(TutorialStepTest, MalformedValuesFallBackOrFail)
{
    // An unreadable pause is no pause; the author's number is never read for its value.
    EXPECT_EQ(Read("msg='first' text='A' pause='soon'").pause, 0.0f);

    // Each malformed step fails; where the report already names what is wrong
    // (the missing string resource), it must name it.
    struct Case {
        const char* attributes;
        std::string children;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        // Missing attributes: "msg", "text", the area's "height", the
        // follow-up's "msg", the arrow's place.
        {"text='A'", "", {}},
        {"msg='1'", "", {}},
        {"msg='1' text='A'", "<transparent x='1' y='2' width='3'/>", {}},
        {"msg='1' text='A'", std::string(AREA) + "<after/>", {}},
        {"msg='1' text='A' arrow='arrow_left'", "", {}},
        {"msg='1' textResource='NO SUCH STRING'", "", {"NO SUCH STRING"}},
        {"msg='1' text='A' descResource='NO SUCH STRING'", "", {"NO SUCH STRING"}},
        // A bool that is neither "true" nor "false".
        {"msg='1' text='A' twoButton='yes'", "", {}},
    };
    for (const Case& c : cases) {
        PersDialogMessage msg;
        EXPECT_TRUE(FailsNaming(
            [&] {
                ReadTutorialStep(msg, ParseElement("<Step " + std::string(c.attributes) + ">" + c.children + "</Step>"),
                                 0);
            },
            c.named))
            << c.attributes << c.children;
    }
}

} // namespace CZ_TEST_FILE
