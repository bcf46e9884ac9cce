/*
 * Checks the sound system by what it puts out: the tests load generated tones as samples and
 * tracks, call SoundSystemImpl, and measure the frames that Pull takes from the capture sink. Pull
 * moves the output on, while Update moves fades, ducking and delays on, so timed tests step both
 * by matching amounts, mostly through Step. The fixture turns the sink on before Init and frees
 * the audio layer after each test. Wrong arguments are expected to be refused with the sound left
 * on, while a failed audio call switches it off and later calls do nothing. The last two tests do
 * without the fixture because they need Init to fail.
 */
#include "game/app/SoundCapture.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "platform/bass/Bass.h"
#include "support/EnvironmentValue.h"
#include "support/Failures.h"
#include "support/OggTones.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

using Sound::SoundSystemImpl;

namespace {

using soundcapture::Heard;
using soundcapture::Pull;
using soundcapture::TONE_AMPLITUDE;
using soundcapture::TONE_RMS;
// One update step of 0.1 s and the frames it lasts.
constexpr float STEP = 0.1f;
// 0.1 s at 44100 frames a second is 4410. Keep it in line with STEP, or the fades will drift
// against the sound pulled.
constexpr std::size_t STEP_FRAMES = 4410;

// The sound system on the capture sink, with a two-second looping tone as the track "music".
class SoundSystemTest : public ::testing::Test {
protected:
    // The sink has to be chosen before Init opens a device. If Init left the sound off, the fatal
    // assertion skips the test body, since the volume checks would then only measure silence.
    void SetUp() override
    {
        bass::SetCaptureSink(true);
        _sound.Init(nullptr);
        ASSERT_FALSE(_sound.IsSoundOff());
        // The tone's amplitude is the one Heard measures against, so a track at volume 60 reads as
        // about 60. It lasts 2 s, or 20 steps, which the play-once test relies on.
        _sound.LoadTrack("music", "Common", oggtones::WriteTone(_dir, "music.ogg", 441, 2.0, TONE_AMPLITUDE));
    }
    void TearDown() override
    {
        // Straight to the layer: a test may have switched the sound system off.
        bass::BASS_Free();
        // The sink setting outlives the fixture, so it is put back here. TearDown also runs when
        // SetUp stopped at its assertion.
        bass::SetCaptureSink(false);
    }

    // One frame's update followed by the frames it lasts; answers the volume heard in them.
    double Step(float dt = STEP, std::size_t frames = STEP_FRAMES)
    {
        // Update comes first, so the frames pulled next already carry the volume this step has
        // set. Pulling first would shift each expected value by one step.
        _sound.Update(dt);
        return Heard(Pull(frames));
    }
    // Entry i is what was heard during step i, after i + 1 updates counted from the call.
    std::vector<double> Steps(int count)
    {
        std::vector<double> heard;
        for (int i = 0; i < count; ++i)
            heard.push_back(Step());
        return heard;
    }

    // Members are destroyed in reverse order, so the sound system goes before the directory
    // holding its files and before the log it may write to.
    TemporaryLog _log;
    TempDir _dir;
    SoundSystemImpl _sound;
};

} // namespace

// Each case is measured as a gain against one reference recording of the same tone at full volume
// with no pan. A sample volume of -1 leaves the sound volume as it is, and a pan of -101 means
// none is given.
TEST_F(SoundSystemTest, SamplesPlayAtTheirVolumeAndPan)
{
    std::string path = oggtones::WriteTone(_dir, "tone.ogg", 441, 0.5, TONE_AMPLITUDE);
    constexpr std::size_t FRAMES = 8192;
    _sound.LoadSample("plain", path, 1, -1, -101, 1.0f);
    _sound.SetSoundVolume(100);
    _sound.PlaySample("plain", -101, false);
    std::vector<float> reference = Pull(FRAMES);
    _sound.StopSample("plain");

    // The volumes multiply as percentages and drop the fraction: 75 x 75 / 100 = 56.25 gives 0.56.
    // Pan weakens the opposite side only: 50 x 0.5 = 25 leaves the left at 0.75 and the right at
    // 1.00, and -40 leaves the right at 0.60.
    struct Case {
        int volume, soundVolume, samplePan;
        float panFactor;
        int pan;
        double left, right;
    } cases[] = {
        {80, 50, -101, 1.0f, -101, 0.40, 0.40}, // 50 x 80 / 100 = 40, not 39
        {75, 75, -101, 1.0f, -101, 0.56, 0.56},
        {-1, 50, -101, 1.0f, -101, 0.50, 0.50},
        {-1, 100, -101, 0.5f, 50, 0.75, 1.00}, // pan 25
        {-1, 100, -40, 1.0f, -101, 1.00, 0.60},
        {-1, 100, 60, 0.5f, -101, 0.70, 1.00}, // the sample's own pan, scaled too
        {-1, 100, 60, 1.0f, -100, 1.00, 0.00}, // a given pan wins over the sample's
    };
    int id = 0;
    for (const Case& c : cases) {
        std::string name = "sample" + std::to_string(id++);
        SCOPED_TRACE(name);
        _sound.LoadSample(name, path, 1, c.volume, c.samplePan, c.panFactor);
        _sound.SetSoundVolume(c.soundVolume);
        _sound.PlaySample(name, c.pan, false);
        std::vector<float> out = Pull(FRAMES);
        EXPECT_NEAR(oggtones::Gain(out, reference, 0), c.left, 1e-4);
        EXPECT_NEAR(oggtones::Gain(out, reference, 1), c.right, 1e-4);
        // Stopped before the next case, or its tone would be mixed into that case's output.
        _sound.StopSample(name);
    }
    EXPECT_FALSE(_sound.IsSoundOff());
}

// One sample is panned fully left and the other fully right, so each channel shows by itself
// whether its sample is playing.
TEST_F(SoundSystemTest, SamplesStopByNameOrAllTogether)
{
    _sound.LoadSample("low", oggtones::WriteTone(_dir, "low.ogg", 441, 0.2, 0.2f), 2, -1, -100, 1.0f);
    _sound.LoadSample("high", oggtones::WriteTone(_dir, "high.ogg", 882, 0.2, 0.2f), 2, -1, 100, 1.0f);
    _sound.AddSampleAlias("also low", "low");
    _sound.SetSoundVolume(100);
    _sound.PlaySample("low", -101, true);
    _sound.PlaySample("high", -101, true);
    // The 0.2 s tones are played looping, so silence in a later pull comes from a stop and not
    // from the end of the file.
    std::vector<float> both = Pull(STEP_FRAMES);
    EXPECT_GT(oggtones::Rms(both, 0, 0, STEP_FRAMES), 0.1);
    EXPECT_GT(oggtones::Rms(both, 1, 0, STEP_FRAMES), 0.1);

    _sound.StopSample("low");
    std::vector<float> high = Pull(STEP_FRAMES);
    EXPECT_EQ(oggtones::Rms(high, 0, 0, STEP_FRAMES), 0.0);
    EXPECT_GT(oggtones::Rms(high, 1, 0, STEP_FRAMES), 0.1);

    // The alias restarts the left tone, so StopAllSamples has both sides to silence. The name
    // "null" was not loaded, yet unlike other undeclared names it is accepted by play and stop.
    _sound.PlaySample("also low", -101, true);
    _sound.PlaySample("null", -101, true);
    _sound.StopSample("null");
    _sound.StopAllSamples();
    std::vector<float> none = Pull(STEP_FRAMES);
    EXPECT_EQ(oggtones::Rms(none, 0, 0, STEP_FRAMES) + oggtones::Rms(none, 1, 0, STEP_FRAMES), 0.0);
    EXPECT_FALSE(_sound.IsSoundOff());
}

// The click lasts 0.05 s, or 2205 frames, so a pull of 4410 runs past its end. The volume change
// then meets a sample that has already finished and must not count that as an audio failure.
TEST_F(SoundSystemTest, AVolumeChangeAfterASampleFinishedKeepsTheSoundOn)
{
    std::string path = oggtones::WriteTone(_dir, "click.ogg", 441, 0.05, TONE_AMPLITUDE);
    _sound.LoadSample("click", path, 1, -1, -101, 1.0f);
    _sound.SetSoundVolume(100);
    _sound.PlaySample("click", -101, false);
    std::vector<float> reference = Pull(STEP_FRAMES);
    // The first 2000 frames lie inside the click, so the trailing silence does not lower the
    // measured level.
    ASSERT_GT(oggtones::Rms(reference, 0, 0, 2000), 0.2);

    _sound.SetSoundVolume(30);
    EXPECT_FALSE(_sound.IsSoundOff());
    _sound.PlaySample("click", -101, false);
    EXPECT_NEAR(oggtones::Gain(Pull(STEP_FRAMES), reference, 0), 0.3, 1e-4);
}

// The sample's own 50 is applied again to the new sound volume: 100 gives 50, then 80 gives 80 x
// 50 / 100 = 40. Setting the channel straight to 80 would fail the second check.
TEST_F(SoundSystemTest, ANewSoundVolumeKeepsEachPlayingSampleItsOwnShare)
{
    _sound.LoadSample("bubbles", oggtones::WriteTone(_dir, "bubbles.ogg", 441, 0.5, TONE_AMPLITUDE), 1, 50, -101, 1.0f);
    _sound.SetSoundVolume(100);
    _sound.PlaySample("bubbles", -101, true);
    EXPECT_NEAR(Heard(Pull(STEP_FRAMES)), 50.0, 2.0);
    _sound.SetSoundVolume(80);
    EXPECT_NEAR(Heard(Pull(STEP_FRAMES)), 40.0, 2.0);
}

TEST_F(SoundSystemTest, MusicFadesInAndOutOverTheTimeGiven)
{
    _sound.SetMusicVolume(80);
    EXPECT_EQ(Step(), 0.0);
    _sound.FadeInTrack("music", 1.0f, true);
    std::vector<double> in = Steps(12);
    // Each step sets the volume for the frames that follow it: 8, 16, ... 80.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(in[i], 8.0 * (i + 1), 2.0) << "step " << i;
    // The fade should end around the step before this one, which is left unchecked. From here the
    // volume must hold at 80 and not climb on.
    EXPECT_NEAR(in[10], 80.0, 2.0);
    EXPECT_NEAR(in[11], 80.0, 2.0);

    // 0.5 s is five steps, so the volume drops by 80 / 5 = 16 each time: 64, 48, 32, 16. The step
    // that reaches the end is skipped, and the one after must be exactly silent.
    _sound.FadeOutTrack("music", 0.5f);
    std::vector<double> out = Steps(6);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], 80.0 * (1 - 0.2 * (i + 1)), 2.0) << "step " << i;
    EXPECT_EQ(out[5], 0.0);
    // A stopped track fades in again from silence.
    _sound.FadeInTrack("music", 0.5f, true);
    // One step of a 0.5 s fade to 80 gives 80 x 0.1 / 0.5 = 16. A higher value would mean the fade
    // had resumed from an old level.
    EXPECT_NEAR(Step(), 16.0, 2.0);
}

// Ducking multiplies the track's volume, here 60 x 0.4 = 24, holds it there and then brings it
// back. The index ranges leave gaps at the turns between falling, holding and rising, where the
// exact step is not pinned down.
TEST_F(SoundSystemTest, DuckingLowersTheMusicForItsTime)
{
    _sound.SetTrackVolume("music", 60);
    _sound.PlayTrack("music", true);
    _sound.SetLowVolumeTime(6.0f, 0.4f);
    std::vector<double> heard = Steps(70);
    EXPECT_NEAR(heard[0], 60.0, 2.0); // the first update only starts the count
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(heard[i], heard[i - 1] - 3) << "step " << i;
    for (int i = 6; i < 45; ++i)
        EXPECT_NEAR(heard[i], 24.0, 1.5) << "step " << i;
    for (int i = 47; i < 60; ++i)
        EXPECT_GT(heard[i], heard[i - 1] + 1) << "step " << i;
    EXPECT_NEAR(heard[69], 60.0, 2.0);

    // Shorter than the two fades together: down and at once up again.
    _sound.SetLowVolumeTime(1.0f, 0.4f);
    std::vector<double> brief = Steps(25);
    EXPECT_NEAR(brief[5], 24.0, 2.0);
    EXPECT_GT(brief[7], brief[5] + 3);
    EXPECT_NEAR(brief[24], 60.0, 2.0);

    // A factor of 0 is allowed and gives true silence. One above 1 is refused, and the refusal
    // names the value.
    _sound.SetLowVolumeTime(3.0f, 0.0f);
    std::vector<double> silent = Steps(20);
    EXPECT_EQ(silent[10], 0.0);
    EXPECT_TRUE(Refuses([&] { _sound.SetLowVolumeTime(3.0f, 1.2f); }, "SoundSystemImpl.cpp", {"1.2"}));
}

// Step goes on calling Update and pulling frames during the pause, so the silence comes from Pause
// itself. After Resume the track is back at 75 within one step, without a fade.
TEST_F(SoundSystemTest, PauseStopsTheOutputUntilResumed)
{
    _sound.SetTrackVolume("music", 75);
    _sound.PlayTrack("music", true);
    EXPECT_NEAR(Step(), 75.0, 2.0);
    _sound.Pause();
    EXPECT_EQ(Step(), 0.0);
    EXPECT_EQ(Step(), 0.0);
    _sound.Resume();
    EXPECT_NEAR(Step(), 75.0, 2.0);
}

// Steps are 0.02 s, or 882 frames, and the pull comes before the update here. Five updates count
// 0.10 s and the sixth 0.12 s, so the first sounding frame is 6 x 882 = 5292.
TEST_F(SoundSystemTest, ADelayedStartBeginsAfterTheDelayToTheFrame)
{
    constexpr float FRAME_STEP = 0.02f;
    constexpr std::size_t FRAME_STEP_FRAMES = 882;
    _sound.SetTrackVolume("music", 75);
    _sound.DelayPlayTrack("music", 0.11f, 0.5f, true);
    std::vector<float> out;
    // Each frame's sound plays, then its update counts the time it took.
    for (int i = 0; i < 10; ++i) {
        std::vector<float> block = Pull(FRAME_STEP_FRAMES);
        out.insert(out.end(), block.begin(), block.end());
        _sound.Update(FRAME_STEP);
    }
    // The sixth update is the first past 0.11 s; the track starts at its last volume.
    EXPECT_EQ(oggtones::FirstSounding(out), 6 * FRAME_STEP_FRAMES);
    // The three blocks after the start already average 75, so the 0.5 s fade time passed to
    // DelayPlayTrack does not ramp this start up.
    EXPECT_NEAR(oggtones::Rms(out, 0, 6 * FRAME_STEP_FRAMES, 9 * FRAME_STEP_FRAMES) / TONE_RMS * 100, 75.0, 2.0);

    // A fade-out before the start cancels it.
    _sound.FadeOutTrack("music", 0.1f);
    // The 0.1 s step stays short of the 0.11 s delay, so the second fade-out meets a start still
    // pending. The five steps after it cover 0.5 s, well past the moment the track would have
    // begun.
    _sound.DelayPlayTrack("music", 0.11f, 0.5f, true);
    Step();
    _sound.FadeOutTrack("music", 0.1f);
    for (double heard : Steps(5))
        EXPECT_EQ(heard, 0.0);
}

TEST_F(SoundSystemTest, PlayedOnceATrackTakesNoFade)
{
    _sound.SetTrackVolume("music", 70);
    _sound.PlayTrack("music", false);
    _sound.FadeOutTrack("music", 0.2f);
    // A 0.2 s fade would be over after two steps, so a fifth step still at 70 shows that the
    // fade-out was ignored.
    std::vector<double> heard = Steps(5);
    EXPECT_NEAR(heard[4], 70.0, 2.0);
    // It ends with its file.
    Steps(15);
    // The 5 + 15 steps so far make up the file's 2 s, so this one falls just after its end.
    EXPECT_EQ(Step(), 0.0);
}

TEST_F(SoundSystemTest, TheSpectrumOfTheMusicPeaksInItsToneBin)
{
    constexpr int BIN = 30;
    // Puts the tone exactly on a bin: each is 44100 / 512, about 86.13 Hz wide, so bin 30 lies at
    // about 2584 Hz. A tone between two bins would spread its peak over both.
    double frequency = BIN * 44100.0 / 512;
    _sound.LoadTrack("voice", "Common", oggtones::WriteTone(_dir, "voice.ogg", frequency, 1.0));
    _sound.SetTrackVolume("voice", 50);
    _sound.PlayTrack("voice", true);
    Pull(4096);
    float spectrum[256];
    // The call answers the transform size, 512, while the array takes half as many values, so
    // callers need room for 256 floats.
    EXPECT_EQ(_sound.GetTrackFft("voice", spectrum), 512);
    EXPECT_EQ(std::max_element(spectrum, spectrum + 256) - spectrum, BIN);
    // Not playing: -1, logged as nothing, and the sound stays on.
    EXPECT_EQ(_sound.GetTrackFft("music", spectrum), -1);
    EXPECT_EQ(_sound.GetTrackFft("null", spectrum), -1);
    EXPECT_FALSE(_sound.IsSoundOff());
    // The length is known for a track that is loaded but not playing. The name "null" answers -1
    // without a refusal.
    EXPECT_NEAR(_sound.GetTrackLength("music"), 2.0f, 1e-4);
    EXPECT_EQ(_sound.GetTrackLength("null"), -1.0f);
}

TEST_F(SoundSystemTest, ABrokenOrCutFileIsReportedByNameAndTheRestPlays)
{
    std::string good = oggtones::Encode(oggtones::Tone(441, 1.0, TONE_AMPLITUDE));
    std::string cut = _dir.File("bubble-cut.ogg");
    std::string broken = _dir.File("theme-broken.ogg");
    // Keeping two thirds of the bytes leaves a valid beginning with the end missing, while the
    // other file has only the opening letters of an Ogg stream.
    TempDir::Write(cut, good.substr(0, good.size() * 2 / 3));
    TempDir::Write(broken, "OggS but not really");

    std::string gone = _dir.File("gone.ogg");
    std::string folder = _dir.File("folder.ogg");
    std::filesystem::create_directory(folder);

    _sound.LoadSample("bubble", cut, 1, -1, -101, 1.0f);
    _sound.LoadTrack("theme", "Common", broken);
    _sound.LoadSample("gone", gone, 1, -1, -101, 1.0f);
    _sound.LoadTrack("folder", "Common", folder);
    // A file that does not open names the system's reason; one that opens has none to give.
    const struct {
        std::string path;
        std::string reason;
    } reports[] = {
        {cut, ""},
        {broken, ""},
        {gone, ": No such file or directory"},
        {folder, ": Is a directory"},
    };
    for (const auto& r : reports) {
        // The first count wants one report for each path, with its reason where there is one. The
        // second looks for a colon right after the path, so a file that opened but could not be
        // read must not be given a system reason.
        EXPECT_EQ(CountOf(_log.Text(), "Cannot load " + r.path + r.reason), 1) << r.path << "\n" << _log.Text();
        EXPECT_EQ(CountOf(_log.Text(), "Cannot load " + r.path + ":"), r.reason.empty() ? 0 : 1) << r.path;
    }
    EXPECT_FALSE(_sound.IsSoundOff());

    // Both names stay known and play as silence.
    EXPECT_EQ(FailureOf([&] {
                  // None of these calls may fail: a name whose file could not be loaded still
                  // counts as declared, unlike a name that was never loaded.
                  _sound.PlaySample("bubble", -101, false);
                  _sound.StopSample("bubble");
                  _sound.PlayTrack("theme", true);
                  _sound.FadeInTrack("theme", 1.0f, true);
                  _sound.DelayPlayTrack("theme", 1.0f, 1.0f, true);
                  _sound.SetTrackVolume("theme", 50);
                  _sound.FadeOutTrack("theme", 1.0f);
              }),
              "");
    EXPECT_EQ(_sound.GetTrackLength("theme"), -1.0f);
    EXPECT_EQ(Step(), 0.0);
    EXPECT_FALSE(_sound.IsSoundOff());

    _sound.SetTrackVolume("music", 50);
    _sound.PlayTrack("music", true);
    EXPECT_NEAR(Step(), 50.0, 2.0);
}

// Update(0) sets off the failure. After it, undeclared names, a volume of 500 and a negative time,
// which are bad arguments, must pass without a failure, because the calls do nothing once the
// sound is off.
TEST_F(SoundSystemTest, AFailedAudioCallSwitchesTheSoundOffForGood)
{
    _sound.LoadSample("click", oggtones::WriteTone(_dir, "click.ogg", 441, 0.1), 1, -1, -101, 1.0f);
    _sound.Update(0);
    EXPECT_TRUE(_sound.IsSoundOff());
    EXPECT_EQ(RefusalsWithin(_log.Text()), std::vector<std::string>{"Assertion failed in SoundSystemImpl.cpp"});
    EXPECT_EQ(FailureOf([&] {
                  _sound.PlaySample("not declared", -101, false);
                  _sound.PlayTrack("not declared", true);
                  _sound.SetSoundVolume(500);
                  _sound.Update(-1);
              }),
              "");
    float spectrum[256];
    // The music loaded properly in SetUp, so the -1 answers come from the sound being off and not
    // from a missing track.
    EXPECT_EQ(_sound.GetTrackLength("music"), -1.0f);
    EXPECT_EQ(_sound.GetTrackFft("music", spectrum), -1);
    _sound.FadeInTrack("music", 0.1f, true);
    EXPECT_EQ(Step(), 0.0);
}

// Each call must be refused from SoundSystemImpl.cpp with a message holding the listed texts. The
// spaces in " 0 " keep it from matching a zero inside another number.
TEST_F(SoundSystemTest, WrongArgumentsAreFatalAndNamed)
{
    _sound.LoadSample("click", oggtones::WriteTone(_dir, "click.ogg", 441, 0.1), 1, -1, -101, 1.0f);
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> named; // what the refusal names
    } cases[] = {
        {"play an undeclared sample", [&] { _sound.PlaySample("not declared", -101, false); }, {"\"not declared\""}},
        {"stop an undeclared sample", [&] { _sound.StopSample("not declared"); }, {"\"not declared\""}},
        {"play an undeclared track", [&] { _sound.PlayTrack("not declared", true); }, {"\"not declared\""}},
        {"length of an undeclared track", [&] { _sound.GetTrackLength("not declared"); }, {"\"not declared\""}},
        {"sound volume over 100", [&] { _sound.SetSoundVolume(101); }, {"101"}},
        {"music volume under 0", [&] { _sound.SetMusicVolume(-1); }, {"-1"}},
        {"track volume over 100", [&] { _sound.SetTrackVolume("music", 101); }, {"\"music\"", "101"}},
        {"fade in for no time", [&] { _sound.FadeInTrack("music", 0, true); }, {"\"music\"", " 0 "}},
        {"fade out for less than no time", [&] { _sound.FadeOutAllTracks(-1); }, {"-1"}},
        {"no delay", [&] { _sound.DelayPlayTrack("music", 0, 1, true); }, {"\"music\"", " 0 "}},
        {"a delay with no fade", [&] { _sound.DelayPlayTrack("music", 1, 0, true); }, {"\"music\"", " 0 "}},
        {"a track loaded twice", [&] { _sound.LoadTrack("music", "Common", "music.ogg"); }, {"\"music\""}},
        {"an alias named as a sample", [&] { _sound.AddSampleAlias("click", "click"); }, {"\"click\""}},
        {"an alias of an undeclared sample",
         [&] { _sound.AddSampleAlias("tick", "not declared"); },
         {"\"tick\"", "\"not declared\""}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refuses(c.call, "SoundSystemImpl.cpp", c.named)) << c.what;
    // A refused argument is the caller's error and leaves the sound on, in contrast to a failed
    // audio call.
    EXPECT_FALSE(_sound.IsSoundOff());
}

TEST(SoundSystemWithoutDevice, SwitchesItselfOffAndEveryCallDoesNothing)
{
    // Set before Init, so that SDL is asked for a driver it does not have. The capture sink stays
    // off here, as it would give Init a device to open.
    EnvironmentValue driver("SDL_AUDIODRIVER", "no-such-driver");
    TemporaryLog log;
    TempDir dir;
    SoundSystemImpl sound;
    sound.Init(nullptr);
    EXPECT_TRUE(sound.IsSoundOff());
    EXPECT_EQ(CountOf(log.Text(), "Sound devices not found"), 1);

    float spectrum[256];
    EXPECT_EQ(FailureOf([&] {
                  sound.LoadSample("click", oggtones::WriteTone(dir, "click.ogg", 441, 0.1), 1, -1, -101, 1.0f);
                  sound.LoadTrack("music", "Common", dir.File("missing.ogg"));
                  sound.PlaySample("click", -101, false);
                  sound.StopSample("click");
                  sound.StopAllSamples();
                  sound.PlayTrack("music", true);
                  sound.FadeInTrack("music", 1, true);
                  sound.FadeOutTrack("music", 1);
                  sound.FadeOutAllTracks(1);
                  sound.DelayPlayTrack("music", 1, 1, true);
                  sound.SetTrackVolume("music", 50);
                  sound.SetSoundVolume(50);
                  sound.SetMusicVolume(50);
                  sound.SetLowVolumeTime(3, 0.5f);
                  sound.Update(0.1f);
                  sound.Pause();
                  sound.Resume();
                  EXPECT_EQ(sound.GetTrackLength("music"), -1.0f);
                  EXPECT_EQ(sound.GetTrackFft("music", spectrum), -1);
                  sound.Free();
              }),
              "");
    // The track's file does not exist, yet nothing is reported, which shows that loading does not
    // try files while the sound is off.
    EXPECT_EQ(CountOf(log.Text(), "Cannot load"), 0);
}

TEST(SoundSystemWithoutDevice, NamesEveryDeviceThatFailedToOpen)
{
    bass::SetCaptureSink(true);
    // The test opens the device itself, so the Init below finds it taken and fails with
    // BASS_ERROR_ALREADY. The log must then hold the device's name beside the error.
    ASSERT_TRUE(bass::BASS_Init(1, bass::MIXING_RATE, 0, nullptr, nullptr));
    TemporaryLog log;
    SoundSystemImpl sound;
    sound.Init(nullptr);
    EXPECT_TRUE(sound.IsSoundOff());
    EXPECT_EQ(CountOf(log.Text(), "Sound device initialization error:\nCapture sink: BASS_ERROR_ALREADY\n"), 1);
    // Frees the device this test opened, so that a later test can open it again.
    bass::BASS_Free();
    bass::SetCaptureSink(false);
}

} // namespace CZ_TEST_FILE
