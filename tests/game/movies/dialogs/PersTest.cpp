#include "PersFixture.h"

#include "game/core/geometry/Random.h"
#include "game/movies/dialogs/Pers.h"
#include "game/movies/dialogs/PersDialogMessage.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const FPoint PLACE(100.0f, 100.0f);
// Points of the drawing at PLACE: the body's corner, inside the face but off
// its mouth and eyes, inside the mouth, the eyes and the brow.
const Point BODY_POINT(135, 105);
const Point FACE_POINT(102, 122);
const Point MOUTH_POINT(108, 123);
const Point EYES_POINT(110, 131);
const Point BROW_POINT(110, 136);
const float FRAME = 0.025f;

} // namespace

class PersFaceTest : public PersTest {
protected:
    // The links are let go in TearDown.
    ~PersFaceTest() noexcept override {}

    void TearDown() override
    {
        pers = ObjectSmartPointer<Pers>();
        PersTest::TearDown();
    }

    void Make(const std::string& attributes, const std::string& extra)
    {
        pers = ObjectSmartPointer<Pers>(new Pers(ParseElement(PersXml("brask", attributes, extra))));
    }

    Frame Drawn()
    {
        return DrawFrame([&] { pers->Draw(PLACE); });
    }

    // A frame that is not read back, for the many frames of a line.
    void DrawOnly()
    {
        StartFrame();
        pers->Draw(PLACE);
        device.End2D();
        device.EndFrame();
    }

    // Frames of dt, each drawn (which starts and ends lines) and heard.
    void Run(float seconds, float dt = FRAME)
    {
        for (float t = 0; t < seconds; t += dt) {
            pers->Update(dt);
            DrawOnly();
            SoundStep(dt);
        }
    }

    ObjectSmartPointer<Pers> pers;
};

TEST_F(PersFaceTest, DrawsItsPartsAtTheirOffsets)
{
    Make("staticTexture='body'", BrowXml());
    Frame still = Drawn();
    EXPECT_EQ(still.Scene(BODY_POINT.x, BODY_POINT.y), BODY);
    // The first face in name order, and no mouth before a line.
    EXPECT_EQ(still.Scene(FACE_POINT.x, FACE_POINT.y), FACE);
    EXPECT_EQ(still.Scene(MOUTH_POINT.x, MOUTH_POINT.y), FACE);
    EXPECT_EQ(still.Scene(EYES_POINT.x, EYES_POINT.y), FACE);
    // The first blink comes after 2 s and is closed through the middle of its quarter second.
    pers->Update(2.0f + 0.135f);
    EXPECT_EQ(Drawn().Scene(EYES_POINT.x, EYES_POINT.y), EYES);
    pers->Update(0.2f);
    EXPECT_EQ(Drawn().Scene(EYES_POINT.x, EYES_POINT.y), FACE);
}

TEST_F(PersFaceTest, WithoutStaticPictureOrBrowNeitherIsDrawn)
{
    Make("", "");
    pers->Speak("wink", PersDialogMessage::NO_SOUND, 0);
    pers->Update(0.25f);
    Frame frame = Drawn();
    EXPECT_EQ(frame.Scene(BODY_POINT.x, BODY_POINT.y), BLACK);
    // The face shows where the brow would be.
    EXPECT_EQ(frame.Scene(BROW_POINT.x, BROW_POINT.y), WINK);
}

TEST_F(PersFaceTest, TheBrowShowsOnlyOnTheWinkFace)
{
    Make("", BrowXml());
    // The brow's first flare starts at once; its middle is at full strength.
    pers->Update(0.25f);
    EXPECT_EQ(Drawn().Scene(BROW_POINT.x, BROW_POINT.y), FACE);
    pers->Speak("wink", PersDialogMessage::NO_SOUND, 0);
    EXPECT_EQ(Drawn().Scene(BROW_POINT.x, BROW_POINT.y), BROW);
    EXPECT_EQ(Drawn().Scene(FACE_POINT.x, FACE_POINT.y), WINK);
    pers->Speak("usual", PersDialogMessage::NO_SOUND, 0);
    EXPECT_EQ(Drawn().Scene(BROW_POINT.x, BROW_POINT.y), FACE);
}

TEST_F(PersFaceTest, AnUnknownEmotionShowsNoFaceAndIsLogged)
{
    Make("staticTexture='body'", "");
    TemporaryLog log;
    {
        // Not fatal: a failed check would throw out of the test.
        AssertionThrowScope scope;
        pers->Speak("angry", PersDialogMessage::NO_SOUND, 0);
        // Where the face was, the body shows.
        EXPECT_EQ(Drawn().Scene(FACE_POINT.x, FACE_POINT.y), BODY);
    }
    EXPECT_EQ(CountOf(log.Text(), "angry"), 1);
    pers->Speak("usual", PersDialogMessage::NO_SOUND, 0);
    EXPECT_EQ(Drawn().Scene(FACE_POINT.x, FACE_POINT.y), FACE);
}

// The mouth of a silent line: 5 to 12 s of random mouths at the steps of the
// talk flares, closed between them, the same for the same seed.
TEST_F(PersFaceTest, ASilentLineMovesTheMouthAtRandomWithinItsTime)
{
    std::vector<std::vector<int>> runs;
    for (int run = 0; run < 2; ++run) {
        // The blinks draw from the same sequence: a fresh face for each run.
        Random::Srand(SEED);
        Make("", "");
        pers->Speak("usual", PersDialogMessage::NO_SOUND, 0);
        float length = pers->GetSpeechTime();
        EXPECT_GE(length, 5.0f);
        EXPECT_LT(length, 12.0f);
        std::vector<int> mouths;
        float t = 0;
        for (; pers->IsSpeaking() && t < 13.0f; t += FRAME) {
            pers->Update(FRAME);
            mouths.push_back(pers->GetMouthIndex());
            DrawOnly();
        }
        EXPECT_NEAR(t, length, 2 * FRAME);
        EXPECT_EQ(pers->GetMouthIndex(), -1);
        std::set<int> seen(mouths.begin(), mouths.end());
        EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
        runs.push_back(mouths);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// A voiced line starts its track at the first frame, opens the mouth by the
// track's loudness for its length and lowers the music to 40 % meanwhile.
TEST_F(PersFaceTest, AVoicedLineMovesTheMouthByLoudnessAndLowersTheMusic)
{
    struct Case {
        const char* voice;
        int widest;
    };
    for (const Case& c : {Case{"voice", 2}, Case{"hush", 0}}) {
        SCOPED_TRACE(c.voice);
        Make("", "");
        Sound::GetSoundSystem().EndLowVolume();
        SoundStep(1.0f);
        StartMusic();
        SoundStep(FRAME);
        pers->Speak("usual", c.voice, 0);
        EXPECT_FALSE(Sound::GetSoundSystem().GetLowVolumeTimeLeft() > 0);
        pers->Update(FRAME);
        Drawn();
        EXPECT_FLOAT_EQ(pers->GetSpeechTime(), VOICE_SECONDS);
        EXPECT_GT(Sound::GetSoundSystem().GetLowVolumeTimeLeft(), 0.0f);
        int widest = -1;
        double quietest = 100;
        for (float t = 0; t < VOICE_SECONDS + 0.1f; t += FRAME) {
            pers->Update(FRAME);
            widest = std::max(widest, pers->GetMouthIndex());
            DrawOnly();
            quietest = std::min(quietest, SoundStep(FRAME));
        }
        EXPECT_EQ(widest, c.widest);
        if (std::string(c.voice) == "hush") {
            EXPECT_NEAR(quietest, MUSIC_VOLUME * 0.4, 2.0);
        }
        // The length used up, the line ends at the next frame and the mouth closes.
        Run(2 * FRAME);
        EXPECT_FALSE(pers->IsSpeaking());
        EXPECT_EQ(pers->GetMouthIndex(), -1);
        Sound::GetSoundSystem().StopTrack("music");
    }
}

TEST_F(PersFaceTest, StopVoiceStopsOnlyAStartedVoice)
{
    Make("", "");
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    pers->Speak("usual", "voice", 0);
    // Not started yet: nothing to stop, and the music is not raised early.
    sound.SetLowVolumeTime(3.0f, 0.5f);
    pers->StopVoice();
    EXPECT_FLOAT_EQ(sound.GetLowVolumeTimeLeft(), 3.0f);
    pers->Update(FRAME);
    Drawn();
    EXPECT_GT(SoundStep(FRAME), 20.0);
    pers->StopVoice();
    EXPECT_LE(sound.GetLowVolumeTimeLeft(), 0.5f);
    EXPECT_EQ(SoundStep(FRAME), 0.0);
    // The line itself ends through its time, as after any voice.
    EXPECT_TRUE(pers->IsSpeaking());
}

} // namespace CZ_TEST_FILE
