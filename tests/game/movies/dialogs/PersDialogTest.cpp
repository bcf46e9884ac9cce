#include "PersFixture.h"

#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/movies/dialogs/PersDialogControl.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

const char* const STEPS = "<Steps>"
                          "<Step id='intro1' pers='brask' text='AAAAAAAAAA AAAAAAAAAA AAAAAAAAAA'/>"
                          "<Step id='intro2' pers='velni' singleOk='true' textResource='LOADING' desc='B B'>"
                          "<OnClose receiver='Watcher' message='left intro2'/>"
                          "<transparent x='0' y='0' width='50' height='50'/></Step>"
                          "<Step id='intro3' pers='brask' twoButton='true' text='A'/>"
                          "<Step id='yes' pers='velni' text='#who# A' sound='voice' emotion='wink'/>"
                          "<Step id='no' pers='velni' text='B' emotion='grumpy'/>"
                          "<Step id='late' pers='brask' text='A' pause='2' arrow='arrow' x='600' y='500' angle='0'/>"
                          "</Steps>";

// The dialogue's origin, and where its buttons stand on the screen: 25 to
// the right of it for the left-hand speaker, 25 to the left for the other.
const Point ORIGIN(100, 100);
const Point NEXT_ON_LEFT(285, 115);
const Point OK_ON_RIGHT(235, 115);
const Point YES_ON_LEFT(155, 115);
const Point NO_ON_LEFT(285, 115);
const Point ELSEWHERE(400, 300);
const Point THROUGH(10, 10);
const float HIDE_PAUSE = 0.5f;
// The panel picture: the left half red, the right half blue.
// Wide enough for two of the steps' words on a line beside the text's shift.
const int PANEL_WIDTH = 300;
const int PANEL_HEIGHT = 60;
const std::uint32_t PANEL_LEFT = 0xFF0000u;
const std::uint32_t PANEL_RIGHT = 0x0000FFu;

const int ENTER = 13;
const int SPACE = 32;

} // namespace

// A dialogue in front of a probe that covers the screen, with its steps file
// and a receiver "Watcher" for what it sends.
class PersDialogTest : public PersTest {
protected:
    // The links are let go in TearDown.
    ~PersDialogTest() noexcept override {}

    void SetUp() override
    {
        PersTest::SetUp();
        RegisterProbe();
        WriteFile("steps.xml", STEPS);
        WritePicture("panel.png", PANEL_WIDTH, PANEL_HEIGHT,
                     [](int x, int) { return 0xFF000000u | (x < PANEL_WIDTH / 2 ? PANEL_LEFT : PANEL_RIGHT); });
        registered["panel"] = TextureFactory(Description({{"path", folder.File("panel.png")},
                                                          {"upload", "always"},
                                                          {"storage", "disk-preload"},
                                                          {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath("panel", registered["panel"]);
        AddPicture("back", 10, 10, 0xFF00FFFFu);
        AddPicture("button", 30, 20, 0xFFFFFFFFu);
        AddPicture("arrow", 10, 10, 0xFFFFFFFFu);
        PermanentStorage::SetLocalString("who", "B#A#");
        watcher = std::make_unique<RecordingReceiver>("Watcher", heard);
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>" + DialogXml() +
                             "<ProbeControl name='under' keys='true'><area x='0' y='0' width='800' height='600'/>"
                             "</ProbeControl></children></FixedChildrenListControl></ControlContainer>");
        dialog = FindDialog();
    }

    void TearDown() override
    {
        dialog = ObjectWeakPointer<PersDialogControl>();
        root = ObjectSmartPointer<ControlContainer>();
        watcher.reset();
        PersTest::TearDown();
    }

    static std::string ButtonXml(const std::string& name, int x, const std::string& message)
    {
        return "<" + name + " x='" + std::to_string(x) +
               "' y='10' normal='button' active='button' pressed='button' receiver='Dialog' onPressedMsg='" + message +
               "'/>";
    }

    static std::string DialogXml()
    {
        return "<PersDialogControl hidePause='" + std::to_string(HIDE_PAUSE) +
               "' panel='panel' avatarBack='back' x='100' y='100' file='steps.xml'>"
               "<messageReceiver name='Dialog'/>" +
               PersXml("brask", "x='-80' y='0' avatarBackX='-90' avatarBackY='0'", "") +
               PersXml("velni", "x='320' y='0' avatarBackX='310' avatarBackY='0'", "") +
               ButtonXml("Next", 150, "next") + ButtonXml("Ok", 150, "next") + ButtonXml("Yes", 20, "show yes") +
               ButtonXml("No", 150, "show no") + "<Hide message='hidden' receiver='Watcher'/></PersDialogControl>";
    }

    ObjectWeakPointer<PersDialogControl> FindDialog()
    {
        // The root's only child holds the dialogue first.
        ObjectWeakPointer<MessageReceiver> receiver = MessageServer::GetReceiver("Dialog");
        return receiver.DynamicCast<PersDialogControl>();
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("Dialog", message); }

    void Run(float seconds, float dt = 0.05f)
    {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            root->Update(dt);
            SoundStep(dt);
        }
    }

    // What the probe below saw of a click at the point.
    Lines Click(Point p)
    {
        ProbeLog().clear();
        root->OnLeftButtonDown(p.x, p.y);
        root->OnLeftButtonUp(p.x, p.y);
        return Seen();
    }

    Lines Key(int code)
    {
        ProbeLog().clear();
        root->OnInputMessage(Message("KeyPress", std::to_string(-code)));
        return Seen();
    }

    // The presses, releases and keys the probe saw.
    static Lines Seen()
    {
        Lines seen;
        for (const std::string& line : ProbeLog())
            for (const char* what : {":down", ":up", ":key"})
                if (line.find(what) != std::string::npos)
                    seen.push_back(line);
        return seen;
    }

    std::string Step() const { return dialog->IsHidden() ? "hidden" : dialog->GetCurrentStep().textLines.front(); }

    Frame Drawn()
    {
        return DrawFrame([&] { root->Draw(); });
    }

    Lines heard;
    std::unique_ptr<RecordingReceiver> watcher;
    ObjectSmartPointer<ControlContainer> root;
    ObjectWeakPointer<PersDialogControl> dialog;
};

TEST_F(PersDialogTest, StepsAreReadWithTheirTextsWrappedAndPanelsFitted)
{
    Send("show intro1");
    const PersDialogMessage& first = dialog->GetCurrentStep();
    EXPECT_EQ(first.textLines, (Lines{"AAAAAAAAAA AAAAAAAAAA", "AAAAAAAAAA"}));
    // Each line keeps clear of the panel's edges when shifted toward one side.
    for (const std::string& line : first.textLines)
        EXPECT_LE(GetRenderDevice().GetTextWidth(PersDialogMessage::TEXT_FONT, line), PANEL_WIDTH - 2 * (25 + 10));
    EXPECT_TRUE(first.descLines.empty());
    EXPECT_EQ(first.button, "continue");
    EXPECT_EQ(first.sound, "none");
    EXPECT_EQ(first.emotion, "usual");
    // Three text lines of 16 and the buttons' 70.
    EXPECT_EQ(first.height, 16 * 3 + 70);
    Send("show intro2");
    const PersDialogMessage& second = dialog->GetCurrentStep();
    EXPECT_EQ(second.textLines, (Lines{"Loading"}));
    EXPECT_EQ(second.descLines, (Lines{"B B"}));
    EXPECT_EQ(second.button, "ok");
    EXPECT_TRUE(second.hasOnClose);
    EXPECT_EQ(second.transparent, (std::vector<Rect>{Rect(0, 0, 50, 50)}));
    Send("show late");
    EXPECT_EQ(dialog->GetCurrentStep().arrow->GetPosition(), Point(600, 500));
    EXPECT_FLOAT_EQ(dialog->GetCurrentStep().pause, 2.0f);
}

// The walk of a numbered sequence: a click on Next, Enter on an Ok step,
// Space on a question step; the sequence ends at its first missing number.
TEST_F(PersDialogTest, ANumberedSequenceIsWalkedByButtonsAndKeys)
{
    Send("show intro*");
    Run(HIDE_PAUSE);
    EXPECT_TRUE(dialog->IsStepShown());
    EXPECT_EQ(Step(), "AAAAAAAAAA AAAAAAAAAA");
    // The button's own "next" moves on once; the click lock stops the release's.
    // The screen below sees only the release, as every control does.
    EXPECT_EQ(Click(NEXT_ON_LEFT), Lines{"under:up"});
    EXPECT_EQ(Step(), "Loading");
    Run(HIDE_PAUSE);
    EXPECT_EQ(Key(ENTER), Lines{});
    EXPECT_EQ(heard, Lines{"Watcher:left intro2"});
    EXPECT_EQ(Step(), "A");
    EXPECT_TRUE(dialog->GetCurrentStep().twoButton);
    // Space presses Next, not Yes: there is no intro4, so the dialogue hides.
    EXPECT_EQ(Key(SPACE), Lines{});
    EXPECT_EQ(Step(), "hidden");
    Run(0.2f);
    EXPECT_EQ(heard, Lines{"Watcher:left intro2"});
    Run(0.2f);
    EXPECT_EQ(heard, (Lines{"Watcher:left intro2", "Watcher:hidden"}));
    // Hidden, it takes neither keys nor clicks; hiding again sends nothing more.
    EXPECT_EQ(Key(SPACE), Lines{"under:key 32"});
    EXPECT_EQ(Click(ELSEWHERE), (Lines{"under:down", "under:up pressed"}));
    Send("hide");
    Run(0.5f);
    EXPECT_EQ(heard.size(), 2u);
    // After hiding the count starts again at 1.
    Send("show intro*");
    EXPECT_EQ(Step(), "AAAAAAAAAA AAAAAAAAAA");
}

// A person's quick further clicks as the dialogue fades away land on the
// fading panel: nothing beneath is pressed until it has gone, and a press on
// where its button stood moves nothing on.
TEST_F(PersDialogTest, AFadingDialogueTakesPressesUntilItHasGone)
{
    Send("show intro*");
    Run(HIDE_PAUSE);
    Click(NEXT_ON_LEFT);
    Run(HIDE_PAUSE);
    Key(ENTER);
    Run(HIDE_PAUSE);
    EXPECT_EQ(Step(), "A");
    heard.clear();
    // The last step's Next (Space on a question): the dialogue fades away.
    EXPECT_EQ(Key(SPACE), Lines{});
    EXPECT_EQ(Step(), "hidden");
    Run(0.1f);
    EXPECT_EQ(Click(ELSEWHERE), Lines{"under:up"});
    EXPECT_EQ(Click(NEXT_ON_LEFT), Lines{"under:up"});
    Run(0.1f);
    EXPECT_EQ(Click(ELSEWHERE), Lines{"under:up"});
    EXPECT_EQ(heard, Lines{});
    Run(0.2f);
    EXPECT_EQ(heard, Lines{"Watcher:hidden"});
    EXPECT_EQ(Click(ELSEWHERE), (Lines{"under:down", "under:up pressed"}));
    EXPECT_EQ(Step(), "hidden");
}

TEST_F(PersDialogTest, YesAndNoAnswerAQuestionStep)
{
    for (const char* answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        Send("show intro3");
        Run(HIDE_PAUSE);
        // Over a question the Next button's place is No's.
        Click(std::string(answer) == "yes" ? YES_ON_LEFT : NO_ON_LEFT);
        EXPECT_EQ(dialog->GetCurrentStep().pers, "velni");
        EXPECT_EQ(Step(), std::string(answer) == "yes" ? "#who# A" : "B");
    }
}

TEST_F(PersDialogTest, AStepStartedBySingleIdGoesOnWithTheCounter)
{
    Send("show intro2");
    Send("next");
    EXPECT_EQ(Step(), "AAAAAAAAAA AAAAAAAAAA");
    Send("next");
    EXPECT_EQ(Step(), "Loading");
    // An id no step has changes nothing shown.
    Send("show nothing");
    EXPECT_EQ(Step(), "Loading");
}

TEST_F(PersDialogTest, NextBeforeAnyShowIsIgnored)
{
    EXPECT_EQ(FailureText([] { Send("next"); }), "");
    EXPECT_TRUE(dialog->IsHidden());
    EXPECT_EQ(Click(ELSEWHERE), (Lines{"under:down", "under:up pressed"}));
    Send("show intro1");
    EXPECT_EQ(Step(), "AAAAAAAAAA AAAAAAAAAA");
}

TEST_F(PersDialogTest, ClickThroughRectanglesPassInputOnAndOtherClicksMoveOnAfterThePause)
{
    Send("show intro2");
    Run(0.1f);
    EXPECT_EQ(Click(THROUGH), (Lines{"under:down", "under:up pressed"}));
    EXPECT_EQ(Click(ELSEWHERE), Lines{"under:up"});
    EXPECT_EQ(Step(), "Loading");
    // Keys never reach the screen below while a step shows.
    EXPECT_EQ(Key('A'), Lines{});
    Run(HIDE_PAUSE);
    Click(ELSEWHERE);
    // A step shown by its own id goes on with the count from 1.
    EXPECT_EQ(Step(), "AAAAAAAAAA AAAAAAAAAA");
}

TEST_F(PersDialogTest, AStepAppearsAfterItsPauseWithTheHintSound)
{
    Send("show late");
    double before = 0;
    for (int i = 0; i < 42; ++i) {
        root->Update(0.05f);
        before = std::max(before, SoundStep(0.05f));
    }
    EXPECT_FALSE(dialog->IsStepShown());
    EXPECT_EQ(before, 0.0);
    // 2.15 s after the request the appearance starts, with "hint_show".
    double after = 0;
    for (int i = 0; i < 2; ++i) {
        root->Update(0.05f);
        after = std::max(after, SoundStep(0.05f));
    }
    EXPECT_GT(after, 10.0);
    Run(0.3f);
    EXPECT_TRUE(dialog->IsStepShown());
}

TEST_F(PersDialogTest, TheArrowMovesOnRequestAndOtherMessagesFail)
{
    Send("show late");
    Send("Set arrow pos to 10:-20");
    EXPECT_EQ(dialog->GetCurrentStep().arrow->GetPosition(), Point(10, -20));
    // A coordinate that is no number keeps its value.
    Send("Set arrow pos to x:30");
    EXPECT_EQ(dialog->GetCurrentStep().arrow->GetPosition(), Point(10, 30));
    Send("show intro1");
    EXPECT_EQ(Refusal([] { Send("Set arrow pos to 1:2"); }), "Assertion failed in PersDialogControl.cpp");
    EXPECT_TRUE(Refuses([] { Send("shout"); }, "PersDialogControl.cpp", {"message \"shout\""}));
}

TEST_F(PersDialogTest, EveryMessageStopsTheSpokenLine)
{
    Send("show yes");
    // The voice starts when the speaker is first drawn.
    Run(0.3f);
    Drawn();
    EXPECT_TRUE(dialog->GetPers("velni")->IsSpeaking());
    EXPECT_GT(SoundStep(0.05f), 10.0);
    Send("hide");
    EXPECT_EQ(SoundStep(0.05f), 0.0);
}

TEST_F(PersDialogTest, AnUnknownEmotionIsSpokenWithoutAFace)
{
    TemporaryLog log;
    {
        // Not fatal: a failed check would throw out of the test.
        AssertionThrowScope scope;
        Send("show no");
        Run(HIDE_PAUSE);
        Drawn();
    }
    EXPECT_EQ(CountOf(log.Text(), "grumpy"), 1);
}

// The steady panel of the left speaker is mirrored and stretched to its
// step's height; the right speaker's is drawn as it is. Each speaker stands
// beside it on its back picture.
TEST_F(PersDialogTest, PanelsAreBentForTheirSpeaker)
{
    Send("show intro1");
    Run(HIDE_PAUSE);
    // The panel's corner colours leave its picture a shade darker.
    Frame left = Drawn();
    EXPECT_TRUE(Near(left.Scene(ORIGIN.x + 10, ORIGIN.y + 5), PANEL_RIGHT));
    EXPECT_TRUE(Near(left.Scene(ORIGIN.x + 190, ORIGIN.y + 5), PANEL_LEFT));
    EXPECT_TRUE(Near(left.Scene(ORIGIN.x + 10, ORIGIN.y + 16 * 3 + 70 - 2), PANEL_RIGHT));
    EXPECT_EQ(left.Scene(ORIGIN.x + 10, ORIGIN.y + 16 * 3 + 70 + 2), BLACK);
    EXPECT_EQ(left.Scene(ORIGIN.x - 80 + 2, ORIGIN.y + 22), FACE);
    EXPECT_EQ(left.Scene(ORIGIN.x - 90 + 2, ORIGIN.y + 2), 0x00FFFFu);

    Send("show intro2");
    Run(HIDE_PAUSE);
    Frame right = Drawn();
    EXPECT_TRUE(Near(right.Scene(ORIGIN.x + 10, ORIGIN.y + 5), PANEL_LEFT));
    EXPECT_TRUE(Near(right.Scene(ORIGIN.x + 190, ORIGIN.y + 5), PANEL_RIGHT));
    EXPECT_EQ(right.Scene(ORIGIN.x + 320 + 2, ORIGIN.y + 22), FACE);
    EXPECT_EQ(right.Scene(ORIGIN.x - 80 + 2, ORIGIN.y + 22), BLACK);
}

// Two steps of one speaker keep the avatar in its place; a new speaker's
// step slides the old one out (two thirds into the change it has moved half
// of its 40 pixels).
TEST_F(PersDialogTest, TheAvatarSlidesOnlyWhenTheSpeakerChanges)
{
    const Point face(ORIGIN.x - 80 + 2, ORIGIN.y + 22);
    Send("show intro3");
    Run(HIDE_PAUSE);
    Send("next");
    EXPECT_EQ(Step(), "AAAAAAAAAA AAAAAAAAAA");
    Run(0.2f);
    EXPECT_EQ(Drawn().Scene(face.x, face.y), FACE);
    Run(HIDE_PAUSE);
    Send("next");
    EXPECT_EQ(Step(), "Loading");
    Run(0.2f);
    EXPECT_EQ(Drawn().Scene(face.x, face.y), BLACK);
}

TEST_F(PersDialogTest, TheFactoryBuildsTheDialogue)
{
    // The screen's dialogue gives up the receiver name first.
    dialog = ObjectWeakPointer<PersDialogControl>();
    root = ObjectSmartPointer<ControlContainer>();
    ObjectSmartPointer<Control> made = Build(DialogXml());
    EXPECT_TRUE(made.IsKindOf<PersDialogControl>());
}

} // namespace CZ_TEST_FILE
