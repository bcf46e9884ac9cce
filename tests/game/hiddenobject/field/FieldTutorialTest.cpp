/*
 * Checks when a level shows its tutorials: the persona's messages and the window about hints.
 * Whether one appears depends on the mode, the stage, what the player has already seen, the time
 * without a find and the hints at hand. Each test prepares these in the storage and the parts,
 * builds the field, runs the clock in steps of a second and reads what the dialogs were told. The
 * flags of seen tutorials live in the permanent storage and so carry over from one level to the
 * next, while the clock belongs to a single level.
 */
#include "FieldFixture.h"

#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const FPoint FIRST(100, 100);
const FPoint NOWHERE(500, 500);
// A hint item the window about hints can point at, and one too far left for
// it: its window would begin at x 380.
const FPoint HINT_IN_REACH(600, 300);
// The window begins 70 to the left of the item: 450 - 70 = 380 is too far left, while 600 - 70 =
// 530 fits.
const FPoint HINT_TOO_FAR_LEFT(450, 300);

// What opening the window for HINT_IN_REACH sends, in order. The arrow is the item's position less
// 2 (600 gives 598, 300 gives 298) and the window's corner is the position less 70 (530 and 230).
// The texts are defined before the instance is created, and the window is shown last.
const Lines HINT_WINDOW = {"ispy_hints:template ISpyHint",
                           "ispy_hints:defineText [arrowX] 598",
                           "ispy_hints:defineText [arrowY] 298",
                           "ispy_hints:defineText [windowX] 530",
                           "ispy_hints:defineText [windowY] 230",
                           "ispy_hints:create top instance",
                           "ISpyHint:show"};

// The field with the holder of the window about hints and the window itself
// listening; a player whose tutorials the test chooses.
class FieldTutorialTest : public FieldTest {
public:
    ~FieldTutorialTest() noexcept override {}

protected:
    // The additional receivers write into the same record as the fixture's own, so the order of
    // messages between the holder, the window and the persona can be compared.
    void SetUp() override
    {
        FieldTest::SetUp();
        for (const char* name : {"ispy_hints", "ISpyHint"})
            receivers.push_back(std::make_unique<RecordingReceiver>(name, heard));
    }

    // The clock is started and the level runs until half a second before
    // that many seconds of play, in steps of a second; a find may come first.
    void Play(int seconds, bool hitFirst = false)
    {
        StartPlaying();
        if (hitFirst)
            Click(FIRST);
        // StartPlaying already leaves half a second on the clock, so one step fewer is run.
        // Play(21) ends at 20.5 s, just past a threshold of 20 s, and Play(19) ends at 18.5 s,
        // before it. Play(1) makes no further step at all; a tutorial due at once has appeared by
        // then.
        PlayOn(seconds - 1);
    }
    // Goes on without starting the clock, for a level that is already running. Each second is a
    // separate update, so a tutorial gets its chance at every step and not just at the end.
    void PlayOn(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            field->Update(1);
    }

    // What the persona, the window about hints and its holder were told.
    Lines Tutorials()
    {
        // Reading through Heard empties the whole record, including the lines that are filtered
        // out here. A test that also needs messages to other receivers must read Heard itself, and
        // a result needed twice must be kept.
        Lines lines;
        for (const std::string& line : Heard())
            if (line.rfind("ISpyPersDialog:", 0) == 0 || line.rfind("ispy_hints:", 0) == 0 ||
                line.rfind("ISpyHint:", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    static void Unsee(const std::string& name)
    {
        // The window about hints keeps its flag under a name of its own, without the "message
        // [...]" form the persona's messages share.
        if (name == "hint about hint")
            PermanentStorage::SetLocalBool("Shown hint about hint", false);
        else
            PermanentStorage::SetLocalBool("Shown message [" + name + "]", false);
    }
};

// Runs a table of single levels. In the cases for a known player one tutorial is left unseen as a
// rule, so whatever appears, or stays away, can be put down to that tutorial's own conditions.
TEST_F(FieldTutorialTest, EachTutorialShowsWhenItsPlayerAndTimeHaveComeToIt)
{
    struct Case {
        const char* mode;
        int stage;
        // The tutorials the player has not seen; "all" for a new player.
        std::vector<const char*> unseen;
        // The argument for Play, so the clock ends half a second below this number. Pairs such as
        // 19 and 21 or 39 and 41 lie on the two sides of a threshold.
        int seconds;
        bool hitFirst;
        bool relaxed;
        // The seahorses the player owns, stored as "nHints". They are separate from hintItems, the
        // hint items lying in the level: one message asks for the former and another for the
        // latter.
        int hints;
        std::vector<FPoint> hintItems;
        Lines expected;
        // Whether the field counts a tutorial window as open, which lets clicks through under it.
        // This holds for the submersion hint as well as for the window about hints, but not for
        // the other persona messages.
        bool windowOpen;
        const char* why;
    };
    // Most tutorials have a case that shows them and further cases that change one condition, such
    // as the stage, the time, an earlier find or the hints, and expect silence.
    const Case cases[] = {
        {"submersion",
         0,
         {"all"},
         1,
         false,
         false,
         2,
         {},
         {"ISpyPersDialog:show ispy_submersion"},
         false,
         "a new player's first level explains itself as soon as the clock runs"},
        {"submersion",
         0,
         {"ispy_submersion_hint"},
         19,
         false,
         false,
         2,
         {},
         {},
         false,
         "the submersion hint waits for 20 s without a find"},
        {"submersion",
         0,
         {"ispy_submersion_hint"},
         21,
         false,
         false,
         2,
         {},
         {"ISpyPersDialog:show ispy_submersion_hint"},
         true,
         "the submersion hint, clicks still count under it"},
        {"submersion", 0, {"ispy_submersion_hint"}, 21, true, false, 2, {}, {}, false, "a find spares the hint"},
        {"submersion", 1, {"ispy_submersion_hint"}, 21, false, false, 2, {}, {}, false, "only in the first stage"},
        {"collector",
         0,
         {"ispy_submersion", "ispy_submersion_hint"},
         21,
         false,
         false,
         2,
         {},
         {},
         false,
         "the submersion messages belong to submersion"},
        {"collector", 2, {"ispy_timer"}, 39, false, false, 2, {}, {}, false, "the clock's message waits 40 s"},
        {"collector",
         2,
         {"ispy_timer"},
         41,
         false,
         false,
         2,
         {},
         {"ISpyPersDialog:show ispy_timer"},
         false,
         "the clock's message"},
        {"submersion", 2, {"ispy_timer"}, 41, false, true, 2, {}, {}, false, "a relaxed player has no clock"},
        {"collector",
         2,
         {"ispy_hints"},
         31,
         false,
         false,
         2,
         {},
         {"ISpyPersDialog:show ispy_hints"},
         false,
         "30 s without a find: the seahorses can help"},
        {"collector", 2, {"ispy_hints"}, 31, false, false, 0, {}, {}, false, "not without a seahorse"},
        {"submersion",
         1,
         {"ispy_hints2"},
         51,
         false,
         false,
         0,
         {HINT_IN_REACH},
         {"ISpyPersDialog:show ispy_hints2"},
         false,
         "50 s without a find: a hint item is waiting"},
        {"submersion", 0, {"ispy_hints2"}, 51, false, false, 0, {HINT_IN_REACH}, {}, false, "not in the first stage"},
        {"submersion", 1, {"ispy_hints2"}, 51, false, false, 0, {}, {}, false, "not without a hint item to find"},
        {"collector",
         2,
         {"ispy_collector"},
         1,
         false,
         false,
         2,
         {},
         {"ISpyPersDialog:show ispy_collector"},
         false,
         "the collector's rules"},
        {"diver",
         2,
         {"ispy_diver_intro"},
         1,
         false,
         false,
         2,
         {},
         {"ISpyPersDialog:show ispy_diver_intro"},
         false,
         "the diver's rules"},
        {"goldrush",
         2,
         {"ispy_goldrush"},
         1,
         false,
         false,
         2,
         {},
         {"ISpyPersDialog:show ispy_goldrush"},
         false,
         "the gold rush's rules"},
        {"collector",
         4,
         {"hint about hint"},
         11,
         false,
         false,
         2,
         {HINT_TOO_FAR_LEFT, HINT_IN_REACH},
         HINT_WINDOW,
         true,
         "the window about hints points at the first hint item it fits beside"},
        {"submersion",
         4,
         {"hint about hint"},
         9,
         false,
         false,
         2,
         {HINT_IN_REACH},
         {},
         false,
         "the window waits for 10 s without a find"},
        {"submersion",
         3,
         {"hint about hint"},
         11,
         false,
         false,
         2,
         {HINT_IN_REACH},
         {},
         false,
         "the window is for later stages"},
        {"goldrush",
         4,
         {"hint about hint"},
         11,
         false,
         false,
         2,
         {HINT_IN_REACH},
         {},
         false,
         "no window in a gold rush"},
        {"collector",
         4,
         {"hint about hint"},
         11,
         false,
         false,
         2,
         {HINT_TOO_FAR_LEFT},
         {},
         false,
         "no hint item the window fits beside"},
    };
    for (const Case& c : cases) {
        mode.mode = c.mode;
        // The comparison goes through std::string because comparing two const char* would compare
        // addresses. The list must hold at least one name, since front() is undefined on an empty
        // vector.
        SeeTutorials(c.unseen.front() == std::string("all") ? false : true);
        // The names are cleared one by one after SeeTutorials, which sets all the flags at once
        // and would overwrite them if it came later.
        for (const char* name : c.unseen)
            if (name != std::string("all"))
                Unsee(name);
        PermanentStorage::SetLocalInt("CurrentStage", c.stage);
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        // The number is stored even when it is 0. An undefined name would be filled with the
        // starting hints when the level is built, and the case without seahorses would be lost.
        PermanentStorage::SetLocalInt("nHints", c.hints);
        parts.hints = c.hintItems;
        ISpyFieldControl& f = MakeField();
        // Drops the messages of the level's start, so that what is read after Play comes from the
        // playing itself.
        Heard();
        Play(c.seconds, c.hitFirst);
        const Lines shown = Tutorials();
        EXPECT_EQ(shown, c.expected) << c.why;
        EXPECT_EQ(f.IsTutorialWindowOpen(), c.windowOpen) << c.why;
        // Whatever tutorial appears stops the clock, even one that lets clicks through, so reading
        // costs the player no time.
        if (!c.expected.empty()) {
            EXPECT_TRUE(f.GetStat().IsGameTimerStopped()) << c.why << ": the clock waits for the player";
        }
        // The flash is looked for in every case, not only where it is expected, so it would also
        // be noticed with a wrong tutorial or with none.
        const bool flashed =
            std::find(Level().calls.begin(), Level().calls.end(), "FlashHintTarget") != Level().calls.end();
        EXPECT_EQ(flashed, c.expected == Lines{"ISpyPersDialog:show ispy_submersion_hint"})
            << c.why << ": the hint item's target flashes with the submersion hint";
    }
}

// Two tutorials are due in the same level, after 30 s and after 40 s. The second is held back
// until 30 s of play have passed since the first, and the stored flags then keep both out of the
// next level.
TEST_F(FieldTutorialTest, ATutorialIsShownOncePerPlayerAndNotTooSoonAfterAnother)
{
    SeeTutorials(true);
    Unsee("ispy_timer");
    Unsee("ispy_hints");
    ISpyFieldControl& f = MakeField();
    Heard();
    // The clock ends at 30.5 s, the first step past 30 s. The next message can therefore come at
    // 60.5 s at the earliest.
    Play(31);
    EXPECT_EQ(Tutorials(), Lines{"ISpyPersDialog:show ispy_hints"});
    MessageServer::SendMessage("GameField", "persdialog is hidden");
    // Closing the message leads back to the welcome panel instead of starting the clock. These
    // lines go to other receivers, so the whole record is read here and not the filtered one.
    EXPECT_EQ(Heard(), (Lines{"Welcome ispy modal dialog:instantiate LevelInfoPanelTemplate", "info panel clock:Init",
                              "ISpyTargetsControl:Stop all flashes"}));
    // The welcome panel's own "start timer" lets the clock go on. The clock's
    // message is due after 40 s, but 30 s must pass after the last message.
    Play(30);
    // 30.5 s from before, half a second from StartPlaying and 29 steps make 60.0. That is past the
    // 40 s the message asks for but 29.5 s after the last one, so it still waits.
    EXPECT_EQ(f.GetStat().GetPlayClock(), 60.0f);
    EXPECT_EQ(Tutorials(), Lines{});
    // At 61.0 s the distance to the last message is 30.5 s, and the clock's message may appear.
    field->Update(1);
    EXPECT_EQ(Tutorials(), Lines{"ISpyPersDialog:show ispy_timer"});
    EXPECT_TRUE(PermanentStorage::GetLocalBool("Shown message [ispy_timer]"));

    // The next level of the same player.
    MakeField();
    Heard();
    // 89.5 s is beyond both thresholds and still inside the time limit, so silence here comes from
    // the stored flags and not from the end of the level.
    Play(90);
    EXPECT_EQ(Tutorials(), Lines{}) << "nothing twice";
}

// The window about hints stops the clock and takes clicks; misses under it
// may bring the persona's message about the penalty fish. Whichever of the two
// is closed first, the clock waits for the other and then starts once (a
// second start of a running clock is a broken invariant that ends the
// program).
TEST_F(FieldTutorialTest, TheClockWaitsUntilTheWindowAboutHintsAndAPersonaMessageAreBothClosed)
{
    // Both orders of closing are played through in levels of their own. The flags are set again
    // each time, because the round before has marked both tutorials as seen.
    for (bool windowFirst : {true, false}) {
        SeeTutorials(true);
        Unsee("hint about hint");
        // The message about the fish has to be unseen as well. Otherwise the four misses would
        // bring the fish without the persona, and a single closing would be enough to start the
        // clock.
        PermanentStorage::SetLocalBool("Shown message [ispy_badfishes]", false);
        PermanentStorage::SetLocalInt("CurrentStage", 4);
        mode.mode = "collector";
        parts.hints = {HINT_IN_REACH};
        ISpyFieldControl& f = MakeField();
        MessageServer::SendMessage("GameField", "it's time to show panel");
        Heard();
        Play(11);
        ASSERT_EQ(Tutorials(), HINT_WINDOW);
        for (int i = 0; i < 4; ++i)
            Click(NOWHERE);
        EXPECT_EQ(Tutorials(), Lines{"ISpyPersDialog:show ispy_badfishes"}) << "misses count under the window";
        // The two closing messages are swapped between the rounds while all the checks stay the
        // same. The window flag follows its own message: it is gone after the first closing in one
        // round and after the second in the other.
        const char* first = windowFirst ? "ISpyHint closed" : "persdialog is hidden";
        const char* second = windowFirst ? "persdialog is hidden" : "ISpyHint closed";
        MessageServer::SendMessage("GameField", first);
        EXPECT_TRUE(f.GetStat().IsGameTimerStopped()) << first;
        EXPECT_EQ(f.IsTutorialWindowOpen(), !windowFirst) << "clicks still count while the window stays";
        // An empty text means that nothing failed. Starting a clock that already runs would be
        // reported here.
        EXPECT_EQ(FailureOf([&] { MessageServer::SendMessage("GameField", second); }), "") << second;
        EXPECT_FALSE(f.GetStat().IsGameTimerStopped()) << second;
        EXPECT_FALSE(f.IsTutorialWindowOpen());
        const float before = f.GetStat().GetGameTime();
        field->Update(1);
        // The clock gains the full second at once, so going on after a tutorial does not bring
        // back the delay that follows the start of a level.
        EXPECT_FLOAT_EQ(f.GetStat().GetGameTime(), before + 1);
    }
}

// Two flags are involved. The temporary one records that this level has made its attempt, whether
// or not a window opened; the lasting one records that the player needs no further teaching.
TEST_F(FieldTutorialTest, TheWindowAboutHintsIsTriedOncePerLevelAndNeverAfterAFoundHintItem)
{
    SeeTutorials(true);
    Unsee("hint about hint");
    PermanentStorage::SetLocalInt("CurrentStage", 4);
    parts.hints = {HINT_TOO_FAR_LEFT};
    MakeField();
    Heard();
    Play(11);
    EXPECT_EQ(Tutorials(), Lines{});
    EXPECT_TRUE(PermanentStorage::GetLocalBool("temp:tried to show hint about hint"));
    // A hint item the window does fit beside is now put into the running level. The parts' list is
    // read when a level is built, so changing it here would come too late.
    Level().hints = {HINT_IN_REACH};
    field->Update(5);
    EXPECT_EQ(Tutorials(), Lines{}) << "tried already in this level";
    // The failed attempt does not count as shown, so a later level may try again.
    EXPECT_FALSE(PermanentStorage::GetLocalBool("Shown hint about hint"));

    // A hint item found teaches what the window would.
    ISpyFieldControl& next = MakeField();
    Heard();
    StartPlaying();
    // The find is reported by message, as a hint item does it. It counts as a hint hit in the
    // statistics and also sets the lasting flag, which was still false at the end of the level
    // before, without any window having been shown.
    MessageServer::SendMessage("GameField", "Found hint at 600:300");
    EXPECT_EQ(next.GetStat().GetHintHits(), 1);
    PlayOn(20);
    EXPECT_EQ(Tutorials(), Lines{});
    EXPECT_TRUE(PermanentStorage::GetLocalBool("Shown hint about hint"));
}

} // namespace

} // namespace CZ_TEST_FILE
