/*
 * Follows the shop's fish bar through its filling, celebration, change of cup and preview. The bar
 * takes its value from the player's permanent storage, and the tests steer it by storing a new
 * value or by sending it a message. Time passes only through Update, which Run repeats in small
 * steps; then the pixels, the sounds heard and the count of effects are compared. Make stores the
 * value before it builds the bar, so a bar may start half full, full or beyond full.
 */
#include "../../gui/SoundsHeard.h"
#include "ControlDrawingFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/controls/status/ProgressBarControl.h"
#include "game/media/ParticleFixture.h"
#include "game/media/particles/EffectObserver.h"
#include "game/storage/store/PermanentStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// The storage key the bar arrives at from ".tankId. FishIndicator" once the current tank is set to
// "1".
const char* const VALUE = "1 FishIndicator";
const char* const CUP = "1 Cup";
const std::uint32_t BLACK = 0x000000u;
const std::uint32_t GREY = 0x202020u;
const std::uint32_t GREEN = 0x008000u;
const std::uint32_t RED = 0xFF0000u;
const std::uint32_t WHITE = 0xFFFFFFu;

int Red(std::uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
int Green(std::uint32_t rgb) { return int(rgb >> 8 & 0xFF); }
// The only blue picture is the 100 % one, and the filling below it has no blue, so this channel
// measures how far that picture has faded in.
int Blue(std::uint32_t rgb) { return int(rgb & 0xFF); }

// The shop's fish indicator at (100, 50): a grey background 202 x 20, a
// green filling from (104, 54), 12 high, the red cup at (310, 50), the blue
// 100 % picture at (174, 53), a white marker 2 x 14 and the effect "cheer"
// at (120, 62).
std::string Bar(const std::string& extra = "")
{
    return "<ProgressBarControl><position x=\"100\" y=\"50\"/><messageReceiver name=\"FishIndicator\"/>"
           "<megaPos x=\"210\" y=\"0\"/><indPos x=\"4\" y=\"4\"/><textures backgroundId=\"back\" "
           "fillingId=\"middle\" fillingStart=\"start\" fillingEnd=\"end\"/><variables ind=\".tankId. "
           "FishIndicator\" cup=\".tankId. Cup\"/><flash color=\"#FFFFFF\" period=\"0.5\" maxAlpha=\"0.5\"/>"
           "<change speed=\"194\"/><verticalLine textureId=\"line\" startOffset=\"6\" flashOffset=\"4\"/>" +
           extra + "</ProgressBarControl>";
}

const char* const CHEER = "<effect name=\"cheer\" x=\"20\" y=\"12\"/>";

class ProgressBarDrawingTest : public ParticleTest {
protected:
    // The controls are let go in TearDown.
    ~ProgressBarDrawingTest() noexcept override {}

    void SetUp() override
    {
        ParticleTest::SetUp();
        RegisterCommonControls();
        // A player who exists already is used again with what was stored before, so the tank and
        // the cup are set anew for every test.
        if (!PermanentStorage::DoesPlayerExist("Tester"))
            PermanentStorage::CreatePlayer("Tester");
        PermanentStorage::SetActivePlayer("Tester");
        PermanentStorage::SetLocalString("Current Tank", "1");
        PermanentStorage::SetLocalString(CUP, "None");
        AddPicture("back", 202, 20, 0xFF202020u);
        AddPicture("start", 3, 12, 0xFF008000u);
        AddPicture("middle", 10, 12, 0xFF008000u);
        AddPicture("end", 3, 12, 0xFF008000u);
        AddPicture("mega_ind", 30, 30, 0xFFFF0000u);
        AddPicture("100percents", 40, 10, 0xFF0000FFu);
        AddPicture("line", 2, 14, 0xFFFFFFFFu);
        WriteParticlePicture("white.png");
        LoadStillEffect("cheer");
    }
    void TearDown() override
    {
        bar = ObjectSmartPointer<ProgressBarControl>();
        // Runs the observer once with no time passing, after the bar has let go of its effects and
        // before the base fixture is taken down.
        Core::GetEffectObserver().Update(0);
        ParticleTest::TearDown();
    }

    void AddPicture(const std::string& name, int width, int height, std::uint32_t argb)
    {
        WritePicture(name + ".png", width, height, [argb](int, int) { return argb; });
        // Point filtering keeps neighbouring colours from mixing at the edges, which the exact
        // pixel comparisons rely on.
        registered[name] = TextureFactory(Description({{"path", folder.File(name + ".png")},
                                                       {"upload", "always"},
                                                       {"storage", "disk-preload"},
                                                       {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath(name, registered[name]);
    }

    void Make(float value, const std::string& xml = Bar())
    {
        bar = ObjectSmartPointer<ProgressBarControl>();
        // Stored before the bar is built, so that it starts from this value and does not see it as
        // a change.
        PermanentStorage::SetLocalFloat(VALUE, value);
        bar = ObjectWeakPointer<Control>(CreateControl(ObjectWeakPointer<Control>(), ParseXml(xml)))
                  .DynamicCast<ProgressBarControl>();
        // The factory's link is the first hard one.
        ASSERT_TRUE(bar != NULL);
    }

    void Run(float seconds, float dt = 0.125f)
    {
        // The half step of slack keeps rounding from adding an update: Run(2) makes 16 of 0.125 s.
        // That default step is exact in binary, so sums such as 2.125 + 0.125 meet their moment
        // without error.
        for (float t = 0; t < seconds - dt / 2; t += dt)
            bar->Update(dt);
    }

    Frame Drawn()
    {
        StartFrame();
        bar->Draw();
        return FinishFrame();
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("FishIndicator", message); }

    ObjectSmartPointer<ProgressBarControl> bar;
};

TEST_F(ProgressBarDrawingTest, TheFillingCoversTheValuesWidthOnTheBackground)
{
    struct Case {
        float value;
        // The full filling is 194 wide and starts at 104. A value of 0.5 gives 97 pixels, ending
        // at 200; 0.25 gives 48.5, cut to 48, ending at 151.
        int lastFilled;
    } cases[] = {{0.5f, 200}, {0.25f, 151}, {0.999f, 295}};
    for (const Case& c : cases) {
        Make(c.value);
        // At 194 pixels a second even a full bar settles within one second.
        Run(2);
        Frame frame = Drawn();
        EXPECT_EQ(frame.Scene(103, 60), GREY) << c.value;
        EXPECT_EQ(frame.Scene(104, 60), GREEN) << c.value;
        EXPECT_EQ(frame.Scene(c.lastFilled, 60), GREEN) << c.value;
        EXPECT_EQ(frame.Scene(c.lastFilled + 1, 60), GREY) << c.value;
        EXPECT_EQ(frame.Scene(104, 53), GREY) << c.value;
        EXPECT_EQ(frame.Scene(99, 60), BLACK) << c.value;
        // No cup before the first one.
        EXPECT_EQ(frame.Scene(320, 60), BLACK) << c.value;
    }
}

TEST_F(ProgressBarDrawingTest, ABarBuiltFullFadesIn100PercentAfterASecondWithoutACelebration)
{
    SoundsHeard sounds({"100percents", "stars_showing"});
    Make(1.0f, Bar(CHEER));
    struct Step {
        float time;
        int blue;
    };
    float elapsed = 0;
    for (Step step : {Step{0.875f, 0}, Step{1.125f, 159}, Step{1.25f, 255}, Step{3.0f, 255}}) {
        // The times in the table count from the start, so only the difference is run: 7 updates,
        // then 2, 1 and 14.
        Run(step.time - elapsed);
        elapsed = step.time;
        EXPECT_NEAR(Blue(Drawn().Scene(200, 58)), step.blue, 2) << "at " << step.time;
    }
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{});
    EXPECT_EQ(bar->GetEffects().Count(), 0u);
}

TEST_F(ProgressBarDrawingTest, ReachingFullCelebratesWithTheEffectOnceAndTheSoundAtEveryCelebration)
{
    SoundsHeard sounds({"100percents", "stars_showing"});
    Make(0.5f, Bar(CHEER));
    Run(2);
    // Reading the sounds also clears them, so each later comparison covers only what was heard
    // since the one before.
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{});

    PermanentStorage::SetLocalFloat(VALUE, 1.0f);
    // No message is sent; the bar notices the new stored value by itself in Update.
    bar->Update(0.125f);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"100percents"}) << "in the same update";
    ASSERT_EQ(bar->GetEffects().Count(), 1u);
    // The effect is moved on by the observer, not by the bar, and needs this update before it is
    // looked for in the frame.
    Core::GetEffectObserver().Update(0.01f);
    EXPECT_EQ(Drawn().Scene(120, 62), WHITE) << "the effect at its place";

    // The picture a second later, fading in.
    Run(1);
    EXPECT_LT(Blue(Drawn().Scene(200, 58)), 200);
    Run(0.25f);
    EXPECT_EQ(Blue(Drawn().Scene(200, 58)), 255);

    PermanentStorage::SetLocalFloat(VALUE, 0.5f);
    Run(2);
    EXPECT_EQ(Blue(Drawn().Scene(200, 58)), 0) << "gone with the full bar";
    // Once the effect has been shown, filling up again is not celebrated by itself.
    PermanentStorage::SetLocalFloat(VALUE, 1.0f);
    Run(0.5f);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{});

    // A celebration the shop asks for sounds again, without a second effect.
    Send("start effect at 0.5");
    // Four updates bring the time to 0.5 without a sound; the celebration comes with the next one.
    Run(0.5f);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{});
    bar->Update(0.125f);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"100percents"});
    EXPECT_EQ(bar->GetEffects().Count(), 1u) << "no second effect";
}

TEST_F(ProgressBarDrawingTest, AfterTheLastCupReachingFullIsNotCelebrated)
{
    SoundsHeard sounds({"100percents"});
    // With the last cup already won, going from 1.5 to 2.0 must bring neither sound nor effect.
    PermanentStorage::SetLocalString(CUP, "Gold");
    Make(1.5f, Bar(CHEER));
    Run(2);
    PermanentStorage::SetLocalFloat(VALUE, 2.0f);
    Run(0.5f);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{});
    EXPECT_EQ(bar->GetEffects().Count(), 0u);
}

TEST_F(ProgressBarDrawingTest, TheCupComesInWithAFlashAndTheFillingRunsDownFromFull)
{
    SoundsHeard sounds({"100percents", "stars_showing"});
    Make(1.5f);
    Run(2);
    // The stored value is 1.5, but without a cup the width stops at the full 194.
    EXPECT_EQ(bar->GetFlashWidth(), 194) << "full in the first stage";
    Send("overcup 2.25");
    // Makes 17 updates, one short of the 2.25 s in the message; the single update below brings the
    // cup.
    Run(2.125f);
    EXPECT_EQ(bar->GetCup(), "None");
    EXPECT_EQ(Drawn().Scene(320, 60), BLACK);
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{});

    bar->Update(0.125f);
    EXPECT_EQ(bar->GetCup(), "Silver");
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"stars_showing"});
    int atStart = Red(Drawn().Scene(320, 60));
    Run(0.375f);
    int halfway = Red(Drawn().Scene(320, 60));
    EXPECT_LT(atStart, halfway) << "fading in with a flash";
    // Together with the update that brought the cup, 0.5 s have passed: 194 - 0.5 * 194 = 97, the
    // width for the 0.5 left of 1.5 in the second stage.
    EXPECT_GT(atStart, 0);
    // From 194 down to the second stage's 97 pixels in half a second.
    EXPECT_EQ(bar->GetFlashWidth(), 97);
    EXPECT_EQ(bar->GetState(), ProgressBarControl::HOLDING);
    Run(1);
    EXPECT_EQ(Drawn().Scene(320, 60), RED) << "the cup stays";
}

TEST_F(ProgressBarDrawingTest, ThePreviewedPartPulsesAndTheMarkerShowsWhereTheSolidPartEnds)
{
    Make(0.5f);
    Run(2);
    EXPECT_EQ(Drawn().Scene(198, 64), GREEN) << "no flashing part, no marker";
    Send("hint value add 0.25");
    // 48 pixels at 194 a second; then a whole number of flash periods.
    Run(3);
    Frame still = Drawn();
    // Half a flash period of 0.5 s, which takes the pulse from its lowest point to its highest.
    Run(0.25f);
    Frame pulsing = Drawn();
    // The solid part stays as it is; the flashing part brightens.
    EXPECT_EQ(still.Scene(150, 58), GREEN);
    EXPECT_EQ(pulsing.Scene(150, 58), GREEN);
    EXPECT_EQ(still.Scene(224, 58), GREEN);
    // The flash adds half of the filling's own colour: 0x80 + 0x40 = 0xC0. Red has nothing to add
    // to and stays 0, although the flash colour is white.
    EXPECT_NEAR(Green(pulsing.Scene(224, 58)), 0xC0, 3);
    EXPECT_EQ(Red(pulsing.Scene(224, 58)), 0);
    // The marker at the solid part's end (97), 2 above the bar's foot.
    EXPECT_EQ(still.Scene(198, 64), WHITE);
}

} // namespace

} // namespace CZ_TEST_FILE
