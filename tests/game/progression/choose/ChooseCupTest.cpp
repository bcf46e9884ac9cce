#include "ChooseItemFixture.h"

#include "game/media/particles/ParticleEffect.h"

#include <cstdlib>

namespace CZ_TEST_FILE {

namespace {

int Blue(std::uint32_t rgb) { return int(rgb & 0xFF); }

// How many points of the scene row the test holds for.
template <class Test>
int CountInRow(const Frame& frame, int y, Test test)
{
    int count = 0;
    for (int x = 0; x < 800; ++x)
        count += test(frame.Scene(x, y)) ? 1 : 0;
    return count;
}

} // namespace

class ChooseCupTest : public ChooseItemTest {
protected:
    // An orange square under the cup's place, to see how the cup's pictures blend.
    void DrawOverBackdrop(ChooseControlCup& cup)
    {
        GetResourceManager().GetTexture("backdrop")->Draw(300, 200);
        cup.Draw();
    }

    void SetUp() override
    {
        ChooseItemTest::SetUp();
        AddPicture("backdrop", 200, 200, 0xFF000000u | ORANGE);
    }
};

// A placed cup at (400, 300): its grey shadow, 10 right and 10 down,
// multiplies what lies under it; the cup's clear corner shows through; the
// blue aura ring, 10 left and 10 up, shows under the pointer, fading in over
// a second.
TEST_F(ChooseCupTest, APlacedCupStandsOnAMultipliedShadowAndGlowsUnderThePointer)
{
    std::unique_ptr<ChooseControlCup> cup = MakeCup(CupSpec(), true);
    struct Case {
        float hoverTime;
        int auraBlue; // at a point of the ring left of the cup
    };
    for (const Case& c : {Case{0, 0x40}, Case{0.5f, 0xA0}, Case{1.0f, 0xFF}, Case{2.0f, 0xFF}}) {
        SCOPED_TRACE("hovered " + std::to_string(c.hoverTime) + " s");
        cup = MakeCup(CupSpec(), true);
        if (c.hoverTime > 0) {
            cup->OnMouseEnter();
            RunItem(*cup, c.hoverTime);
        }
        Frame frame = DrawFrame([&] { DrawOverBackdrop(*cup); });
        Keep(frame, "cup_placed_" + std::to_string(int(c.hoverTime * 10)));
        // The shadow under the cup: orange times grey, not grey over orange.
        std::uint32_t shadow = frame.Scene(430, 295);
        EXPECT_TRUE(Near(Red(shadow), 0x80) && Near(Green(shadow), 0x40) && Near(Blue(shadow), 0x20))
            << std::hex << shadow;
        EXPECT_EQ(frame.Scene(420, 325), CUP_GREEN);
        EXPECT_EQ(frame.Scene(435, 335), ORANGE) << "the cup's clear corner";
        EXPECT_TRUE(Near(Blue(frame.Scene(395, 330)), c.auraBlue, 8)) << std::hex << frame.Scene(395, 330);
    }
    // Leaving, the glow fades as it came.
    cup->OnMouseLeave();
    RunItem(*cup, 1.0f);
    EXPECT_NEAR(cup->GetGlowAlpha(), 0.0f, 1e-4f);
}

// A cup not won yet is a ghost: invisible until the pointer is on it, then
// at most 0.3 of the cup's colour; it sways but keeps its foot.
TEST_F(ChooseCupTest, AGhostShowsUnderThePointerAtAThirdOfTheGlow)
{
    struct Case {
        float hoverTime;
        int green;
    };
    for (const Case& c : {Case{0, 0}, Case{0.5f, 38}, Case{1.0f, 76}, Case{3.0f, 76}}) {
        SCOPED_TRACE("hovered " + std::to_string(c.hoverTime) + " s");
        std::unique_ptr<ChooseControlCup> cup = MakeCup(CupSpec(), false);
        cup->OnMouseEnter();
        RunItem(*cup, c.hoverTime);
        Frame frame = DrawFrame([&] { cup->Draw(); });
        Keep(frame, "cup_ghost_" + std::to_string(int(c.hoverTime * 10)));
        EXPECT_TRUE(Near(Green(frame.Scene(420, 305)), c.green, 5)) << std::hex << frame.Scene(420, 305);
        EXPECT_EQ(Red(frame.Scene(420, 305)), 0);
        EXPECT_EQ(frame.Scene(460, 305), BLACK) << "no shadow, no aura";
    }
}

// A placed cup answers a click with its sound and its idle effect, played
// again by itself now and then; a ghost ignores clicks.
TEST_F(ChooseCupTest, APlacedCupAnswersClicksAGhostIgnoresThem)
{
    CupSpec spec;
    spec.extra = "<effects name='cupIdle' dx='20' dy='40'/>";
    std::unique_ptr<ChooseControlCup> ghost = MakeCup(spec, false);
    itemsounds::Heard();
    ghost->OnClick();
    EXPECT_EQ(itemsounds::Heard(), Lines{});
    EXPECT_EQ(ghost->GetIdleEffectCount(), 0u);

    std::unique_ptr<ChooseControlCup> placed = MakeCup(spec, true);
    placed->OnClick();
    EXPECT_EQ(itemsounds::Heard(), Lines{"cup_click"});
    EXPECT_EQ(placed->GetIdleEffectCount(), 1u);

    // Left alone, the effect starts within 5 to 30 seconds.
    std::unique_ptr<ChooseControlCup> idle = MakeCup(spec, true);
    RunItem(*idle, 4.9f);
    EXPECT_EQ(idle->GetIdleEffectCount(), 0u);
    RunItem(*idle, 25.2f);
    EXPECT_EQ(idle->GetIdleEffectCount(), 1u);
}

// The cup is hit on its opaque pixels; a ghost also on a strip 21 pixels
// high under its base, where its swaying foot stands.
TEST_F(ChooseCupTest, TheCupIsHitOnItsPictureAndAGhostOnItsFootToo)
{
    std::unique_ptr<ChooseControlCup> placed = MakeCup(CupSpec(), true);
    std::unique_ptr<ChooseControlCup> ghost = MakeCup(CupSpec(), false);
    struct Case {
        int x, y;
        bool placed, ghost;
    };
    const Case cases[] = {
        {410, 310, true, true},  {400, 300, true, true},   {439, 339, false, false}, // the clear corner
        {420, 299, false, true}, {420, 280, false, true},  {420, 279, false, false},
        {440, 290, false, true}, {441, 290, false, false}, {399, 310, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placed->IsPointInside(c.x, c.y), c.placed) << c.x << ", " << c.y;
        EXPECT_EQ(ghost->IsPointInside(c.x, c.y), c.ghost) << c.x << ", " << c.y;
    }
}

// Where a cup stands: a ghost with keys already where the flight will land,
// one without at its place; shown, it starts at the first key and waits
// there for its flight.
TEST_F(ChooseCupTest, ACupRestsAtItsLandingPlaceAndStartsItsFlightAtTheFirstKey)
{
    CupSpec withKeys;
    withKeys.keys = FlightKeys();
    withKeys.times = "showTime='1' flyStartTime='0.5' flyTime='2'";
    std::unique_ptr<ChooseControlCup> ghost = MakeCup(withKeys, false);
    EXPECT_FLOAT_EQ(ghost->GetX(), 100);
    EXPECT_FLOAT_EQ(ghost->GetY(), 100);
    EXPECT_FLOAT_EQ(ghost->GetDepth(), 0.5f);
    std::unique_ptr<ChooseControlCup> plain = MakeCup(CupSpec(), false);
    EXPECT_FLOAT_EQ(plain->GetX(), 400);
    EXPECT_FLOAT_EQ(plain->GetY(), 300);

    ghost->ExecuteCommand("First Show");
    // "center" at the scale 2: the 80-pixel cup in the middle of the screen.
    for (float wait : {0.0f, 0.3f, 0.19f}) {
        RunItem(*ghost, wait);
        EXPECT_FLOAT_EQ(ghost->GetX(), 360);
        EXPECT_FLOAT_EQ(ghost->GetY(), 260);
        EXPECT_FLOAT_EQ(ghost->GetScale(), 2);
    }
    RunItem(*ghost, 0.6f);
    EXPECT_LT(ghost->GetX(), 360);
    EXPECT_GT(ghost->GetX(), 100);
    // Other commands do nothing.
    plain->ExecuteCommand("first show");
    EXPECT_FALSE(plain->IsBusy());
}

// The presentation: over the tank view (magenta at 700, 500) the cup flies
// from the middle of the screen to (100, 100) in 2 s while a sprite of the
// path effect runs along y 550. After the 1 s show the screen darkens for a
// second and clears again for another; the message "AB" grows and fades for
// 6 s whatever the flight's time. The cup reports its landing once.
TEST_F(ChooseCupTest, TheFirstShowFliesTheCupOverTheDarkeningScreenWithItsMessage)
{
    ObjectSmartPointer<Control> view =
        Build("<StaticTextureControl><position x='700' y='500'/><texture textureId='tankview'/><children/>"
              "</StaticTextureControl>");
    CupSpec spec;
    spec.keys = FlightKeys();
    spec.extra = "<cupEffect time='10'><paths><path n='0' timeMul='1' type='line' xB='50' yB='550' xE='750' "
                 "yE='550'/></paths><itemsGroup textureId='white' count='1' deltaTime='0'><pathKey n='0' "
                 "startTime='0' finishTime='1'/><pathKey n='0' startTime='0' finishTime='1'/></itemsGroup>"
                 "</cupEffect>";
    std::unique_ptr<ChooseControlCup> cup = MakeCup(spec, false, view);
    ASSERT_TRUE(cup->HasPathEffect());
    itemsounds::Heard();
    cup->ExecuteCommand("First Show");
    EXPECT_EQ(itemsounds::Heard(), Lines{"cup_fly"});
    EXPECT_TRUE(cup->IsBusy());
    EXPECT_TRUE(cup->IsMessageShown());
    auto isWhite = [](std::uint32_t rgb) { return rgb == WHITE; };

    RunItem(*cup, 0.5f);
    Frame show = DrawFrame([&] { cup->Draw(); });
    Keep(show, "cup_show");
    EXPECT_EQ(show.Scene(710, 510), MAGENTA) << "the view, not darkened yet";
    EXPECT_EQ(show.Scene(int(cup->GetX()) + 5, int(cup->GetY()) + 5), CUP_GREEN);
    EXPECT_GT(cup->GetScale(), 1.0f);
    EXPECT_GT(CountInRow(show, 550, isWhite), 0) << "the path effect's sprite";
    EXPECT_FALSE(cup->IsPlaced());

    RunItem(*cup, 1.0f);
    Frame darkening = DrawFrame([&] { cup->Draw(); });
    Keep(darkening, "cup_darkening");
    EXPECT_TRUE(cup->IsPlaced());
    EXPECT_TRUE(Near(Red(darkening.Scene(710, 510)), 0x80, 6)) << std::hex << darkening.Scene(710, 510);
    EXPECT_TRUE(cup->IsBusy());
    EXPECT_EQ(cup->GetPendingMessage(), "");

    EXPECT_NEAR(TimeOfMessage(*cup, "cup at the position", 1.0f), 0.5f, 0.015f);
    EXPECT_EQ(cup->GetPendingMessage(), "") << "reported once";
    EXPECT_FLOAT_EQ(cup->GetX(), 100);
    EXPECT_FLOAT_EQ(cup->GetY(), 100);

    // At 3.1 s the darkening is over; the message, at half its course, stands
    // at 0.8 of its size over (400, 126).
    RunItem(*cup, 1.1f);
    EXPECT_FALSE(cup->IsDarkening());
    Frame message = DrawFrame([&] { cup->Draw(); });
    Keep(message, "cup_message");
    EXPECT_EQ(message.Scene(105, 105), CUP_GREEN) << "landed";
    EXPECT_EQ(message.Scene(710, 510), BLACK) << "the view goes with the darkening";
    EXPECT_EQ(message.Scene(396, 131), WHITE) << "the message's A";
    // A and B, 10 and 8 units wide, at about 0.8.
    EXPECT_TRUE(Near(CountInRow(message, 131, isWhite), 14, 3)) << CountInRow(message, 131, isWhite);
    EXPECT_EQ(message.Scene(396, 150), BLACK) << "above the message";

    RunItem(*cup, 2.8f);
    EXPECT_TRUE(cup->IsMessageShown());
    RunItem(*cup, 0.2f);
    EXPECT_FALSE(cup->IsMessageShown());
    Frame after = DrawFrame([&] { cup->Draw(); });
    EXPECT_EQ(CountInRow(after, 131, isWhite), 0);
}

// When the cup reports its landing: at the end of its flight, 2 s later
// when an idle effect plays first; a cup without keys ends with its show
// instead of staying busy for ever.
TEST_F(ChooseCupTest, ThePresentationEndsAtTheLandingOrWithTheShowWithoutKeys)
{
    struct Case {
        bool keys;
        bool idleEffect;
        float reportAt;
    };
    for (const Case& c :
         {Case{true, false, 1.5f}, Case{true, true, 3.5f}, Case{false, false, 0.8f}, Case{false, true, 2.8f}}) {
        SCOPED_TRACE(std::string(c.keys ? "keys" : "no keys") + (c.idleEffect ? ", idle effect" : ""));
        CupSpec spec;
        spec.times = "showStartTime='0.3' showTime='0.5' flyStartTime='0.5' flyTime='1'";
        if (c.keys)
            spec.keys = FlightKeys();
        if (c.idleEffect)
            spec.extra = "<effects name='cupIdle' dx='0' dy='0'/>";
        std::unique_ptr<ChooseControlCup> cup = MakeCup(spec, false);
        cup->ExecuteCommand("First Show");
        EXPECT_NEAR(TimeOfMessage(*cup, "cup at the position", 10), c.reportAt, 0.025f);
        EXPECT_TRUE(cup->IsPlaced());
        EXPECT_EQ(cup->GetIdleEffectCount(), c.idleEffect ? 1u : 0u);
        RunItem(*cup, 1.0f);
        EXPECT_EQ(cup->GetPendingMessage(), "");
    }
}

// The mega cup rises into view from below behind a soft band: nothing until
// 9.5 s of its flight, half of it at 12.5 s, all of it after 15 s. Two
// fireworks go off left and right; the screen does not darken.
TEST_F(ChooseCupTest, TheMegaCupIsRevealedFromBelowWithTwoFireworks)
{
    CupSpec spec;
    spec.mega = true;
    spec.x = 380;
    spec.y = 280;
    spec.times = "showTime='0.5' flyTime='16'";
    spec.keys = "<key time='0' x='380' y='280' z='1' scale='1'/><key time='1' x='380' y='280' z='1' scale='1'/>";
    std::unique_ptr<ChooseControlCup> cup = MakeCup(spec, false);
    EXPECT_EQ(cup->GetMessageText(), "");
    cup->ExecuteCommand("First Show");
    std::vector<const ParticleEffect*> fireworks = cup->GetFireworks();
    ASSERT_EQ(fireworks.size(), 2u);
    EXPECT_FLOAT_EQ(fireworks[0]->x, 250);
    EXPECT_FLOAT_EQ(fireworks[0]->y, 300);
    EXPECT_FLOAT_EQ(fireworks[1]->x, 550);
    EXPECT_FLOAT_EQ(fireworks[1]->y, 300);

    struct Case {
        float at;
        int greenAtBase, greenAt290, greenAt310;
    };
    // Rows 280 to 319 hold the cup; the reveal line climbs 0.2 of its height a second from -2.
    const Case cases[] = {
        {9.4f, 0, 0, 0},       // the band's top still under the base
        {9.75f, 100, 0, 0},    // the band cut at the base: at most half its alpha there
        {12.5f, 255, 255, 0},  // the line at 0.5: the lower half
        {15.2f, 255, 255, 255} // past 1: the whole cup
    };
    float now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        RunItem(*cup, c.at - now);
        now = c.at;
        EXPECT_FALSE(cup->IsDarkening());
        Frame frame = DrawFrame([&] { cup->Draw(); });
        Keep(frame, "cup_mega_" + std::to_string(int(c.at * 10)));
        EXPECT_TRUE(Near(Green(frame.Scene(390, 280)), c.greenAtBase, 40)) << std::hex << frame.Scene(390, 280);
        EXPECT_TRUE(Near(Green(frame.Scene(390, 290)), c.greenAt290, 1));
        EXPECT_TRUE(Near(Green(frame.Scene(390, 310)), c.greenAt310, 1));
    }
}

// A band reaching outside the picture is cut to it, its alphas in proportion;
// alphas outside 0..1 are refused.
TEST_F(ChooseCupTest, ABandIsCutToThePictureAndRefusesAlphasOutsideOneAndZero)
{
    std::unique_ptr<ChooseControlCup> cup = MakeCup(CupSpec(), true);
    // From -0.5 to 0.5 fading from 1 to 0: the visible part runs from 0.5 at the base to 0 at the middle.
    Frame frame = DrawFrame([&] {
        GetRenderDevice().PushMatrix();
        GetRenderDevice().Translate(100, 100, 0);
        cup->DrawBand(-0.5f, 0.5f, 1, 0);
        cup->DrawBand(0.75f, 1.25f, 1, 0);
        GetRenderDevice().PopMatrix();
    });
    EXPECT_TRUE(Near(Green(frame.Scene(110, 100)), 124, 8)) << std::hex << frame.Scene(110, 100);
    EXPECT_TRUE(Near(Green(frame.Scene(110, 110)), 62, 8)) << std::hex << frame.Scene(110, 110);
    EXPECT_EQ(Green(frame.Scene(110, 121)), 0);
    EXPECT_TRUE(Near(Green(frame.Scene(110, 130)), 255, 8)) << std::hex << frame.Scene(110, 130);
    EXPECT_TRUE(Near(Green(frame.Scene(110, 139)), 133, 10)) << std::hex << frame.Scene(110, 139);
    EXPECT_EQ(Refusal([&] { cup->DrawBand(0, 1, 1.5f, 0); }), "Assertion failed in ChooseControlCupDraw.cpp");
    EXPECT_EQ(Refusal([&] { cup->DrawBand(0, 1, 0, -0.5f); }), "Assertion failed in ChooseControlCupDraw.cpp");
}

TEST_F(ChooseCupTest, ABrokenCupIsRefusedNamingWhatIsWrong)
{
    CupSpec bronze;
    bronze.type = "Bronze";
    EXPECT_TRUE(
        Refuses([&] { MakeCup(bronze, false); }, "ChooseControlCup.cpp", {"\"Bronze\"", "\"Gold\"", "\"Silver\""}));
    // A cup without one of the elements it is read from.
    for (const char* missing : {"times", "texture", "exactPosition"}) {
        std::string xml = CupXml(CupSpec());
        std::string::size_type at = xml.find(std::string("<") + missing);
        std::string::size_type end = xml.find(std::string("</") + missing + ">", at);
        end = end == std::string::npos ? xml.find("/>", at) + 2 : end + std::string(missing).size() + 3;
        xml.erase(at, end - at);
        EXPECT_TRUE(Refuses([&] { ChooseControlCup cup(ParseElement(xml), false, ObjectWeakPointer<Control>()); },
                            "ChooseControlCup.cpp", {std::string("<") + missing + ">"}))
            << xml;
    }
}

// The path effect may be kept as a template and named by the cup.
TEST_F(ChooseCupTest, ThePathEffectMayComeFromATemplate)
{
    AddTemplate("cupPath", "<cupEffect time='10'><paths><path n='0' timeMul='1' type='line' xB='50' yB='550' "
                           "xE='750' yE='550'/></paths><itemsGroup textureId='white' count='1' deltaTime='0'>"
                           "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='0' startTime='0' "
                           "finishTime='1'/></itemsGroup></cupEffect>");
    ObjectSmartPointer<Control> view =
        Build("<StaticTextureControl><position x='700' y='500'/><texture textureId='tankview'/><children/>"
              "</StaticTextureControl>");
    CupSpec spec;
    spec.keys = FlightKeys();
    spec.extra = "<cupEffect templateName='cupPath'/>";
    std::unique_ptr<ChooseControlCup> cup = MakeCup(spec, false, view);
    ASSERT_TRUE(cup->HasPathEffect());
    cup->ExecuteCommand("First Show");
    RunItem(*cup, 0.5f);
    Frame frame = DrawFrame([&] { cup->Draw(); });
    int whites = 0;
    for (int x = 0; x < 800; ++x)
        whites += frame.Scene(x, 550) == WHITE ? 1 : 0;
    EXPECT_GT(whites, 0);
}

} // namespace CZ_TEST_FILE
