#include "ChooseItemFixture.h"

#include <cmath>
#include <cstdlib>

namespace CZ_TEST_FILE {

namespace {

const char* const FLY = "want to send:Choose tank fly cassete";
const char* const WANT_MOVIE = "want to send:Choose tank cassete tape";
const char* const ON_POSITION = "want to send:Cassete on position";

// Top speed of the reels, degrees a second; they start in 0.8 s and stop in 0.4 s.
constexpr float TOP_SPEED = 195.0f;

} // namespace

class ChooseCassetteTest : public ChooseItemTest {
protected:
    void SetUp() override
    {
        ChooseItemTest::SetUp();
        AddPicture("fullBackdrop", 800, 600, 0xFF000000u | ORANGE);
    }

    // Pressed, and flown until it lands in the player; the time that took.
    static float FlyIntoPlayer(ChooseControlCasset& tape)
    {
        tape.OnClick();
        float t = 0;
        for (; !tape.IsInPlayer() && t < 2; t += 0.01f)
            tape.Update(0.01f);
        return t;
    }

    Frame DrawOverBackdrop(ChooseControlCasset& tape)
    {
        return DrawFrame([&] {
            GetResourceManager().GetTexture("fullBackdrop")->Draw(0, 0);
            tape.Draw();
        });
    }
};

// Pressed, the cassette flies its way into the player in a second and gets
// there at (400, 126); from then the bars close in 0.6 s to 112 and 47
// pixels, the reels speed up to their top speed in 0.8 s, the screen
// darkens between 0.5 and 1.1 s, and at 1.1 s the cassette asks once for
// its movie.
TEST_F(ChooseCassetteTest, ThePressedCassetteFliesIntoThePlayerAndAsksForItsMovie)
{
    std::unique_ptr<ChooseControlCasset> tape = MakeTape(TapeSpec());
    itemsounds::Heard();
    tape->OnClick();
    EXPECT_TRUE(tape->IsBusy());
    EXPECT_EQ(tape->GetPendingMessage(), FLY);
    EXPECT_EQ(tape->GetPendingMessage(), "");
    EXPECT_EQ(itemsounds::Heard(), Lines{"cassete_fly_in"});
    EXPECT_FLOAT_EQ(tape->GetDepth(), 0.2f);

    RunItem(*tape, 0.1f);
    EXPECT_FLOAT_EQ(tape->GetDepth(), 0.2f) << "behind the scene early in the flight";
    RunItem(*tape, 0.4f);
    const ExactPositionSpline& flight = tape->GetFlight();
    EXPECT_NEAR(flight.curTime, 0.5f, 1e-4f);
    EXPECT_NEAR(tape->GetX(), flight.xSpline.GetValue(0.5f), 0.01f);
    EXPECT_NEAR(tape->GetY(), flight.ySpline.GetValue(0.5f), 0.01f);
    EXPECT_FLOAT_EQ(tape->GetDepth(), 1.0f) << "in front from 0.15 of the flight";
    EXPECT_FALSE(tape->IsInPlayer());

    float flown = 0.5f;
    for (; !tape->IsInPlayer() && flown < 2; flown += 0.01f)
        tape->Update(0.01f);
    EXPECT_NEAR(flown, 1.0f, 0.015f);
    EXPECT_EQ(itemsounds::Heard(), Lines{"rools"});
    EXPECT_FLOAT_EQ(tape->GetX(), 400);
    EXPECT_FLOAT_EQ(tape->GetY(), 126);
    EXPECT_EQ(tape->GetLowerBar(), 0);

    struct Moment {
        float at; // since the landing
        float lower, upper, reelSpeed;
        int backdropRed; // the orange under the darkening
    };
    const Moment moments[] = {
        {0.3f, 56, 23.5f, 73.1f, 0xFF},
        {0.4f, 74.7f, 31.3f, 97.5f, 0xFF},
        {0.8f, 112, 47, TOP_SPEED, 0x80},
        {1.0f, 112, 47, TOP_SPEED, 0x2A},
    };
    float now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s in the player");
        RunItem(*tape, m.at - now);
        now = m.at;
        EXPECT_NEAR(tape->GetLowerBar(), m.lower, 1.2f);
        EXPECT_NEAR(tape->GetUpperBar(), m.upper, 0.6f);
        EXPECT_NEAR(tape->GetReels().GetSpeed(), m.reelSpeed, 2.5f);
        EXPECT_TRUE(tape->IsBusy());
        Frame frame = DrawOverBackdrop(*tape);
        Keep(frame, "tape_player_" + std::to_string(int(m.at * 10)));
        EXPECT_TRUE(Near(Red(frame.Scene(780, 300)), m.backdropRed, 8)) << std::hex << frame.Scene(780, 300);
    }
    // Near the end of the darkening the bars stand closed, amber on their inner edges.
    RunItem(*tape, 0.05f);
    Frame closed = DrawOverBackdrop(*tape);
    Keep(closed, "tape_closed");
    for (int y : {0, 50, 109, 555, 599})
        EXPECT_EQ(closed.Scene(780, y), BLACK) << y;
    for (int y : {110, 111, 553, 554})
        EXPECT_EQ(closed.Scene(780, y), AMBER) << y;
    for (int y : {112, 300, 552})
        EXPECT_TRUE(Near(Red(closed.Scene(780, y)), 0x15, 4)) << y << ": " << std::hex << closed.Scene(780, y);
    // The player's top view, 2.3 times its size at the depth 0.33, rests
    // on the lower bar, darkened as the rest.
    std::uint32_t top = closed.Scene(400, 150);
    EXPECT_TRUE(Red(top) == 0 && Near(Green(top), 0x15, 4) && Near(int(top & 0xFF), 0x15, 4)) << std::hex << top;
    EXPECT_TRUE(Near(Red(closed.Scene(400, 245)), 0x15, 4));

    EXPECT_NEAR(1.05f + TimeOfMessage(*tape, WANT_MOVIE, 1), 1.1f, 0.015f);
    EXPECT_EQ(tape->GetPendingMessage(), "");
    // Its movie covers the screen with bars of its own; the cassette is
    // drawn in its place meanwhile.
    Frame waiting = DrawFrame([&] { tape->Draw(); });
    EXPECT_EQ(waiting.Scene(375, 285), ORANGE);
    EXPECT_EQ(waiting.Scene(780, 50), BLACK);
}

// Given its text id after the movie, the cassette is back in the player
// with the bars closed and the reels at speed, turning back; in 0.6 s the
// bars open, the reels stop in 0.4 s, it rises to the flight's end and
// flies back in a second, reporting it is in its place.
TEST_F(ChooseCassetteTest, AfterItsMovieTheCassetteComesBackAndFliesHome)
{
    std::unique_ptr<ChooseControlCasset> tape = MakeTape(TapeSpec());
    FlyIntoPlayer(*tape);
    EXPECT_GT(TimeOfMessage(*tape, WANT_MOVIE, 2), 0);
    itemsounds::Heard();
    tape->ExecuteCommand("other");
    EXPECT_EQ(tape->GetPendingMessage(), "");
    EXPECT_FALSE(tape->IsBusy());

    tape->ExecuteCommand("tape");
    EXPECT_EQ(tape->GetPendingMessage(), "Ok");
    EXPECT_EQ(tape->GetPendingMessage(), "");
    EXPECT_EQ(itemsounds::Heard(), Lines{"cassete_fly_out"});
    EXPECT_TRUE(tape->IsBusy());
    EXPECT_TRUE(tape->IsReturning());
    EXPECT_EQ(tape->GetLowerBar(), 112);
    EXPECT_EQ(tape->GetUpperBar(), 47);
    EXPECT_FLOAT_EQ(tape->GetFlight().depth, 0.33f);
    EXPECT_FLOAT_EQ(tape->GetDepth(), 1.0f);
    EXPECT_TRUE(tape->GetReels().IsStopping());
    EXPECT_FLOAT_EQ(tape->GetReels().GetAngle(), -0.18f * TOP_SPEED);

    struct Moment {
        float at;
        float lower, upper, reelSpeed, depth;
    };
    const Moment moments[] = {
        {0.2f, 74.7f, 31.3f, 97.5f, 0.37f},
        {0.3f, 56, 23.5f, 48.75f, 0.39f},
        {0.5f, 18.7f, 7.8f, 0, 0.43f},
    };
    float now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s back");
        RunItem(*tape, m.at - now);
        now = m.at;
        EXPECT_NEAR(tape->GetLowerBar(), m.lower, 1.2f);
        EXPECT_NEAR(tape->GetUpperBar(), m.upper, 0.6f);
        EXPECT_NEAR(tape->GetReels().GetSpeed(), m.reelSpeed, 2.5f);
        EXPECT_NEAR(tape->GetFlight().depth, m.depth, 0.003f);
        // Rising out of the player.
        EXPECT_NEAR(tape->GetY(), 126 - (0.45f - m.depth) * 500, 1.5f);
    }
    RunItem(*tape, 0.11f);
    EXPECT_FALSE(tape->IsInPlayer());
    EXPECT_NEAR(tape->GetLowerBar(), 0, 0.01f);
    EXPECT_NEAR(tape->GetUpperBar(), 0, 0.01f);
    EXPECT_NEAR(now + 0.11f + TimeOfMessage(*tape, ON_POSITION, 2), 1.61f, 0.025f);
    EXPECT_FALSE(tape->IsReturning());
    EXPECT_FLOAT_EQ(tape->GetX(), 400);
    EXPECT_FLOAT_EQ(tape->GetY(), 300);
    EXPECT_FLOAT_EQ(tape->GetDepth(), 0.2f);
    Frame home = DrawFrame([&] { tape->Draw(); });
    EXPECT_EQ(home.Scene(375, 285), ORANGE) << "flat at rest again";
}

// At rest the label is written in 3D on the cassette: turned face on by the
// rest place's angles, the "AB" of the test font at 0.4 of its size, four
// times the model's scale, 1.09 times that by perspective, centred 5 units
// right of the middle and lowered by half the font's height: A over x 383
// to 400, B over 408 to 421, between y 270 and 296. The model itself is
// drawn instead of the flat picture once the cassette lifts.
TEST_F(ChooseCassetteTest, TheLabelIsWrittenOnTheCassetteIn3D)
{
    std::unique_ptr<ChooseControlCasset> tape = MakeTape(TapeSpec());
    Frame rest = DrawFrame([&] { tape->Draw(); });
    Keep(rest, "tape_rest");
    auto isWhite = [](std::uint32_t rgb) { return rgb == WHITE; };
    EXPECT_EQ(rest.Scene(391, 283), WHITE);
    EXPECT_EQ(rest.Scene(414, 283), WHITE);
    EXPECT_EQ(rest.Scene(391, 272), WHITE);
    EXPECT_EQ(rest.Scene(404, 283), ORANGE);
    EXPECT_EQ(rest.Scene(391, 299), ORANGE);
    EXPECT_EQ(rest.Scene(391, 266), BLACK);
    int whites = 0;
    for (int x = 360; x < 440; ++x)
        whites += isWhite(rest.Scene(x, 283)) ? 1 : 0;
    EXPECT_TRUE(Near(whites, 31, 3)) << whites;

    // Lifted under the pointer and tilted back 10 degrees, the blue lid in
    // 3D (30 x 20 units at 4.37 pixels each, from x 334 to 466, y 250 to
    // 336), the label still on it.
    tape->OnMouseEnter();
    Frame lifted = DrawFrame([&] { tape->Draw(); });
    Keep(lifted, "tape_lifted");
    EXPECT_EQ(lifted.Scene(345, 320), BLUE);
    EXPECT_EQ(lifted.Scene(455, 320), BLUE);
    EXPECT_EQ(lifted.Scene(328, 320), BLACK);
    EXPECT_EQ(lifted.Scene(345, 340), BLACK);
    int liftedWhites = 0;
    for (int y = 220; y < 340; ++y)
        liftedWhites += isWhite(lifted.Scene(391, y)) ? 1 : 0;
    EXPECT_TRUE(Near(liftedWhites, 28, 5)) << liftedWhites;
}

// A label wider than 150 font units is shrunk to that width; a narrower one
// keeps its size. Under the pointer it pulses by up to 5 %.
TEST_F(ChooseCassetteTest, TheLabelFitsItsWidthAndPulsesUnderThePointer)
{
    float longWidth = float(GetRenderDevice().GetTextWidth("white18", "ABABABABABABABAB"));
    ASSERT_GT(longWidth, 150);
    struct Case {
        const char* textRes;
        float scale;
    };
    for (const Case& c : {Case{"tape", 1.0f}, Case{"longTape", 150.0f / longWidth}}) {
        TapeSpec spec;
        spec.textRes = c.textRes;
        EXPECT_FLOAT_EQ(MakeTape(spec)->GetLabelScale(), c.scale) << c.textRes;
    }
    std::unique_ptr<ChooseControlCasset> tape = MakeTape(TapeSpec());
    tape->OnMouseEnter();
    RunItem(*tape, 0.5f);
    EXPECT_NEAR(tape->GetPulse(), 1 + 0.05f * std::fabs(std::sin(1.5f)), 1e-4f);
    tape->OnMouseLeave();
    RunItem(*tape, 0.1f);
    EXPECT_NEAR(tape->GetPulse(), 1.0199f, 1e-3f);
    RunItem(*tape, 0.1f);
    EXPECT_FLOAT_EQ(tape->GetPulse(), 1.0f);
}

// Under the pointer the cassette lifts and tilts; a darkened one asks the
// screen to lift the darkness. Left while it flies, it keeps its lift and
// tilt, which fade over the flight.
TEST_F(ChooseCassetteTest, ThePointerLiftsTheCassetteWhichKeepsItsLiftInFlight)
{
    TapeSpec spec;
    spec.flat = "<texturePos textureId='tapeFlat' x='370' y='280' darkned='true'/>";
    std::unique_ptr<ChooseControlCasset> tape = MakeTape(spec);
    itemsounds::Heard();
    tape->OnMouseEnter();
    EXPECT_EQ(itemsounds::Heard(), Lines{"over_cassete"});
    EXPECT_EQ(tape->GetPendingMessage(), "pse:hide dark");
    EXPECT_FLOAT_EQ(tape->GetLift(), 6);
    EXPECT_FLOAT_EQ(tape->GetTilt(), 10);
    tape->OnMouseLeave();
    EXPECT_EQ(tape->GetPendingMessage(), "pse:show dark");
    EXPECT_FLOAT_EQ(tape->GetLift(), 0);

    tape->OnMouseEnter();
    tape->OnClick();
    RunItem(*tape, 0.3f);
    tape->OnMouseLeave();
    EXPECT_NEAR(tape->GetLift(), 4.2f, 1e-3f);
    EXPECT_NEAR(tape->GetTilt(), 7.0f, 1e-3f);
    RunItem(*tape, 0.3f);
    EXPECT_NEAR(tape->GetLift(), 2.4f, 1e-3f);
    RunItem(*tape, 0.5f);
    EXPECT_FLOAT_EQ(tape->GetLift(), 0);
    EXPECT_FLOAT_EQ(tape->GetTilt(), 0);
}

// The cassette is hit on its flat picture's opaque pixels, only while shown;
// one that is not shown is drawn nowhere until its movie has been seen.
// Without a flat picture it is always the 3D model and is never hit.
TEST_F(ChooseCassetteTest, AHiddenCassetteIsNeitherDrawnNorHitUntilItsMovieReturns)
{
    std::unique_ptr<ChooseControlCasset> shown = MakeTape(TapeSpec());
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case& c : {Case{370, 280, true}, Case{429, 319, true}, Case{430, 300, false}, Case{369, 300, false}})
        EXPECT_EQ(shown->IsPointInside(c.x, c.y), c.inside) << c.x << ", " << c.y;

    std::unique_ptr<ChooseControlCasset> hidden = MakeTape(TapeSpec(), false);
    EXPECT_FALSE(hidden->IsPointInside(400, 300));
    Frame nothing = DrawFrame([&] { hidden->Draw(); });
    int lit = 0;
    for (std::uint32_t p : nothing.pixels)
        lit += (p & 0xFFFFFFu) != 0 ? 1 : 0;
    EXPECT_EQ(lit, 0);
    hidden->ExecuteCommand("tape");
    EXPECT_TRUE(hidden->IsShown());

    TapeSpec bare;
    bare.flat = "";
    std::unique_ptr<ChooseControlCasset> model = MakeTape(bare);
    EXPECT_FALSE(model->IsPointInside(400, 300));
    Frame drawn = DrawFrame([&] { model->Draw(); });
    EXPECT_EQ(drawn.Scene(345, 340), BLUE);
}

// Flight keys in the data replace the way into the player.
TEST_F(ChooseCassetteTest, FlightKeysInTheDataLeadTheWay)
{
    TapeSpec spec;
    spec.keys = "<key time='1' x='100' y='500' depth='0.5' xAngle='0' yAngle='0' zAngle='0'/>";
    std::unique_ptr<ChooseControlCasset> tape = MakeTape(spec);
    FlyIntoPlayer(*tape);
    EXPECT_FLOAT_EQ(tape->GetX(), 100);
    EXPECT_FLOAT_EQ(tape->GetY(), 500);
}

} // namespace CZ_TEST_FILE
