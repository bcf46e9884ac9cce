/*
 * Drives the hint vessel's cover and the hint counter through messages, stored values and Update,
 * and checks their state, sounds and pixels. The cover runs through closed, opening, open and
 * closing, and an "open" message acts differently in each state a test sends it in. The counter
 * gets no messages here: it notices by itself, during Update, that the sum of two stored numbers
 * has changed. Storage and sounds are shared by the controls and the fixture, so the values a
 * control starts from must be stored before it is built.
 */
#include "HintStrings.h"
#include "game/hiddenobject/levels/LevelSounds.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/curves/Ease.h"
#include "game/hiddenobject/fish/HintVesselCoverControl.h"
#include "game/hiddenobject/fish/HintsTitleControl.h"
#include "game/hiddenobject/fish/LevelScreenControls.h"
#include "game/media/render/RenderDevice.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/Failures.h"

#include <cmath>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The cover's picture, 40 x 20, turns about its lower-left corner at (400, 300).
const char* const COVER = "<HintVesselCoverControl><position x='400' y='300'/>"
                          "<messageReceiver name='HintVesselCoverControl'/><RotatePoint x='0' y='0'/>"
                          "<BubblesPos x='100' y='100'/></HintVesselCoverControl>";
const char* const TITLE = "<HintsTitleControl><position x='400' y='300'/><messageReceiver name='HintsTitle'/>"
                          "<font name='money23'/></HintsTitleControl>";

using Names = std::vector<std::string>;

} // namespace

// Provides pictures, strings, an effect and stored hint numbers for building either control, and
// holds one control at a time.
class HintControlsTest : public GameWidgetTest {
protected:
    ~HintControlsTest() noexcept override {}

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterLevelScreenControls();
        LoadHintStrings();
        // Both pictures have the same size, which the cover insists on, and differ in colour, so a
        // single pixel tells which one is shown.
        AddPicture("ispy_hint_cover", 40, 20, 0xFFFF0000u);
        AddPicture("ispy_hint_cover_active", 40, 20, 0xFF0000FFu);
        // The effect has a name but no content; that is enough for the tests, which only count the
        // effects started.
        TempDir::Write(folder.File("cover_effects.xml"), "<Effects><Effect name='ISpyCoverVesselBubbles'/></Effects>");
        GetEffectLibrary().LoadEffects(folder.File("cover_effects.xml"));
        SetHints(1, 0);
        sounds = std::make_unique<LevelSounds>();
    }

    void TearDown() override
    {
        // The control goes first, while the sounds and the base fixture it was built on still
        // exist.
        control = ObjectSmartPointer<Control>();
        sounds.reset();
        GameWidgetTest::TearDown();
    }

    // The counter works with the sum: 1 owned and 2 coming make a total of 3.
    static void SetHints(int owned, int coming)
    {
        PermanentStorage::SetLocalInt("nHints", owned);
        PermanentStorage::SetLocalInt("temp:PreHints", coming);
    }

    // Cover and Title view the one control as the type a test needs; the pointer is weak, and the
    // control member keeps it alive.
    ObjectWeakPointer<HintVesselCoverControl> Cover() { return As<HintVesselCoverControl>(control); }
    ObjectWeakPointer<HintsTitleControl> Title() { return As<HintsTitleControl>(control); }

    // The eased opening fraction the cover shows part-way.
    static float Eased(float n) { return ease(ease(n, 0.5f, 0.5f), 0.5f, 0.5f); }

    ObjectSmartPointer<Control> control;
    std::unique_ptr<LevelSounds> sounds;
};

TEST_F(HintControlsTest, TheCoverOpensHoldsAndClosesAndEveryOpenRestartsTheHold)
{
    control = Build(COVER);
    using C = HintVesselCoverControl;
    // A step is a message, or an update of dt seconds; then the state and
    // opening fraction it leaves (fraction -1: not checked).
    struct Step {
        const char* message;
        float dt;
        int state;
        float fraction;
    };
    // Opening and closing take 0.8 s each and the hold 3 s. After 0.4 s the cover is half open;
    // 0.2 s into closing a linear 0.75 is left, which is then eased. The hold runs out 3.05 s
    // after the last open, yet the fraction is still 1, because closing starts with the following
    // update.
    const Step steps[] = {
        {nullptr, 0, C::CLOSED, 0},
        {"open", 0, C::OPENING, 0},
        {nullptr, 0.4f, C::OPENING, 0.5f},
        {nullptr, 0.6f, C::OPEN, 1},
        // Three opens a second apart: open until three seconds after the last.
        {"open", 0, C::OPEN, 1},
        {nullptr, 1.0f, C::OPEN, 1},
        {"open", 0, C::OPEN, 1},
        {nullptr, 2.95f, C::OPEN, 1},
        {nullptr, 0.1f, C::CLOSING, 1},
        {nullptr, 0.2f, C::CLOSING, Eased(0.75f)},
        {nullptr, 0.55f, C::CLOSING, -1},
        {nullptr, 0.1f, C::CLOSED, 0},
        {nullptr, 5.0f, C::CLOSED, 0},
    };
    int index = 0;
    for (const Step& s : steps) {
        // A step with a message takes no time, and its dt is ignored.
        if (s.message != nullptr)
            Cover()->ReceiveMessage(s.message);
        else
            control->Update(s.dt);
        EXPECT_EQ(Cover()->GetCoverState(), s.state) << "step " << index;
        if (s.fraction >= 0) {
            EXPECT_NEAR(Cover()->GetOpenFraction(), s.fraction, 1e-5) << "step " << index;
        }
        ++index;
    }
    // The list covers the whole run, so it also shows that the opens sent during the hold and the
    // closing make no sound.
    EXPECT_EQ(sounds->Heard(), (Names{"open_vessel_cover"})) << "once, for the first open";
}

TEST_F(HintControlsTest, AnOpenWhileClosingTurnsTheCoverBackFromWhereItIs)
{
    control = Build(COVER);
    MessageServer::SendMessage("HintVesselCoverControl", "open");
    EXPECT_EQ(Cover()->GetEffectCount(), 1u) << "a puff of bubbles as it opens";
    control->Update(1.0f);
    // Just over the 3 s hold, so that closing begins but has not moved the cover yet.
    control->Update(3.01f);
    ASSERT_EQ(Cover()->GetCoverState(), HintVesselCoverControl::CLOSING);
    control->Update(0.2f);
    // Heard also empties the list; without this call the sound of the first opening would turn up
    // in the check below.
    sounds->Heard();
    std::size_t effects = Cover()->GetEffectCount();
    float before = Cover()->GetOpenFraction();
    MessageServer::SendMessage("HintVesselCoverControl", "open");
    EXPECT_EQ(Cover()->GetCoverState(), HintVesselCoverControl::OPENING);
    // The way back starts from the fraction reached in closing, not from zero, so the picture does
    // not jump.
    EXPECT_NEAR(Cover()->GetOpenFraction(), before, 1e-6) << "no jump";
    EXPECT_EQ(Cover()->GetEffectCount(), effects) << "no new bubbles";
    EXPECT_EQ(sounds->Heard(), Names{}) << "no sound";
    // It has a quarter of the way left to open.
    control->Update(0.19f);
    // A full opening takes 0.8 s, so the remaining quarter takes 0.2 s: the cover is still moving
    // after 0.19 s and open after 0.21 s.
    EXPECT_EQ(Cover()->GetCoverState(), HintVesselCoverControl::OPENING);
    control->Update(0.02f);
    EXPECT_EQ(Cover()->GetCoverState(), HintVesselCoverControl::OPEN);
}

TEST_F(HintControlsTest, TheCoverTurnsAQuarterAboutItsPivotAndCrossFadesItsPicture)
{
    control = Build(COVER);
    // Closed, the picture covers x 400 to 440 and y 300 to 320. A quarter turn clockwise about
    // (400, 300) moves it to x 400 to 420 and y 260 to 300, as y grows upwards. Each sampled point
    // lies in just one of the two areas.
    Frame closed = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(closed.Scene(430, 310), RED);
    EXPECT_EQ(closed.Scene(410, 280), BLACK);
    MessageServer::SendMessage("HintVesselCoverControl", "open");
    control->Update(0.81f);
    Frame open = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(open.Scene(430, 310), BLACK);
    EXPECT_EQ(open.Scene(410, 270), RED) << "swung clockwise, hanging below the pivot";
    MessageServer::SendMessage("HintVesselCoverControl", "set texture to active");
    // Long enough for the fade to end, since the pixel has to be pure blue, and short enough to
    // stay within the 3 s hold.
    control->Update(0.15f);
    Frame active = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(active.Scene(410, 270), BLUE);
    MessageServer::SendMessage("HintVesselCoverControl", "set texture to normal");
    control->Update(0.15f);
    EXPECT_EQ(DrawFrame([&] { control->Draw(); }).Scene(410, 270), RED);
}

TEST_F(HintControlsTest, TheCoverReportsAnUnknownMessageAndPicturesOfDifferentSizes)
{
    control = Build(COVER);
    std::string text = FailureText([&] { MessageServer::SendMessage("HintVesselCoverControl", "shut"); });
    EXPECT_NE(text.find("shut"), std::string::npos) << text;
    control = ObjectSmartPointer<Control>();
    // A narrower active picture, from a file of its own.
    WritePicture("narrow_cover.png", 30, 20, [](int, int) { return 0xFF0000FFu; });
    registered["ispy_hint_cover_active"] = TextureFactory(
        Description({{"path", folder.File("narrow_cover.png")}, {"upload", "always"}, {"storage", "disk-preload"}}));
    // Puts the 30 pixel picture behind the name the cover asks for, while the normal one stays 40
    // wide, so the next build meets two sizes.
    GetResourceManager().RegisterTexturePath("ispy_hint_cover_active", registered["ispy_hint_cover_active"]);
    EXPECT_EQ(Refusal([&] { Build(COVER); }), "Assertion failed in HintVesselCoverControl.cpp");
}

TEST_F(HintControlsTest, TheCounterAnimatesEachChangeOfTheTotalForASecond)
{
    control = Build(TITLE);
    EXPECT_EQ(Title()->GetShown(), 1);
    control->Update(0.5f);
    EXPECT_FALSE(Title()->IsChanging());
    // A step sets the hints owned and coming (-1: leave), updates, and
    // leaves the shown number, whether a change runs and what was heard.
    struct Step {
        int owned;
        int coming;
        float dt;
        int shown;
        bool changing;
        Names heard;
    };
    // The first update counts towards the change: 0.25 + 0.5 + 0.2 = 0.95 s is still running, and
    // another 0.1 s ends it. The old number stays visible until then, so 1 jumps straight to 4 (2
    // owned, 2 coming) and the 3 in between never appears.
    const Step steps[] = {
        {1, 2, 0.25f, 1, true, {"increase_hints"}},
        {-1, -1, 0.5f, 1, true, {}},
        // A change during a change starts nothing new...
        {2, -1, 0.2f, 1, true, {}},
        // ...and the number jumps to the total of the moment it ends.
        {-1, -1, 0.1f, 4, false, {}},
        {-1, -1, 1.0f, 4, false, {}},
        // Fewer hints change the text without the sound.
        {2, 0, 0.5f, 4, true, {}},
        {-1, -1, 0.6f, 2, false, {}},
    };
    int index = 0;
    for (const Step& s : steps) {
        if (s.owned >= 0)
            PermanentStorage::SetLocalInt("nHints", s.owned);
        if (s.coming >= 0)
            PermanentStorage::SetLocalInt("temp:PreHints", s.coming);
        control->Update(s.dt);
        EXPECT_EQ(Title()->GetShown(), s.shown) << "step " << index;
        EXPECT_EQ(Title()->IsChanging(), s.changing) << "step " << index;
        // Heard returns only what was played since the last call, so each step lists its own
        // sounds.
        EXPECT_EQ(sounds->Heard(), s.heard) << "step " << index;
        ++index;
    }
}

TEST_F(HintControlsTest, ACounterBuiltWithSeahorsesOnTheirWayStartsAChange)
{
    SetHints(1, 2);
    control = Build(TITLE);
    // The counter starts from the hints owned, without those coming, so its first update finds a
    // total of 3 against a shown 1.
    EXPECT_EQ(Title()->GetShown(), 1);
    control->Update(0.1f);
    EXPECT_TRUE(Title()->IsChanging());
    control->Update(1.0f);
    EXPECT_EQ(Title()->GetShown(), 3);
}

TEST_F(HintControlsTest, TheCounterTextIsCutIntoLinesOf80PixelsAndCentredAsABlock)
{
    control = Build(TITLE);
    RenderDevice& device = GetRenderDevice();
    std::vector<std::string> lines = Title()->GetLines(3);
    // With a single line neither the cutting nor the stacking would be tested.
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LT(device.GetTextWidth("money23", line), HintsTitleControl::MAX_LINE_WIDTH) << line;
        // Spaces are left out, so the comparison does not depend on what a cut does with the space
        // it falls on.
        for (char ch : line)
            if (ch != ' ')
                joined += ch;
    }
    EXPECT_EQ(joined, "ABABABABAB") << "every word on some line";
    EXPECT_EQ(Title()->GetLines(1), (std::vector<std::string>{"A"}));

    // Each line's first "A" (x 2..12 of its box) stands centred on the
    // control's x; the lines stack downwards, the block centred on its y.
    SetHints(3, 0);
    // Built anew after the numbers are stored, so the counter shows 3 at once and needs no change
    // to run.
    control = ObjectSmartPointer<Control>();
    control = Build(TITLE);
    Frame frame = DrawFrame([&] { control->Draw(); });
    int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        int width = device.GetTextWidth("money23", lines[static_cast<std::size_t>(i)]);
        // With two lines the first is centred half a line above y 300 and the second half a line
        // below it.
        int centreY = 300 + FONT_HEIGHT / 2 - (FONT_HEIGHT * count) / 2 + (count - 1 - i) * FONT_HEIGHT;
        // The line starts half of its width to the left of 400, and 7 is the middle of the glyph's
        // 2 to 12.
        int glyphX = 400 - width / 2 + 7;
        EXPECT_EQ(frame.Scene(glyphX, centreY), WHITE) << "line " << i;
        // Three pixels before the line's start, where a line placed too far left would show.
        EXPECT_EQ(frame.Scene(glyphX - 7 - 3, centreY), BLACK) << "line " << i;
    }
}

} // namespace CZ_TEST_FILE
