/*
 * Tests how a progress bar turns a stored number into pixel widths and moves them over time, on
 * messages and under the mouse. Two tests call static helpers directly; the others build a bar
 * from XML. Such a test fills the store, calls Make, drives the bar with Update or Send, and
 * compares a short text of state, solid width and flashing width. The store comes before Make
 * because building needs the current tank.
 */
#include "../ControlsFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/status/ProgressBarControl.h"
#include "game/gui/events/MouseMoveEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// A full bar is 194 pixels and fractions are cut off: 0.25 * 194 = 48.5 gives 48. An unfinished
// stage stops at 192, so 0.995 doesn't reach the 193 its product would give. With a cup the stage
// starts at 1: Silver at 1.5 gives 0.5 * 194 = 97.
TEST(ProgressBarControlTest, OnlyACompleteStageFillsTheBar)
{
    struct Case {
        const char* cup;
        float value;
        int width;
    } cases[] = {
        // The way to the first cup: 0 to 1.
        {"None", -0.5f, 0},
        {"None", 0.0f, 0},
        {"None", 0.5f, 97},
        {"None", 0.25f, 48},
        {"None", 0.99f, 192},
        {"None", 0.995f, 192},
        {"None", 1.0f, 194},
        {"None", 1.7f, 194},
        // Beyond a cup: 1 to 2.
        {"Silver", 0.0f, 0},
        {"Silver", 0.5f, 0},
        {"Silver", 1.0f, 0},
        {"Silver", 1.5f, 97},
        {"Gold", 1.999f, 192},
        {"Gold", 2.0f, 194},
        {"Silver", 2.5f, 194},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBarControl::ValueToWidth(c.value, c.cup), c.width) << c.cup << " " << c.value;
}

// The name is changed in place. The match is case-sensitive, and a name without the mark stays as
// it was, even an empty one.
TEST(ProgressBarControlTest, TheFirstTankIdOfANameBecomesTheTank)
{
    struct Case {
        const char* name;
        const char* replaced;
    } cases[] = {
        {".tankId. FishIndicator", "2 FishIndicator"},
        {".tankId. Cup", "2 Cup"},
        {"Cup of .tankId.", "Cup of 2"},
        {".tankId..tankId.", "2.tankId."},
        {"Money", "Money"},
        {".tankid. Cup", ".tankid. Cup"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        ProgressBarControl::ReplaceTankId(name, "2");
        EXPECT_EQ(name, c.replaced) << c.name;
    }
}

} // namespace

namespace {

// A picture whose every pixel is opaque.
class SolidPicture : public SizedTexture {
public:
    using SizedTexture::SizedTexture;
    // The answer depends on the rectangle alone, so the mouse cases follow from positions and
    // sizes.
    bool IsOpaquePixel(int x, int y) override { return GetRect().Contains(x, y); }
};

const char* const VALUE = "1 FishIndicator";
const char* const CUP = "1 Cup";

// At the default speed of 194 pixels a second a full bar takes one second. The cup's megaPos is an
// offset from the position, so 191,-1 puts it at 291,49.
std::string Bar(const std::string& attributes = "", const std::string& flash = "period=\"0.5\" maxAlpha=\"0.5\"",
                const std::string& speed = "194")
{
    return "<ProgressBarControl " + attributes +
           "><position x=\"100\" y=\"50\"/><messageReceiver name=\"FishIndicator\"/><megaPos x=\"191\" y=\"-1\"/>"
           "<indPos x=\"4\" y=\"4\"/><textures backgroundId=\"back\" fillingId=\"middle\" fillingStart=\"start\" "
           "fillingEnd=\"end\"/><variables ind=\".tankId. FishIndicator\" cup=\".tankId. Cup\"/><flash "
           "color=\"#FFFFFF\" " +
           flash + "/><change speed=\"" + speed + "\"/></ProgressBarControl>";
}

// The bar built through the factory as the shop builds its indicators, with
// the value and cup stored for the current tank "1".
class ProgressBarTest : public ControlsTest {
protected:
    // The controls are let go in TearDown.
    ~ProgressBarTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        PermanentStorage::SetLocalString("Current Tank", "1");
        AddSolid("back", 202, 20);
        AddSolid("mega_ind", 30, 30);
        AddPicture("middle", 10, 12);
        AddPicture("start", 3, 12);
        AddPicture("end", 3, 12);
        AddPicture("100percents", 40, 10);
    }
    void TearDown() override
    {
        bar = ObjectSmartPointer<ProgressBarControl>();
        _solids.clear();
        ControlsTest::TearDown();
    }

    void AddSolid(const std::string& id, int width, int height)
    {
        _solids.push_back(ObjectSmartPointer<Texture>(new SolidPicture(width, height)));
        GetResourceManager().RegisterTexturePath(id, _solids.back());
    }

    // The old bar is let go before the next is built, so two bars with one receiver name don't
    // stand side by side. The value is stored first so that the new bar starts towards it.
    void Make(float value, const std::string& xml = Bar())
    {
        bar = ObjectSmartPointer<ProgressBarControl>();
        PermanentStorage::SetLocalFloat(VALUE, value);
        bar = BuildAs<ProgressBarControl>(xml);
    }

    // "state static-flash" as shown after the update.
    std::string After(float dt)
    {
        bar->Update(dt);
        return Shown();
    }
    // The state is 0 at rest, 1 while a hint moves the end, 2 while the filling waits or runs
    // towards the stored value, and 3 during the hold after it.
    std::string Shown() const
    {
        return std::to_string(bar->GetState()) + " " + std::to_string(bar->GetStaticWidth()) + "-" +
               std::to_string(bar->GetFlashWidth());
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("FishIndicator", message); }

    // Runs the bar until it stands still.
    void Settle()
    {
        // Forty steps, five seconds, bound the loop, so a bar that never rests fails a comparison
        // instead of hanging the test. The update after the loop is needed because the solid width
        // catches up one update after state 0 is reached: 0-97, then 97-97.
        for (int i = 0; i < 40 && Shown().substr(0, 1) != "0"; ++i)
            bar->Update(0.125f);
        bar->Update(0.125f);
    }

    ObjectSmartPointer<ProgressBarControl> bar;

private:
    std::vector<ObjectSmartPointer<Texture>> _solids;
};

struct Step {
    float time;
    const char* shown;
};

TEST_F(ProgressBarTest, TheBarGrowsFromEmptyToTheValueFlashingThenHoldsAndStandsStill)
{
    Make(0.5f);
    EXPECT_EQ(Shown(), "2 0-0");
    // 97 pixels at 194 pixels a second: half a second, then a second's hold
    // in which the whole filling flashes.
    const Step steps[] = {{0.125f, "2 0-24"}, {0.25f, "2 0-48"},  {0.375f, "2 0-72"}, {0.5f, "3 0-97"},
                          {1.0f, "3 0-97"},   {1.375f, "3 0-97"}, {1.5f, "0 0-97"},   {1.625f, "0 97-97"}};
    float elapsed = 0;
    for (const Step& step : steps) {
        // The margin of half a step keeps rounding from adding or losing an update; from 0.5 to
        // 1.0 four are made.
        for (; elapsed < step.time - 0.0625f; elapsed += 0.125f)
            bar->Update(0.125f);
        EXPECT_EQ(Shown(), step.shown) << "at " << step.time;
    }
    EXPECT_EQ(bar->GetCup(), "None");
}

// Three updates of 0.25 use up the wait exactly. The fourth gives 0.25 * 194 = 48.5, shown as 48,
// and the fifth reaches 97 and begins the hold.
TEST_F(ProgressBarTest, TheBarWaitsItsStartTimeEmpty)
{
    Make(0.5f, Bar("startTime=\"0.75\""));
    const Step steps[] = {{0.25f, "2 0-0"}, {0.5f, "2 0-0"}, {0.75f, "2 0-0"}, {1.0f, "2 0-48"}, {1.25f, "3 0-97"}};
    for (const Step& step : steps)
        EXPECT_EQ(After(0.25f), step.shown) << "at " << step.time;
}

TEST_F(ProgressBarTest, AChangedStoredValueRunsTheFillingFromWhatIsShown)
{
    Make(0.5f);
    Settle();
    EXPECT_EQ(Shown(), "0 97-97");
    PermanentStorage::SetLocalFloat(VALUE, 0.75f);
    // The update that sees the change starts the run; then 97 to 145 pixels
    // take a quarter second at 194 a second.
    const Step steps[] = {
        {0.0f, "2 0-97"}, {0.0625f, "2 0-109"}, {0.125f, "2 0-121"}, {0.1875f, "2 0-133"}, {0.25f, "3 0-145"}};
    for (const Step& step : steps)
        EXPECT_EQ(After(0.0625f), step.shown) << "at " << step.time;
    Settle();
    EXPECT_EQ(Shown(), "0 145-145");

    // Down again.
    PermanentStorage::SetLocalFloat(VALUE, 0.25f);
    // This update only starts the run, whatever its length. The next takes off 0.375 * 194 = 72.75
    // pixels.
    EXPECT_EQ(After(0.125f), "2 0-145");
    EXPECT_EQ(After(0.375f), "2 0-72");
    EXPECT_EQ(After(0.125f), "3 0-48");
}

// A hint starts its run when sent, without waiting for an update. Its target is (0.5 + 0.1) * 194
// = 116.4, so 116; the second update stops there although ten more pixels would give 117.
TEST_F(ProgressBarTest, AHintPreviewsAPurchaseAsAFlashingEndAndZeroEndsIt)
{
    Make(0.5f, Bar("", "period=\"0.5\" maxAlpha=\"0.5\"", "200"));
    Settle();
    Send("hint value add 0.1");
    // From 97 to 116 pixels at 200 a second: 0.095 s.
    EXPECT_EQ(Shown(), "1 97-97");
    EXPECT_EQ(After(0.05f), "1 97-107");
    EXPECT_EQ(After(0.05f), "0 97-116");
    EXPECT_EQ(After(0.5f), "0 97-116") << "the part between 97 and 116 goes on flashing";

    // Each hint counts from the stored 0.5, not from the hint before, so 0.0 leads back to 97.
    Send("hint value add 0.0");
    EXPECT_EQ(After(0.05f), "1 97-106");
    EXPECT_EQ(After(0.05f), "0 97-97");
    EXPECT_EQ(After(0.05f), "0 97-97");

    // A loss shrinks the solid part with the flashing end.
    Send("hint value add -0.2");
    EXPECT_EQ(After(0.1f), "1 77-77");
    EXPECT_EQ(After(0.1f), "0 58-58");
}

TEST_F(ProgressBarTest, StandByStopsEveryAnimationAtOnce)
{
    Make(0.5f);
    bar->Update(0.125f);
    // The message acts without an update: the run and its hold are skipped, from 24 straight to
    // 97. A hint is finished, not dropped, so its end stays at 145.
    Send("stand by");
    EXPECT_EQ(Shown(), "0 97-97");
    Send("hint value add 0.25");
    bar->Update(0.125f);
    Send("stand by");
    EXPECT_EQ(Shown(), "0 97-145");
}

TEST_F(ProgressBarTest, TheCupChoosesTheStage)
{
    struct Case {
        const char* storedCup; // "" for none stored
        float value;
        const char* settled;
    } cases[] = {
        {"", 0.5f, "0 97-97"},         {"None", 0.999f, "0 192-192"}, {"None", 1.0f, "0 194-194"},
        {"", -0.26f, "0 0-0"},         {"Silver", 1.5f, "0 97-97"},   {"Gold", 0.8f, "0 0-0"},
        {"Silver", 2.5f, "0 194-194"},
    };
    for (const Case& c : cases) {
        // The cases share one store, and a bar built without a cup stores None there, so a case
        // for no cup has to remove the name first.
        if (!std::string(c.storedCup).empty())
            PermanentStorage::SetLocalString(CUP, c.storedCup);
        else if (PermanentStorage::IsLocalNameDefined(CUP))
            PermanentStorage::UndefLocalName(CUP);
        Make(c.value);
        Settle();
        EXPECT_EQ(Shown(), c.settled) << c.storedCup << " " << c.value;
        EXPECT_EQ(bar->GetCup(), std::string(c.storedCup).empty() ? "None" : c.storedCup);
        // A missing cup is stored as none.
        EXPECT_EQ(PermanentStorage::GetLocalString(CUP), bar->GetCup());
    }

    // Only the message changes the stage; the stored cup is read once.
    PermanentStorage::SetLocalString(CUP, "None");
    Make(1.5f);
    Settle();
    EXPECT_EQ(Shown(), "0 194-194");
    PermanentStorage::SetLocalString(CUP, "Silver");
    Settle();
    EXPECT_EQ(bar->GetCup(), "None");
    Send("set cup Silver");
    Settle();
    EXPECT_EQ(Shown(), "0 97-97");
}

// The background, 202x20 at 100,50, covers x 100 to 301 and y 50 to 69; the cup, 30x30 at 291,49,
// covers x 291 to 320 and y 49 to 78. The cases test corners and points one pixel outside.
TEST_F(ProgressBarTest, TheBarHidesWhatLiesUnderItsPicturesFromTheMouse)
{
    Make(0.5f);
    struct Case {
        int x, y;
        bool handled;
    } cases[] = {
        {100, 50, true}, {301, 69, true},  {200, 49, false}, // the background
        {291, 49, true}, {320, 78, true},  {321, 60, false}, // the cup, in either stage
        {99, 50, false}, {150, 70, false},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(c.x, c.y, false));
        bar->OnMouseMove(move);
        EXPECT_EQ(move->IsMouseHandled(), c.handled) << c.x << "," << c.y;
    }
    // Handled already: nothing more to do.
    ObjectSmartPointer<MouseMoveEvent> taken(new MouseMoveEvent(100, 50, false));
    // The last move was at 150,70, so the check shows that a handled move still updates the
    // position.
    taken->SetMouseHandled();
    bar->OnMouseMove(taken);
    EXPECT_EQ(bar->GetLastMousePos(), Point(100, 50));
}

TEST_F(ProgressBarTest, BrokenBarsAndMessagesAreReported)
{
    // No flash period, a flash alpha outside [0, 1] and no change speed.
    const std::string broken[] = {
        Bar("", "period=\"0\" maxAlpha=\"0.5\""),
        Bar("", "period=\"0.5\" maxAlpha=\"1.5\""),
        Bar("", "period=\"0.5\" maxAlpha=\"-0.1\""),
        Bar("", "period=\"0.5\" maxAlpha=\"0.5\"", "0"),
    };
    for (const std::string& xml : broken)
        EXPECT_EQ(Refusal([&] { Make(0.5f, xml); }), "Assertion failed in ProgressBarControl.cpp") << xml;
    EXPECT_EQ(FailureOf([&] {
                  Make(0.5f, "<ProgressBarControl><messageReceiver name=\"FishIndicator\"/></ProgressBarControl>");
              }),
              "element \"megaPos\" is missing");

    Make(0.5f);
    EXPECT_EQ(FailureOf([] { Send("hint value add more"); }),
              "Progress bar 'FishIndicator': message 'hint value add more' holds no number");
    EXPECT_NE(FailureOf([] { Send("stand by now"); }).find("stand by now"), std::string::npos);
    EXPECT_NE(FailureOf([] { Send("grow"); }).find("grow"), std::string::npos);

    bar = ObjectSmartPointer<ProgressBarControl>();
    PermanentStorage::UndefLocalName("Current Tank");
    EXPECT_NE(FailureOf([&] { Make(0.5f); }).find("Current Tank"), std::string::npos);
}

} // namespace

} // namespace CZ_TEST_FILE
