#include "HeadFixture.h"
#include "game/core/files/DataFolder.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

namespace CZ_TEST_FILE {

namespace {

// The face's reaction centre: its position (100, 100) + (80, 50).
constexpr int CENTRE_X = 180;
constexpr int CENTRE_Y = 150;

class HeadControlTest : public HeadTest {
protected:
    // A head on a later visit of the menu: no first greeting.
    ObjectSmartPointer<HeadControl> MakeIdleHead(const std::string& xml = HeadXml())
    {
        PermanentStorage::SetLocalBool("first main menu enter", false);
        return MakeHead(xml);
    }

    static void Click(const ObjectSmartPointer<HeadControl>& head)
    {
        head->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
        head->OnMouseUp(ObjectSmartPointer<MouseUpEvent>(new MouseUpEvent(false)));
    }

    std::string LipsName(const ObjectSmartPointer<HeadControl>& head) const { return NameOf(head->GetLipsPicture()); }
};

} // namespace

// On a named player's first visit the greeting waits 2 s and then says
// "helloUser2"; the store notes at once that the first visit has come.
TEST_F(HeadControlTest, TheFirstVisitIsGreetedTwoSecondsLater)
{
    ObjectSmartPointer<HeadControl> head = MakeHead();
    EXPECT_FALSE(PermanentStorage::GetLocalBool("first main menu enter"));
    EXPECT_FALSE(head->IsGreetingActive());
    EXPECT_EQ(head->GetGreetingDelay(), 2.0f);
    EXPECT_EQ(head->GetGreeting().GetLines(), (std::vector<std::string>{"B B"}));
    EXPECT_EQ(head->GetGreeting().GetText(), "A _username_");

    Run(head, 2.0f - FRAME);
    EXPECT_FALSE(head->IsGreetingActive());
    head->Update(FRAME);
    EXPECT_TRUE(head->IsGreetingActive());
    EXPECT_EQ(head->GetGreetingDelay(), -1.0f);

    head = ObjectSmartPointer<HeadControl>();
    ObjectSmartPointer<HeadControl> later = MakeHead();
    EXPECT_EQ(later->GetGreetingDelay(), -1.0f);
    EXPECT_TRUE(later->GetGreeting().IsIdle());
}

TEST_F(HeadControlTest, APlayerWithoutANameIsNotGreeted)
{
    // A first start: a store without players, so none is active. The store
    // makes no player of the empty name.
    PermanentStorage::Unload();
    TempDir::Write(GetDataFolderPath() + "Storage.xml", "<Storage><Globals/></Storage>");
    PermanentStorage::Load();
    ASSERT_EQ(PermanentStorage::GetActivePlayerName(), "");
    PermanentStorage::SetLocalBool("first main menu enter", true);
    ObjectSmartPointer<HeadControl> head = MakeHead();
    EXPECT_EQ(head->GetGreetingDelay(), -1.0f);
    EXPECT_FALSE(PermanentStorage::GetLocalBool("first main menu enter"));
    Run(head, 3.0f);
    EXPECT_FALSE(head->IsGreetingActive());
}

// The face follows the greeting's lips queue item by item (an item's eyebrow
// switches the brows, 0 leaves them), and the greeting ends after the last item.
TEST_F(HeadControlTest, TheGreetingTimesTheLipsAndBrows)
{
    ObjectSmartPointer<HeadControl> head = MakeHead();
    std::vector<std::string> changes;
    std::string seen;
    for (int frame = 1; frame <= 4 * 64; ++frame) {
        head->Update(FRAME);
        std::string now = LipsName(head) + "/" + NameOf(head->GetBrowPicture()) + "/" +
                          (head->IsGreetingActive() ? "speaking" : "idle");
        if (now != seen)
            changes.push_back(std::to_string(frame) + " " + now);
        seen = now;
    }
    // Frame 128 is the 2 s mark; the items last 0.5, 0.25 and 0.5 s, the
    // first counted from that frame's own time.
    EXPECT_EQ(changes,
              (std::vector<std::string>{"1 lips0/brow0/idle", "128 lips1/brow0/speaking", "159 lips2/brow1/speaking",
                                        "175 lips0/brow1/speaking", "207 lips0/brow1/idle"}));
    EXPECT_EQ(head->GetLidIndex(), 2);
}

// A later "hello user" speaks the template's own text for the current player.
TEST_F(HeadControlTest, HelloUserSpeaksTheTemplateForThePlayer)
{
    ObjectSmartPointer<HeadControl> head = MakeIdleHead();
    head->ReceiveMessage("hello user");
    EXPECT_TRUE(head->IsGreetingActive());
    EXPECT_EQ(head->GetGreeting().GetLines(), (std::vector<std::string>{"A BAB"}));
    head->Update(FRAME);
    EXPECT_EQ(LipsName(head), "lips1");

    std::string failure = FailureOf([&] { head->ReceiveMessage("hello user!"); });
    EXPECT_THAT(failure, ::testing::HasSubstr("hello user!"));
    EXPECT_THAT(failure, ::testing::HasSubstr("Head"));
}

// Over ten minutes of idling, with the pointer coming near now and then, the
// face passes through all nine states, each change one the animation allows;
// blinks last 0.15 s, idle events come at least 3 s apart, and a long blink
// never comes within 8 s of the last long blink or sweep.
TEST_F(HeadControlTest, TheIdleFaceGoesThroughItsNineStates)
{
    ObjectSmartPointer<HeadControl> head = MakeIdleHead();
    const std::set<std::pair<int, int>> byUpdate = {{0, 1}, {0, 2}, {0, 7}, {1, 0}, {2, 4}, {2, 5},
                                                    {3, 6}, {4, 3}, {5, 3}, {6, 0}, {7, 0}, {8, 6}};
    std::set<int> states = {head->GetState()};
    std::vector<std::string> wrong;
    int stateFrames = 0;
    double lastEvent = -100, lastLongBlinkOrSweep = 0;
    const int frames = 600 * 64;
    for (int frame = 1; frame <= frames; ++frame) {
        double now = frame * double(FRAME);
        if (frame % (23 * 64) == 0) {
            int before = head->GetState();
            MoveMouse(head, CENTRE_X + 30, CENTRE_Y - 40);
            int after = head->GetState();
            if (after != before && after != HeadControl::MULTI_BLINK && after != HeadControl::SWEEP)
                wrong.push_back("reaction " + std::to_string(before) + "->" + std::to_string(after));
            if (after != before)
                stateFrames = 0;
        }
        int before = head->GetState();
        head->Update(FRAME);
        int after = head->GetState();
        states.insert(after);
        if (before == HeadControl::SWEEP || after == HeadControl::SWEEP)
            lastLongBlinkOrSweep = now;
        if (after == before) {
            ++stateFrames;
            continue;
        }
        if (byUpdate.count({before, after}) == 0)
            wrong.push_back(std::to_string(before) + "->" + std::to_string(after) + " at " + std::to_string(now));
        if (before == HeadControl::BLINK && stateFrames != 9)
            wrong.push_back("blink of " + std::to_string(stateFrames + 1) + " frames at " + std::to_string(now));
        if (before == HeadControl::IDLE) {
            if (now - lastEvent < 3.0)
                wrong.push_back("event after " + std::to_string(now - lastEvent) + " s at " + std::to_string(now));
            lastEvent = now;
        }
        if (after == HeadControl::LONG_BLINK) {
            if (now - lastLongBlinkOrSweep < 8.0)
                wrong.push_back("long blink after " + std::to_string(now - lastLongBlinkOrSweep) + " s");
            lastLongBlinkOrSweep = now;
        }
        stateFrames = 0;
    }
    EXPECT_EQ(states, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(wrong, std::vector<std::string>());
}

// The iris path runs from lower left through the rest point to upper right.
TEST_F(HeadControlTest, TheIrisRestsInTheMiddleOfItsPath)
{
    ObjectSmartPointer<HeadControl> head = MakeIdleHead();
    EXPECT_EQ(head->GetIrisPos(), 0.5f);
    EXPECT_EQ(head->GetIrisOffset(), FPoint());
    EXPECT_EQ(head->GetLidIndex(), 2);
    EXPECT_EQ(NameOf(head->GetLidPicture()), "lid2");
    EXPECT_EQ(LipsName(head), "lips0");
}

// The pointer reacts within 80 pixels of the face's centre, by move or by press.
TEST_F(HeadControlTest, ThePointerWithin80PixelsMakesTheFaceReact)
{
    struct Case {
        int dx, dy;
        bool reacts;
    };
    const Case cases[] = {{0, 0, true},   {80, 0, true},    {0, -80, true}, {48, 64, true},
                          {81, 0, false}, {-57, 57, false}, {0, 81, false}};
    for (const Case& c : cases) {
        ObjectSmartPointer<HeadControl> head = MakeIdleHead();
        MoveMouse(head, CENTRE_X + c.dx, CENTRE_Y + c.dy);
        EXPECT_EQ(head->GetLastReaction() != 0, c.reacts) << c.dx << "," << c.dy;
        EXPECT_EQ(head->GetReactionLock() > 0, c.reacts) << c.dx << "," << c.dy;
    }
    // A press reacts at the pointer's last place once the lock is over.
    ObjectSmartPointer<HeadControl> pressed = MakeIdleHead();
    pressed->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
    EXPECT_EQ(pressed->GetLastReaction(), 0);
    MoveMouse(pressed, CENTRE_X, CENTRE_Y);
    int first = pressed->GetLastReaction();
    Run(pressed, 3.1f);
    pressed->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
    EXPECT_NE(pressed->GetLastReaction(), first);
}

// A reaction locks the next for 2.5 to 3 s of idling, never repeats its kind,
// and shows its kind: a smirk with half-closed eyes, a smiling blink, or a sweep of the eyes.
TEST_F(HeadControlTest, ReactionsTakeTurnsAndWaitForTheirLock)
{
    ObjectSmartPointer<HeadControl> head = MakeIdleHead();
    int last = 0;
    std::set<int> kinds;
    for (int i = 0; i < 12; ++i) {
        MoveMouse(head, CENTRE_X, CENTRE_Y);
        int kind = head->GetLastReaction();
        EXPECT_NE(kind, last);
        kinds.insert(kind);
        float lock = head->GetReactionLock();
        EXPECT_GE(lock, 2.5f);
        EXPECT_LT(lock, 3.0f);
        switch (kind) {
        case 1:
            EXPECT_EQ(head->GetLidIndex(), 1);
            EXPECT_EQ(NameOf(head->GetLidPicture()), "lid1");
            EXPECT_EQ(LipsName(head), "lips1");
            EXPECT_EQ(head->GetBrowIndex(), 0);
            break;
        case 2:
            EXPECT_EQ(head->GetState(), HeadControl::MULTI_BLINK);
            EXPECT_EQ(NameOf(head->GetLidPicture()), "eyeClose");
            EXPECT_EQ(LipsName(head), "lips2");
            break;
        default:
            EXPECT_EQ(head->GetState(), HeadControl::SWEEP);
            EXPECT_EQ(head->GetLidIndex(), 2);
            break;
        }
        last = kind;
        Run(head, lock - 0.1f);
        MoveMouse(head, CENTRE_X, CENTRE_Y);
        EXPECT_EQ(head->GetLastReaction(), kind);
        Run(head, 0.2f);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
}

// The lock counts down while the face idles and starts again from 0 at -1100 s.
TEST_F(HeadControlTest, TheReactionLockStartsAgainAfterItsFloor)
{
    ObjectSmartPointer<HeadControl> head = MakeIdleHead();
    MoveMouse(head, CENTRE_X, CENTRE_Y);
    float lock = head->GetReactionLock();
    for (int i = 0; i < 1102; ++i)
        head->Update(1.0f);
    EXPECT_NEAR(head->GetReactionLock(), lock - 1102, 0.1f);
    head->Update(1.0f);
    EXPECT_EQ(head->GetReactionLock(), 0.0f);
}

TEST_F(HeadControlTest, TheGreetingAndTheExitQuestionHoldTheReactions)
{
    ObjectSmartPointer<HeadControl> greeting = MakeIdleHead();
    greeting->ReceiveMessage("hello user");
    MoveMouse(greeting, CENTRE_X, CENTRE_Y);
    EXPECT_EQ(greeting->GetLastReaction(), 0);
    greeting = ObjectSmartPointer<HeadControl>();

    // One reaction while the question is up; its lock does not run down until the question has gone.
    ObjectSmartPointer<HeadControl> bye = MakeIdleHead();
    bye->ReceiveMessage("bye user now");
    MoveMouse(bye, CENTRE_X, CENTRE_Y);
    int kind = bye->GetLastReaction();
    EXPECT_NE(kind, 0);
    float lock = bye->GetReactionLock();
    Run(bye, 10.0f);
    EXPECT_EQ(bye->GetReactionLock(), lock);
    MoveMouse(bye, CENTRE_X + 1, CENTRE_Y);
    EXPECT_EQ(bye->GetLastReaction(), kind);
    bye->ReceiveMessage("clear");
    Run(bye, lock + 0.1f);
    MoveMouse(bye, CENTRE_X, CENTRE_Y);
    EXPECT_NE(bye->GetLastReaction(), kind);
}

// The exit question shows at once at full alpha, with the screensaver check
// box for a new player, who also gets the screensaver switched on; the face
// follows its lips and stays on the last one until "clear".
TEST_F(HeadControlTest, ByeUserAsksTheExitQuestionAtOnce)
{
    ObjectSmartPointer<HeadControl> head = MakeIdleHead();
    head->ReceiveMessage("bye user ");
    EXPECT_TRUE(head->IsByeActive());
    EXPECT_EQ(head->GetBye().GetAlpha(), 1.0f);
    EXPECT_FALSE(head->GetBye().IsAutoHide());
    EXPECT_TRUE(head->GetBye().GetExtraControl() != NULL);
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("isScreensaverEnabled"));
    EXPECT_EQ(head->GetBye().GetLines(), (std::vector<std::string>{"AB BAB _username_"}));
    Frame frame = DrawFrame([&] { head->Draw(); });
    EXPECT_TRUE(Near(frame.Scene(PANEL_X + 115, PANEL_Y + 5), PANEL_COLOUR, 2));

    head->Update(FRAME);
    EXPECT_EQ(LipsName(head), "lips2");
    Run(head, 0.5f);
    EXPECT_EQ(LipsName(head), "lips1");
    Run(head, 5.0f);
    EXPECT_EQ(LipsName(head), "lips1");
    EXPECT_TRUE(head->IsByeActive());

    PermanentStorage::SetLocalBool("first main menu enter", true);
    head->ReceiveMessage("clear all");
    EXPECT_TRUE(head->IsByeActive());
    head->Update(FRAME);
    EXPECT_FALSE(head->IsByeActive());
    Frame gone = DrawFrame([&] { head->Draw(); });
    EXPECT_EQ(gone.Scene(PANEL_X + 115, PANEL_Y + 5), 0u);
    // The exit panel runs on until its fade-out is over.
    EXPECT_TRUE(PermanentStorage::GetLocalBool("first main menu enter"));
    Run(head, 0.75f);
    EXPECT_FALSE(head->GetBye().IsHiding());
    EXPECT_FALSE(PermanentStorage::GetLocalBool("first main menu enter"));
}

// The check box comes for new players and while the screensaver is off; a
// store without the switch counts it as off instead of stopping the program.
TEST_F(HeadControlTest, TheCheckBoxComesWhileTheScreensaverIsOff)
{
    struct Case {
        const char* screensaver;
        bool checkBox;
    };
    const Case cases[] = {{"on", false}, {"off", true}, {"unset", true}};
    for (const Case& c : cases) {
        PermanentStorage::SetLocalBool("New User", false);
        if (std::string(c.screensaver) == "unset") {
            if (PermanentStorage::IsGlobalNameDefined("isScreensaverEnabled"))
                PermanentStorage::UndefGlobalName("isScreensaverEnabled");
        } else {
            PermanentStorage::SetGlobalBool("isScreensaverEnabled", std::string(c.screensaver) == "on");
        }
        ObjectSmartPointer<HeadControl> head = MakeIdleHead();
        head->ReceiveMessage("bye user ");
        EXPECT_EQ(head->GetBye().GetExtraControl() != NULL, c.checkBox) << c.screensaver;
        EXPECT_EQ(PermanentStorage::GetGlobalBoolOrDef("isScreensaverEnabled", false),
                  std::string(c.screensaver) == "on");
    }
}

// The buttons and the check box get the pointer in the panel's coordinates;
// a click on Yes sends its message, with the pressed cursor over it.
TEST_F(HeadControlTest, TheExitQuestionsButtonsAndCheckBoxTakeThePointer)
{
    ObjectSmartPointer<HeadControl> head = MakeIdleHead();
    MoveMouse(head, PANEL_X + 15, PANEL_Y + 15);
    Click(head);
    EXPECT_EQ(heard, Lines());

    head->ReceiveMessage("bye user ");
    MoveMouse(head, PANEL_X + 15, PANEL_Y + 15);
    Click(head);
    MoveMouse(head, PANEL_X + 65, PANEL_Y + 15);
    Click(head);
    EXPECT_EQ(heard, (Lines{"Answers:yes", "Answers:no"}));

    MoveMouse(head, PANEL_X + 15, PANEL_Y + 75);
    ProbeLog().clear();
    head->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
    EXPECT_THAT(ProbeLog(), ::testing::Contains("check:down"));
}

// "bye user " during the greeting hides it at the next update; the question shows at once.
TEST_F(HeadControlTest, ByeUserDuringTheGreetingTakesOver)
{
    ObjectSmartPointer<HeadControl> head = MakeHead();
    Run(head, 2.25f);
    ASSERT_TRUE(head->IsGreetingActive());
    head->ReceiveMessage("bye user ");
    EXPECT_TRUE(head->IsByeActive());
    EXPECT_TRUE(head->GetGreeting().IsHiding());
    EXPECT_EQ(head->GetBrowIndex(), 0);
    head->Update(FRAME);
    EXPECT_FALSE(head->IsGreetingActive());
    head->Update(FRAME);
    EXPECT_EQ(LipsName(head), "lips2");
}

// "clear" with nothing shown cancels the pending first greeting.
TEST_F(HeadControlTest, ClearCancelsThePendingGreeting)
{
    ObjectSmartPointer<HeadControl> head = MakeHead();
    head->ReceiveMessage("clear");
    EXPECT_EQ(head->GetGreetingDelay(), -1.0f);
    Run(head, 3.0f);
    EXPECT_FALSE(head->IsGreetingActive());
}

// A speech naming a picture the face lacks is refused when the head is built,
// instead of reading past the face's pictures later.
TEST_F(HeadControlTest, ASpeechMayOnlyNameTheFacesPictures)
{
    AddSpeech("HeadGreeting", "headHello", "<lips number='3' time='0.5'/>");
    EXPECT_THAT(FailureOf([&] { MakeIdleHead(); }),
                ::testing::HasSubstr("Speech template 'HeadGreeting' names lips picture 3"));
    AddSpeech("HeadGreeting", "headHello", "<lips number='0' time='0.5' eyebrow='2'/>");
    EXPECT_THAT(FailureOf([&] { MakeIdleHead(); }), ::testing::HasSubstr("names eyebrow picture 2"));
}

// A face of one lip and one brow picture idles and reacts on its only pictures.
TEST_F(HeadControlTest, AFaceWithFewPicturesShowsWhatItHas)
{
    AddSpeech("HeadGreeting", "headHello", "<lips number='0' time='0.5'/>");
    AddSpeech("HeadBye", "headBye", "<lips number='0' time='0.5'/>");
    std::string xml = HeadXml();
    for (const char* extra : {"<lips minTime='1' maxTime='2'><texture textureId='lips1'/></lips>",
                              "<lips minTime='1' maxTime='2'><texture textureId='lips2'/></lips>",
                              "<eyebrow><texture textureId='brow1'/></eyebrow>"})
        xml.erase(xml.find(extra), std::string(extra).size());
    ObjectSmartPointer<HeadControl> head = MakeIdleHead(xml);
    std::set<std::string> shown;
    for (int second = 0; second < 120; ++second) {
        if (second % 4 == 0)
            MoveMouse(head, CENTRE_X, CENTRE_Y);
        Run(head, 1.0f);
        shown.insert(LipsName(head) + "/" + NameOf(head->GetBrowPicture()));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"lips0/brow0"}));
}

TEST_F(HeadControlTest, AFaceNeedsItsPictures)
{
    std::string xml = HeadXml();
    std::string eye = "<eye><lid textureId='lid2'/><iris textureId='iris2'/></eye>";
    std::string twoEyes = xml;
    twoEyes.erase(twoEyes.find(eye), eye.size());
    EXPECT_EQ(Refusal([&] { MakeIdleHead(twoEyes); }), "Assertion failed in HeadControl.cpp");
    std::string noGoggle = xml;
    std::string goggle = "<eyeGoggle textureId='goggle'/>";
    noGoggle.erase(noGoggle.find(goggle), goggle.size());
    EXPECT_EQ(FailureOf([&] { MakeIdleHead(noGoggle); }), "talking head without \"eyeGoggle\"");
}

TEST_F(HeadControlTest, TheHeadIsBuiltByName)
{
    ObjectSmartPointer<Control> control = Build(HeadXml());
    EXPECT_TRUE(control.IsKindOf<HeadControl>());
    MessageServer::SendMessage("Head", "hello user");
    EXPECT_TRUE(control.DynamicCast<HeadControl>()->IsGreetingActive());
}

} // namespace CZ_TEST_FILE
