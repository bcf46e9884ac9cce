#include "game/widgets/WidgetFixture.h"

#include "game/widgets/GameControlFactory.h"
#include "game/widgets/effects/VideoPlayerControl.h"
#include "support/Failures.h"
#include "video/TheoraWriter.h"

namespace CZ_TEST_FILE {

namespace {

// Eight frames a second: steps of 1/8 s add up exactly.
constexpr int FPS = 8;
constexpr float STEP = 0.125f;
constexpr int SIDE = 32;
// The first half second of the clip and the rest, in colours whose Y, U and
// V stay inside the byte range.
constexpr std::uint32_t OPENING = 0xC83228;
constexpr std::uint32_t CLOSING = 0x28A03C;
constexpr int TOLERANCE = 8;

class VideoPlayerControlTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterGameControls();
    }

    // A clip of that many frames, the first ones OPENING, the others CLOSING.
    std::string WriteClip(const std::string& name, int frames, int openingFrames = 4)
    {
        std::vector<clipenc::RgbFrame> clip;
        for (int i = 0; i < frames; ++i) {
            clipenc::RgbFrame frame;
            frame.width = frame.height = SIDE;
            std::uint32_t rgb = i < openingFrames ? OPENING : CLOSING;
            for (int p = 0; p < SIDE * SIDE; ++p)
                frame.rgb.insert(frame.rgb.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
            clip.push_back(frame);
        }
        std::string path = folder.File(name);
        TempDir::Write(path, clipenc::EncodeOggTheora(clip, FPS, 1));
        return path;
    }

    static ObjectWeakPointer<VideoPlayerControl> As(ObjectSmartPointer<Control>& control)
    {
        return ObjectWeakPointer<Control>(control).DynamicCast<VideoPlayerControl>();
    }

    static ObjectSmartPointer<Control> Player(const std::string& path)
    {
        return Build("<VideoPlayerControl><position x='100' y='100'/><video path='" + path +
                     "'/></VideoPlayerControl>");
    }

    // Colour channels mixed as alpha blending mixes them.
    static std::uint32_t Mix(std::uint32_t under, std::uint32_t over, float alpha)
    {
        std::uint32_t mixed = 0;
        for (int shift : {16, 8, 0}) {
            float a = float((under >> shift) & 0xFF), b = float((over >> shift) & 0xFF);
            mixed |= std::uint32_t(a + (b - a) * alpha + 0.5f) << shift;
        }
        return mixed;
    }
};

TEST_F(VideoPlayerControlTest, TheLoopOverlapsTheLastHalfSecondAndSwapsTheCopies)
{
    // One second: the overlap starts once less than half a second is left.
    ObjectSmartPointer<Control> control = Player(WriteClip("second.ogv", 8));
    auto player = As(control);
    ObjectWeakPointer<VideoTexture> first = player->GetCurrent();
    ObjectWeakPointer<VideoTexture> second = player->GetNext();
    struct Step {
        bool crossFading;
        float currentTime;
        float nextTime;
    };
    const Step steps[] = {
        {false, 0.125f, 0.0f},
        {false, 0.25f, 0.0f},
        {false, 0.375f, 0.0f},
        {false, 0.5f, 0.0f},
        {true, 0.625f, 0.0f},
        {true, 0.75f, 0.125f},
        {true, 0.875f, 0.25f},
        {true, 1.0f, 0.375f},
        {true, 1.125f, 0.5f},
        // The incoming copy has played more than the overlap: it leads, and the
        // outgoing one waits at its start.
        {false, 0.625f, 0.0f},
    };
    int index = 0;
    for (const Step& s : steps) {
        control->Update(STEP);
        EXPECT_EQ(player->IsCrossFading(), s.crossFading) << index;
        EXPECT_FLOAT_EQ(player->GetCurrent()->GetTime(), s.currentTime) << index;
        EXPECT_FLOAT_EQ(player->GetNext()->GetTime(), s.nextTime) << index;
        ++index;
    }
    EXPECT_EQ(player->GetCurrent().operator->(), second.operator->());
    EXPECT_EQ(player->GetNext().operator->(), first.operator->());
    EXPECT_EQ(first->GetCurrentFrame(), 0);
    EXPECT_TRUE(first->IsPlaying());
}

TEST_F(VideoPlayerControlTest, TheIncomingCopyFadesInOverTheOutgoingOne)
{
    // Two seconds whose opening lasts beyond the overlap: at the swap the
    // incoming copy shows OPENING, the outgoing one CLOSING.
    ObjectSmartPointer<Control> control = Player(WriteClip("fade.ogv", 16, 6));
    auto player = As(control);
    Point centre(100 + SIDE / 2, 100 + SIDE / 2);
    auto shown = [&] { return DrawFrame([&] { control->Draw(); }).Scene(centre.x, centre.y); };
    control->Update(STEP);
    EXPECT_TRUE(Near(shown(), OPENING, TOLERANCE));
    for (int i = 0; i < 14; ++i)
        control->Update(STEP);
    ASSERT_TRUE(player->IsCrossFading());
    ASSERT_FLOAT_EQ(player->GetNext()->GetTime(), 0.25f);
    std::uint32_t halfWay = shown();
    EXPECT_TRUE(Near(halfWay, Mix(CLOSING, OPENING, 0.5f), TOLERANCE)) << std::hex << halfWay;
    // Just before the swap the incoming copy covers the other, and just after
    // it stands alone: the picture does not jump.
    control->Update(STEP);
    control->Update(STEP);
    ASSERT_TRUE(player->IsCrossFading());
    std::uint32_t before = shown();
    control->Update(STEP);
    ASSERT_FALSE(player->IsCrossFading());
    std::uint32_t after = shown();
    EXPECT_TRUE(Near(before, OPENING, TOLERANCE)) << std::hex << before;
    EXPECT_TRUE(Near(after, OPENING, TOLERANCE)) << std::hex << after;
}

TEST_F(VideoPlayerControlTest, AClipShorterThanTheOverlapOverlapsAtOnce)
{
    ObjectSmartPointer<Control> control = Player(WriteClip("short.ogv", 2));
    control->Update(STEP);
    EXPECT_TRUE(As(control)->IsCrossFading());
}

TEST_F(VideoPlayerControlTest, AMissingVideoElementOrFileFails)
{
    EXPECT_EQ(Refusal([] { Build("<VideoPlayerControl/>"); }), "Assertion failed in VideoPlayerControl.cpp");
    std::string missing = folder.File("missing.ogv");
    std::string failure = Refusal([&] { Player(missing); });
    EXPECT_NE(failure.find("missing.ogv"), std::string::npos) << failure;
}

} // namespace

} // namespace CZ_TEST_FILE
