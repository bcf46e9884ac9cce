#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/app/messages/MessageServer.h"
#include "game/progression/loading/LevelLoadingControl.h"
#include "game/progression/ProgressionControls.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/Failures.h"

#include <cmath>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

class ScriptCalls : public ILuaFunctionCaller {
public:
    void CallLuaFunction(const std::string& functionName, const std::string& argument) override
    {
        calls.push_back(functionName + "(" + argument + ")");
    }
    Lines calls;
};

const char* const PROGRESS = "Load level progress";
constexpr std::uint32_t NAVY = 0x000080u;
constexpr std::uint32_t GREEN = 0x00FF00u;

// A navy background over the whole screen in a 16 x 12 grid; the dial (a
// grey face, a green sector, a red needle standing up from its pivot at
// (620, 420)) at (600, 400); four bubbles of 10 at y 500; the mask in the
// lower-left corner; the text "AB" at (400, 50). The iris closes over a
// second after half a second of nothing.
std::string LoadingXml(const std::string& background = "rows='12' cols='16' textureId='load_back' "
                                                       "firstStageTime='0.5' timeIn='1'")
{
    return "<LevelLoadingControl><messageReceiver name='LevelLoading'/>"
           "<progress textureId='gauge_face' x='600' y='400'>"
           "<arrow textureId='gauge_needle' x='20' y='20' pivotX='2' pivotY='0' startAngle='-90' endAngle='90' "
           "variable='Load level progress'/><sector textureId='gauge_sector' x='0' y='0'/></progress>"
           "<background " +
           background +
           "/><maska textureId='mask' maskId='mask_over' x='0' y='0'/>"
           "<bubbles textureId='bubble' xAmplitude='10' ySpeed='50'><pos size='10' x='100' y='500'/>"
           "<pos size='10' x='150' y='500'/><pos size='10' x='200' y='500'/><pos size='10' x='250' y='500'/>"
           "</bubbles><text x='400' y='50' textResource='AB' font='money23'/></LevelLoadingControl>";
}

int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFFu); }

} // namespace

class LevelLoadingControlTest : public GameWidgetTest {
protected:
    ~LevelLoadingControlTest() noexcept override {}

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterProgressionControls();
        MessageServer::SetLuaFunctionCaller(&script);
        AddPicture("load_back", 800, 600, 0xFF000080u);
        AddPicture("gauge_face", 40, 40, 0xFF808080u);
        AddPicture("gauge_sector", 40, 40, 0xFF00FF00u);
        AddPicture("gauge_needle", 4, 30, 0xFFFF0000u);
        AddPicture("mask", 20, 20, 0xFF808080u);
        AddPicture("mask_over", 20, 20, 0xFF808080u);
    }

    void TearDown() override
    {
        control = ObjectSmartPointer<Control>();
        MessageServer::ProcessPostedMessages();
        MessageServer::SetLuaFunctionCaller(nullptr);
        GameWidgetTest::TearDown();
    }

    ObjectWeakPointer<LevelLoadingControl> Loading() { return As<LevelLoadingControl>(control); }

    // Updates, then delivers what the control posted.
    void Step(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            control->Update(dt);
            MessageServer::ProcessPostedMessages();
        }
    }

    // Closed in frames of 1/64 s: the iris is as good as shut.
    void BuildAndClose()
    {
        control = Build(LoadingXml());
        Step(1.0f / 64, 64);
        ASSERT_EQ(Loading()->GetStage(), LevelLoadingControl::Loading);
    }

    static void SetProgress(float value) { PermanentStorage::SetLocalFloat(PROGRESS, value); }

    ScriptCalls script;
    ObjectSmartPointer<Control> control;
};

TEST_F(LevelLoadingControlTest, TheStagesRunInOrderAndEachMessageIsSentOnce)
{
    SetProgress(0.7f);
    control = Build(LoadingXml());
    EXPECT_EQ(PermanentStorage::GetLocalFloat(PROGRESS), 0.0f) << "the gauge starts the progress at 0";
    using L = LevelLoadingControl;
    // Each step: a message to the control, or an update of dt; then the
    // stage and the script's calls so far.
    struct Case {
        const char* message;
        float dt;
        L::LoadingStage stage;
        Lines calls;
    };
    const Lines started = {"ISpyFunc(Load level start)"};
    const Lines done = {"ISpyFunc(Load level start)", "ISpyFunc(Load level done)"};
    const Case steps[] = {
        {nullptr, 0.25f, L::Closing, {}},
        {nullptr, 0.25f, L::Closing, {}},
        {nullptr, 0.25f, L::Closing, {}},
        // The timer reaches the end of the first stage: the script starts loading.
        {nullptr, 0.25f, L::Loading, started},
        {nullptr, 5.0f, L::Loading, started},
        {"Load level start", 0, L::Loading, started},
        {"animate", 0, L::Opening, started},
        {nullptr, 0.25f, L::Opening, started},
        {nullptr, 0.5f, L::Opening, started},
        {"something else", 0, L::Opening, started},
        {nullptr, 0.25f, L::Done, done},
        {nullptr, 0.25f, L::Done, done},
    };
    int index = 0;
    for (const Case& s : steps) {
        if (s.message != nullptr)
            MessageServer::SendMessage("LevelLoading", s.message);
        else
            Step(s.dt);
        EXPECT_EQ(Loading()->GetStage(), s.stage) << "step " << index;
        EXPECT_EQ(script.calls, s.calls) << "step " << index;
        ++index;
    }
}

TEST_F(LevelLoadingControlTest, AnAnimateWhileClosingOpensAtOnceWithoutAskingForTheLoad)
{
    control = Build(LoadingXml());
    Step(0.25f);
    MessageServer::SendMessage("LevelLoading", "animate");
    EXPECT_EQ(Loading()->GetStage(), LevelLoadingControl::Opening);
    Step(0.25f);
    EXPECT_EQ(Loading()->GetStage(), LevelLoadingControl::Done);
    EXPECT_EQ(script.calls, Lines{"ISpyFunc(Load level done)"});
}

TEST_F(LevelLoadingControlTest, TheNeedleAndSectorFollowTheProgressEased)
{
    BuildAndClose();
    struct Case {
        float value;
        float angle;
        // A pixel on the needle, one only the swept sector covers, and one
        // of the face the sector never reaches.
        int needleX, needleY;
    };
    const Case cases[] = {
        {0.0f, -90.0f, 605, 420},
        {0.25f, -11.25f, 617, 435},
        {0.5f, 45.0f, 630, 430},
        {1.0f, 90.0f, 635, 420},
    };
    for (const Case& c : cases) {
        SetProgress(c.value);
        EXPECT_FLOAT_EQ(Loading()->GetGauge().GetAngle(), c.angle) << c.value;
        Frame frame = DrawFrame([&] { control->Draw(); });
        EXPECT_EQ(frame.Scene(c.needleX, c.needleY), RED) << c.value;
        // Up and to the left of the pivot (-45 degrees) lies inside the sweep
        // once the needle has passed it.
        EXPECT_EQ(frame.Scene(610, 430), c.angle > -45 ? GREEN : GREY) << c.value;
        EXPECT_EQ(frame.Scene(620, 405), GREY) << c.value << ": below the pivot is never swept";
    }
}

TEST_F(LevelLoadingControlTest, BubblesShowAsTheProgressGrows)
{
    BuildAndClose();
    const std::vector<LevelLoadingControl::LoadingBubble>& bubbles = Loading()->GetBubbles();
    ASSERT_EQ(bubbles.size(), 4u);
    struct Case {
        float value;
        int first;
    };
    // round((1 - value) * 4), halves away from zero.
    const Case cases[] = {{0.0f, 4}, {0.375f, 3}, {0.5f, 2}, {0.9f, 0}, {1.0f, 0}};
    for (const Case& c : cases) {
        SetProgress(c.value);
        EXPECT_EQ(Loading()->GetFirstShownBubble(), c.first) << c.value;
        Frame frame = DrawFrame([&] { control->Draw(); });
        for (int i = 0; i < 4; ++i) {
            const LevelLoadingControl::LoadingBubble& b = bubbles[static_cast<std::size_t>(i)];
            std::uint32_t pixel = frame.Scene(Math::round(b.x), Math::round(b.y));
            EXPECT_EQ(pixel == WHITE, i >= c.first) << c.value << " bubble " << i << " " << std::hex << pixel;
        }
    }
}

TEST_F(LevelLoadingControlTest, TheIrisOpensFromTheCentreAndNothingIsDrawnWhenDone)
{
    BuildAndClose();
    Frame closed = DrawFrame([&] { control->Draw(); });
    EXPECT_GE(Blue(closed.Scene(400, 300)), 120) << "closed but for the last frame's sliver";
    EXPECT_NEAR(Blue(closed.Scene(780, 580)), Blue(NAVY), 1);

    MessageServer::SendMessage("LevelLoading", "animate");
    Step(1.0f / 64, 32);
    // Half-way: the centre shows through a quarter, the edge is whole.
    Frame half = DrawFrame([&] { control->Draw(); });
    EXPECT_NEAR(Blue(half.Scene(400, 300)), 32, 4);
    EXPECT_NEAR(Blue(half.Scene(780, 580)), Blue(NAVY), 1);
    Step(1.0f / 64, 16);
    // Three quarters: the centre is open, the rest fades with the screen.
    Frame open = DrawFrame([&] { control->Draw(); });
    EXPECT_LE(Blue(open.Scene(400, 300)), 4);
    EXPECT_NEAR(Blue(open.Scene(780, 580)), 96, 3);
    Step(1.0f / 64, 16);
    ASSERT_EQ(Loading()->GetStage(), LevelLoadingControl::Done);
    Frame done = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(done.Scene(780, 580), BLACK);
    EXPECT_EQ(done.Scene(400, 50), BLACK);
}

TEST_F(LevelLoadingControlTest, ABackgroundWithoutCellsOrTimeNamesItsElement)
{
    struct Case {
        const char* background;
        const char* report;
    };
    const Case cases[] = {
        {"rows='0' cols='16' textureId='load_back' firstStageTime='0.5' timeIn='1'",
         "attribute 'rows' of element <background> has the value \"0\""},
        {"rows='12' cols='-3' textureId='load_back' firstStageTime='0.5' timeIn='1'",
         "attribute 'cols' of element <background> has the value \"-3\""},
        {"rows='12' cols='16' textureId='load_back' firstStageTime='0.5' timeIn='0'",
         "attribute 'timeIn' of element <background> has the value \"0\""},
    };
    for (const Case& c : cases) {
        std::string text = FailureText([&] { Build(LoadingXml(c.background)); });
        EXPECT_NE(text.find(c.report), std::string::npos) << text;
    }
}

} // namespace CZ_TEST_FILE
