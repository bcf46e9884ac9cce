#include "game/gui/buttons/SmoothTextureChanger.h"
#include "../ButtonPicture.h"
#include "../GuiFixture.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

const float CHANGE_TIME = 1.0f / 7.0f;

// Three pictures "A", "B" and "C" and a changer resting on "A".
class SmoothTextureChangerTest : public StoreTest {
protected:
    ~SmoothTextureChangerTest() noexcept override {}

    void SetUp() override
    {
        StoreTest::SetUp();
        for (const char* name : {"A", "B", "C"})
            ButtonPicture::Register(name, 10, 10);
        changer = ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(Picture("A"), CHANGE_TIME));
    }
    void TearDown() override
    {
        changer = ObjectSmartPointer<SmoothTextureChanger>();
        StoreTest::TearDown();
    }

    static UsingPointer<Texture> Picture(const std::string& id)
    {
        if (id.empty())
            return UsingPointer<Texture>();
        return GetResourceManager().GetTexture(id);
    }

    // What one draw puts on screen, bottom first: "name alpha".
    Lines Shown()
    {
        ButtonPicture::Log().clear();
        changer->Draw(0, 0);
        Lines shown;
        for (const std::string& line : ButtonPicture::Log())
            shown.push_back(line.substr(0, line.find(' ')) + line.substr(line.rfind(' ')));
        return shown;
    }

    struct Step {
        float dt;
        Lines shown;
    };
    // Each step updates by its dt and then draws.
    void Play(const std::vector<Step>& steps)
    {
        float time = 0;
        for (const Step& step : steps) {
            changer->Update(step.dt);
            time += step.dt;
            EXPECT_EQ(Shown(), step.shown) << "at " << time << " s";
        }
    }

    ObjectSmartPointer<SmoothTextureChanger> changer;
};

TEST_F(SmoothTextureChangerTest, AFadeTakesOneChangeTimeAndDrawsTheHeavierPictureWhole)
{
    EXPECT_EQ(Shown(), Lines{"A 1.00"});
    changer->ChangeTexture(Picture("B"));
    // 1/7 s in frames of 0.05 s: share 1 -> 0.65 -> 0.3 -> switched on the third.
    Play({{0.05f, {"A 1.00", "B 0.35"}}, {0.05f, {"B 1.00", "A 0.30"}}, {0.05f, {"B 1.00"}}, {0.05f, {"B 1.00"}}});
    EXPECT_FALSE(changer->IsChanging());
}

TEST_F(SmoothTextureChangerTest, RequestsQueueBehindTheFadeAndARepeatedOneDropsTheLaterOnes)
{
    struct Case {
        const char* name;
        std::vector<std::string> requests;
        Lines arrivals; // the picture resting after each full change time
    } cases[] = {
        {"there and back", {"B", "A"}, {"B", "A", "A"}},
        {"a repeated request drops the ones after it", {"B", "C", "B"}, {"B", "B"}},
        {"the current picture at rest is ignored", {"A"}, {"A"}},
        {"the picture on its way is queued once", {"B", "C", "C"}, {"B", "C", "C"}},
    };
    for (const Case& c : cases) {
        changer = ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(Picture("A"), CHANGE_TIME));
        for (const std::string& request : c.requests)
            changer->ChangeTexture(Picture(request));
        Lines arrived;
        for (std::size_t i = 0; i < c.arrivals.size(); ++i) {
            changer->Update(CHANGE_TIME + 0.001f);
            arrived.push_back(Shown().front().substr(0, 1));
        }
        EXPECT_EQ(arrived, c.arrivals) << c.name;
        EXPECT_FALSE(changer->IsChanging()) << c.name;
    }
}

TEST_F(SmoothTextureChangerTest, AnEmptyPictureFadesOutAndDrawsNothing)
{
    changer->ChangeTexture(Picture(""));
    Play({{0.05f, {"A 0.65"}}, {0.05f, {"A 0.30"}}, {0.05f, {}}});
    // The fade is over: the empty picture is the one shown, and it draws nothing.
    EXPECT_FALSE(changer->IsChanging());
    EXPECT_TRUE(Shown().empty());
    changer->ChangeTexture(Picture("B"));
    Play({{0.05f, {"B 0.35"}}, {0.05f, {"B 0.70"}}, {0.05f, {"B 1.00"}}});
}

TEST_F(SmoothTextureChangerTest, AFlashStartsOnTheNextBeatAndRisesAndFallsOverOnePeriod)
{
    changer->StartFlashing(Picture("A"), Picture("B"), 1.0f, 0.7f);
    // The extra picture lies over the base at the flash alpha; it waits for
    // the first beat, a whole period after the start.
    Play({{0.25f, {"A 1.00", "B 0.00"}},
          {0.5f, {"A 1.00", "B 0.00"}},
          {0.25f, {"A 1.00", "B 0.35"}}, // the beat at 1 s, and a quarter of the flash
          {0.25f, {"A 1.00", "B 0.70"}},
          {0.25f, {"A 1.00", "B 0.35"}},
          {0.25f, {"A 1.00", "B 0.00"}},
          {0.25f, {"A 1.00", "B 0.35"}}}); // and on, without waiting for a beat
    // A request for the base picture itself changes nothing.
    changer->ChangeTexture(Picture("A"));
    EXPECT_FALSE(changer->IsChanging());
}

TEST_F(SmoothTextureChangerTest, LeavingTheBaseMidFlashFadesFromTheFlashAsItStands)
{
    changer->StartFlashing(Picture("A"), Picture("B"), 1.0f, 0.7f);
    changer->Update(1.0f);
    changer->Update(0.5f); // the top of the flash: B at 0.7 over A
    EXPECT_EQ(Shown(), (Lines{"A 1.00", "B 0.70"}));
    changer->ChangeTexture(Picture("B"));
    // B fades out to A from the weight it had, then A fades to B; no flash meanwhile.
    EXPECT_EQ(Shown(), (Lines{"B 1.00", "A 0.30"}));
    Play({{0.06f, {"A 1.00", "B 0.28"}},
          {0.06f, {"A 1.00", "B 0.00"}},
          {0.06f, {"A 1.00", "B 0.42"}},
          {0.06f, {"B 1.00", "A 0.16"}},
          {0.06f, {"B 1.00"}}});
    // Back on the base, the flash waits for the next beat, at 2 s.
    changer->ChangeTexture(Picture("A"));
    Play({{0.15f, {"A 1.00", "B 0.00"}}, {0.03f, {"A 1.00", "B 0.00"}}, {0.27f, {"A 1.00", "B 0.39"}}});
}

TEST_F(SmoothTextureChangerTest, AFlashOnAnotherPictureThanTheShownOneWaitsForIt)
{
    changer->StartFlashing(Picture("B"), Picture("C"), 0.5f, 0.5f);
    Play({{0.5f, {"A 1.00"}}, {0.25f, {"A 1.00"}}});
    changer->ChangeTexture(Picture("B"));
    changer->Update(CHANGE_TIME + 0.001f);
    EXPECT_EQ(Shown(), (Lines{"B 1.00", "C 0.00"}));
    Play({{0.15f, {"B 1.00", "C 0.33"}}});
}

TEST_F(SmoothTextureChangerTest, FlashingRefusesPairsItCannotShow)
{
    struct Case {
        const char* base;
        const char* extra;
        float period;
        float maxAlpha;
        const char* what; // what the case breaks
    } cases[] = {
        {"", "B", 1, 0.5f, "no base picture"},         {"A", "", 1, 0.5f, "no extra picture"},
        {"A", "A", 1, 0.5f, "the same picture twice"}, {"A", "B", 0, 0.5f, "no period"},
        {"A", "B", 1, 1.0f, "an opaque flash"},        {"A", "B", 1, 0.0f, "an invisible flash"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { changer->StartFlashing(Picture(c.base), Picture(c.extra), c.period, c.maxAlpha); }),
                  "Assertion failed in SmoothTextureChanger.cpp")
            << c.what;
}

} // namespace

} // namespace CZ_TEST_FILE
