/*
 * Plays tones written as Ogg Vorbis through the sound library and measures what comes out. In most
 * tests a capture sink stands in for the sound card: the fixture switches it on before BASS_Init,
 * and the test then pulls the mix itself, so a result depends on the frames asked for and not on
 * the clock. Device, channels and last error code belong to the library as a whole, so an error is
 * read straight after the call that failed. The last two tests leave the sink off and choose an
 * SDL driver through the environment instead.
 */
#include "game/core/failure/AddressSanitizer.h"
#include "platform/bass/Bass.h"
#include "support/EnvironmentValue.h"
#include "support/OggTones.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#if defined(CZ_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace CZ_TEST_FILE {

using namespace bass;

namespace {

// libvorbisenc 1.3.7 leaks a block of its set-up whenever it encodes six
// channels; that leak is the library's, not the decoder's under test.
std::string EncodeWithoutLibraryLeaks(const std::vector<float>& frames, int channels)
{
#if defined(CZ_ADDRESS_SANITIZER)
    // LeakSanitizer ignores what this thread allocates while the object lives, which covers the
    // whole encoding in the return statement.
    __lsan::ScopedDisabler libraryLeak;
#endif
    return soundgen::EncodeOggVorbis(frames, channels, oggtones::RATE, 0.6f);
}

// Takes the next frames of the mix, left and right interleaved: frame i is at 2 * i and 2 * i + 1.
// Successive calls continue where the last one ended. The count is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::vector<float> Pull(std::size_t frames)
{
    std::vector<float> out(frames * OUTPUT_CHANNELS);
    EXPECT_EQ(PullMix(out.data(), static_cast<DWORD>(frames)), frames);
    return out;
}

// Gives each test a newly opened capture device and a directory for its files. If BASS_Init fails,
// the ASSERT in SetUp keeps the test body from running, but TearDown still runs.
class BassCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before BASS_Init, which opens device 1 as whatever it is at that moment.
        SetCaptureSink(true);
        ASSERT_TRUE(BASS_Init(1, MIXING_RATE, 0, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The device is closed before the sink is switched off, which leaves the BassDevice tests
        // free to open the system's output in the same process.
        BASS_Free();
        SetCaptureSink(false);
    }

    // Members are destroyed after TearDown, so the directory object is still there while BASS_Free
    // runs.
    TempDir _dir;
};

} // namespace

TEST_F(BassCapture, TheSinkIsTheOneDeviceAndOpensOnce)
{
    EXPECT_STREQ(BASS_GetDeviceDescription(1), "Capture sink");
    EXPECT_EQ(BASS_GetDeviceDescription(2), nullptr);
    // Device numbers start at 1: neither 0 nor 2 has a description.
    EXPECT_EQ(BASS_GetDeviceDescription(0), nullptr);
    // SetUp has opened the device already, so this second call must fail and leave the first in
    // force.
    EXPECT_FALSE(BASS_Init(1, MIXING_RATE, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_STREQ(ErrorCodeName(BASS_ERROR_ALREADY), "BASS_ERROR_ALREADY");
    // Not every code has a name; whoever prints one must be ready for null.
    EXPECT_EQ(ErrorCodeName(BASS_ERROR_HANDLE), nullptr);
}

// Plays one tone at full volume as the reference, then expresses each further play as a gain
// against it, side by side.
TEST_F(BassCapture, SamplePlaysAtItsVolumeAndPan)
{
    std::string path = oggtones::WriteTone(_dir, "tone.ogg", 441, 0.5);
    HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, 0);
    ASSERT_NE(sample, 0u);
    BASS_SAMPLE info{};
    ASSERT_TRUE(BASS_SampleGetInfo(sample, &info));
    EXPECT_EQ(info.freq, MIXING_RATE);
    // The length is given in bytes of 16-bit sound: half a second at 44100 Hz is 22050 frames of
    // two bytes. The memory really held is counted in floats, as a later test checks.
    EXPECT_EQ(info.length, 22050u * 2);

    // Well below the sample's 22050 frames, so no pull here reaches the end of the tone.
    constexpr std::size_t FRAMES = 8192;
    ASSERT_NE(BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE), 0u);
    std::vector<float> reference = Pull(FRAMES);
    // Gains against a silent reference would mean nothing.
    ASSERT_GT(oggtones::Rms(reference, 0, 0, FRAMES), 0.3);
    // The sample was loaded for one channel at a time, so it must be stopped before it can play
    // again. The next play then starts at frame 0 and lines up with the reference.
    ASSERT_TRUE(BASS_SampleStop(sample));

    // Pan lowers the side it moves away from and leaves the other at the volume. Volume 40 with
    // pan 25 gives left 0.4 * 0.75 = 0.3 and right 0.4; volume 80 with pan -50 gives left 0.8 and
    // right 0.4. Pan -101 is outside the -100 to 100 scale and leaves both sides equal here.
    struct Case {
        int volume, pan;
        double left, right;
    } cases[] = {
        {100, 0, 1.0, 1.0},  {40, -101, 0.4, 0.4}, {40, 25, 0.3, 0.4},
        {80, -50, 0.8, 0.4}, {100, 100, 0.0, 1.0}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        ASSERT_NE(BASS_SamplePlayEx(sample, 0, -1, c.volume, c.pan, FALSE), 0u);
        std::vector<float> out = Pull(FRAMES);
        EXPECT_NEAR(oggtones::Gain(out, reference, 0), c.left, 1e-4);
        EXPECT_NEAR(oggtones::Gain(out, reference, 1), c.right, 1e-4);
        ASSERT_TRUE(BASS_SampleStop(sample));
    }

    // Attributes changed while it plays apply from the next frames on.
    HCHANNEL channel = BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE);
    // Nothing has been pulled since the play began, so the new values hold from frame 0 and the
    // output still lines up with the reference. Pan -100 silences the right side entirely.
    ASSERT_TRUE(BASS_ChannelSetAttributes(channel, -1, 50, -100));
    std::vector<float> out = Pull(FRAMES);
    EXPECT_NEAR(oggtones::Gain(out, reference, 0), 0.5, 1e-4);
    EXPECT_NEAR(oggtones::Gain(out, reference, 1), 0.0, 1e-4);
    // Volume ends at 100; a value above it is refused, not clamped.
    EXPECT_FALSE(BASS_ChannelSetAttributes(channel, -1, 101, -101));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
}

TEST_F(BassCapture, AFinishedSampleChannelIsGoneAndItsSlotFree)
{
    std::string path = oggtones::WriteTone(_dir, "click.ogg", 1000, 0.05);
    HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, 0);
    ASSERT_NE(sample, 0u);
    HCHANNEL first = BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_PLAYING);
    // One at a time: the second play finds no free channel.
    EXPECT_EQ(BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE), 0u);
    // A full sample is reported by its own code, which tells it from a bad handle.
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);

    // The click lasts 0.05 * 44100 = 2205 frames, so this pull runs through its end and as long
    // again. The silence is measured from frame 2300, a little after the end, and must be exact.
    std::vector<float> out = Pull(4410);
    EXPECT_GT(oggtones::Rms(out, 0, 0, 2000), 0.2);
    EXPECT_EQ(oggtones::Rms(out, 0, 2300, 4410), 0.0);
    // A channel that is gone also answers as stopped, without an error. Only a call that needs the
    // channel, like the next one, shows that the handle no longer exists.
    EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_STOPPED);
    EXPECT_FALSE(BASS_ChannelSetAttributes(first, -1, 50, -101));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    // The same play that found no channel above succeeds now, with no BASS_SampleStop in between:
    // reaching the end freed the slot.
    EXPECT_NE(BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE), 0u);
}

TEST_F(BassCapture, ALoopingSampleGoesOnUntilStopped)
{
    std::string path = oggtones::WriteTone(_dir, "loop.ogg", 441, 0.1);
    HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 2, 0);
    HCHANNEL channel = BASS_SamplePlayEx(sample, 0, -1, 100, -101, TRUE);
    // The loop is 4410 frames long, so this takes ten rounds; the part measured, from frame 40000,
    // lies in the tenth.
    std::vector<float> out = Pull(44100);
    EXPECT_GT(oggtones::Rms(out, 0, 40000, 44100), 0.3);
    EXPECT_TRUE(BASS_ChannelStop(channel));
    // Stopping a sample's channel also ends its handle, so a second stop has nothing to act on.
    EXPECT_FALSE(BASS_ChannelStop(channel));
    EXPECT_EQ(oggtones::Rms(Pull(1024), 0, 0, 1024), 0.0);
}

// A sample is decoded whole when it loads and a stream as it plays: both must
// give the same sound, side for side, and a mono sample is held once, not as
// the two equal sides it plays on.
TEST_F(BassCapture, ASampleSoundsAsTheSameFileStreamedAndMonoIsHeldOnce)
{
    // A quarter of a second at 44100 Hz, the length of both tones.
    constexpr std::size_t FRAMES = 11025;
    // The sides differ in pitch and in loudness, so that swapped or blended sides cannot pass for
    // the right ones.
    std::vector<float> left = oggtones::Tone(441, 0.25, 0.5f), right = oggtones::Tone(1323, 0.25, 0.3f);
    std::vector<float> stereo;
    for (std::size_t i = 0; i < left.size(); ++i) {
        stereo.push_back(left[i]);
        stereo.push_back(right[i]);
    }
    struct Case {
        const char* name;
        std::vector<float> frames;
        int channels;
    } cases[] = {{"mono.ogg", left, 1}, {"stereo.ogg", stereo, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = _dir.File(c.name);
        soundgen::WriteBytes(path, soundgen::EncodeOggVorbis(c.frames, c.channels, oggtones::RATE, 0.6f));
        // Compared as a difference, because the sample of the earlier case is still loaded.
        std::size_t before = SampleMemoryBytes();
        HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, 0);
        ASSERT_NE(sample, 0u);
        // Mono takes 11025 * 4 = 44100 bytes and stereo twice that. Mono held as two sides would
        // show as 88200.
        EXPECT_EQ(SampleMemoryBytes() - before, FRAMES * std::size_t(c.channels) * sizeof(float));

        // Looped, so that the wrap back to the start is compared too.
        HCHANNEL played = BASS_SamplePlayEx(sample, 0, -1, 100, 0, TRUE);
        ASSERT_NE(played, 0u);
        // One and a half rounds, 11025 + 5512 frames, so the wrap falls inside what is compared.
        std::vector<float> fromSample = Pull(FRAMES + FRAMES / 2);
        ASSERT_TRUE(BASS_ChannelStop(played));
        HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
        ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP));
        std::vector<float> fromStream = Pull(FRAMES + FRAMES / 2);
        ASSERT_TRUE(BASS_ChannelStop(stream));
        // Two silent outputs would be equal as well, so the sound is checked before the
        // comparison.
        EXPECT_GT(oggtones::Rms(fromSample, 1, 0, FRAMES), 0.1);
        // Equal to the last bit, without a tolerance: decoding ahead and decoding while playing
        // may not differ at all.
        EXPECT_TRUE(fromSample == fromStream);
    }
}

TEST_F(BassCapture, StreamsPlayOnceOrLoopAndRestartFromTheStart)
{
    std::string path = oggtones::WriteTone(_dir, "music.ogg", 441, 1.0);
    HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    QWORD bytes = BASS_StreamGetLength(stream);
    // One second of mono in 16-bit samples: 44100 * 2 bytes.
    EXPECT_EQ(bytes, 88200u);
    EXPECT_FLOAT_EQ(BASS_ChannelBytes2Seconds(stream, bytes), 1.0f);
    // Creating a stream does not start it; until BASS_StreamPlay it adds nothing to the mix.
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(oggtones::Rms(Pull(1024), 0, 0, 1024), 0.0);

    ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
    std::vector<float> once = Pull(50000);
    // Measured just before the end at frame 44100, to show that the last part is not cut off.
    EXPECT_GT(oggtones::Rms(once, 0, 43000, 44000), 0.3);
    EXPECT_EQ(oggtones::Rms(once, 0, 44100, 50000), 0.0);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    // A stream stays after it ends and plays again from its start.
    ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP));
    // Covers the second round, frames 44100 to 88200, and the start of a third, so a loop that
    // repeats only once would fail.
    std::vector<float> looped = Pull(100000);
    EXPECT_GT(oggtones::Rms(looped, 0, 44100, 88200), 0.3);
    EXPECT_GT(oggtones::Rms(looped, 0, 88200, 100000), 0.3);
    EXPECT_TRUE(BASS_ChannelStop(stream));
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    // Unlike a finished sample channel, a stopped stream keeps its handle and still takes
    // attributes.
    EXPECT_TRUE(BASS_ChannelSetAttributes(stream, -1, 30, -101));

    // An unknown handle gives all bits set here and a negative number of seconds below, so neither
    // can be taken for an empty stream.
    EXPECT_EQ(BASS_StreamGetLength(12345), ~QWORD{0});
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_LT(BASS_ChannelBytes2Seconds(12345, 100), 0.0f);
}

TEST_F(BassCapture, SpectrumOfAPureTonePeaksInItsBin)
{
    const int bins[] = {12, 40, 100, 200};
    for (int bin : bins) {
        SCOPED_TRACE(bin);
        // Puts exactly this many periods into the frames of one transform, so that the tone's
        // strength gathers in a single bin.
        double frequency = bin * static_cast<double>(MIXING_RATE) / FFT512_FRAMES;
        std::string path = oggtones::WriteTone(_dir, "fft" + std::to_string(bin) + ".ogg", frequency, 1.0);
        HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
        ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP));
        // Volume does not enter the spectrum: it shows the channel's own data.
        ASSERT_TRUE(BASS_ChannelSetAttributes(stream, -1, 10, -101));
        // Moves the stream well into the tone before its spectrum is read.
        Pull(8000);
        float spectrum[FFT512_BINS];
        // The result is a count of bytes, not of bins.
        EXPECT_EQ(BASS_ChannelGetData(stream, spectrum, BASS_DATA_FFT512), 1024u);
        int peak = static_cast<int>(std::max_element(spectrum, spectrum + FFT512_BINS) - spectrum);
        EXPECT_EQ(peak, bin);
        // At volume 10 a spectrum taken after the volume would peak near 0.05, not 0.5.
        EXPECT_NEAR(spectrum[peak], 0.5, 0.05);
        BASS_ChannelStop(stream);
        // A known stream that is not playing and an unknown handle both return all bits set; only
        // the error code tells them apart.
        EXPECT_EQ(BASS_ChannelGetData(stream, spectrum, BASS_DATA_FFT512), ~DWORD{0});
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOPLAY);
    }
    float spectrum[FFT512_BINS];
    EXPECT_EQ(BASS_ChannelGetData(777, spectrum, BASS_DATA_FFT512), ~DWORD{0});
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(BassCapture, PauseSilencesTheOutputAndStartGoesOnWhereItStopped)
{
    std::string path = oggtones::WriteTone(_dir, "music.ogg", 441, 1.0);
    HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
    ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
    // The same 8000 frames without a pause, to compare with. The stream is then started again from
    // its beginning.
    std::vector<float> whole = Pull(8000);
    ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
    std::vector<float> before = Pull(4000);

    ASSERT_TRUE(BASS_Pause());
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PAUSED);
    // A paused device still delivers every frame asked for, as silence, and the stream does not
    // move on meanwhile.
    std::vector<float> paused = Pull(4000);
    EXPECT_EQ(oggtones::Rms(paused, 0, 0, 4000), 0.0);
    EXPECT_EQ(oggtones::Rms(paused, 1, 0, 4000), 0.0);

    ASSERT_TRUE(BASS_Start());
    std::vector<float> after = Pull(4000);
    before.insert(before.end(), after.begin(), after.end());
    // The two halves must join exactly: one frame lost or repeated at the pause would make them
    // differ.
    EXPECT_EQ(before, whole);
}

TEST_F(BassCapture, BrokenCutOrMissingFilesAreRefused)
{
    std::string good = oggtones::Encode(oggtones::Tone(441, 1.0, 0.5));
    // Rates far outside what audio files use.
    const std::string tooSlow = soundgen::EncodeOggVorbis(std::vector<float>(4000, 0.25f), 1, 4000, 0.6f);
    const std::string tooFast = soundgen::EncodeOggVorbis(std::vector<float>(4000, 0.25f), 1, 200000, 0.6f);
    // If the encoder had failed, the file would be refused for being empty and the rate would not
    // be tested.
    ASSERT_FALSE(tooSlow.empty());
    ASSERT_FALSE(tooFast.empty());
    // All of these are refused for their content. A file short of its last byte counts as broken
    // just like one cut in half, so a damaged file is never played up to the damage.
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    } cases[] = {
        {"cut.ogg", good.substr(0, good.size() / 2), BASS_ERROR_FORMAT},
        {"cut-by-one.ogg", good.substr(0, good.size() - 1), BASS_ERROR_FORMAT},
        {"headers-only.ogg", good.substr(0, 200), BASS_ERROR_FORMAT},
        {"garbage.ogg", std::string(5000, 'x'), BASS_ERROR_FORMAT},
        {"empty.ogg", "", BASS_ERROR_FORMAT},
        {"too-slow.ogg", tooSlow, BASS_ERROR_FORMAT},
        {"too-fast.ogg", tooFast, BASS_ERROR_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = _dir.File(c.name);
        TempDir::Write(path, c.bytes);
        EXPECT_EQ(BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, 0), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), c.error);
        // The stream is refused when it is created, not when playing reaches the bad place.
        EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), c.error);
        // The same bytes from memory must fail in the same way as from a file.
        EXPECT_EQ(BASS_SampleLoad(TRUE, c.bytes.data(), 0, static_cast<DWORD>(c.bytes.size()), 1, 0), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), c.error);
    }
    EXPECT_EQ(BASS_SampleLoad(FALSE, _dir.File("missing.ogg").c_str(), 0, 0, 1, 0), 0u);
    // A file that is not there has its own code, apart from one that cannot be decoded.
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);

    // The whole file loads, from memory and by a backslashed path with other letter case.
    EXPECT_NE(BASS_SampleLoad(TRUE, good.data(), 0, static_cast<DWORD>(good.size()), 1, 0), 0u);
    TempDir::Write(_dir.File("Good.ogg"), good);
    // The file was written as Good.ogg, so both the separator and the case of the letters have to
    // be resolved to find it.
    std::string backslashed = _dir.Path() + "\\GOOD.OGG";
    EXPECT_NE(BASS_StreamCreateFile(FALSE, backslashed.c_str(), 0, 0, 0), 0u);
}

// Files written at other rates, as other tools often write them, play at
// their own pitch and length: a sample and a looping stream alike.
TEST_F(BassCapture, FilesAtOtherRatesPlayAtTheirPitchAndLength)
{
    // At 44100 Hz a period of 441 Hz is exactly 100 frames, which makes the count of periods below
    // a whole number.
    constexpr double PITCH = 441, SECONDS = 0.5;
    constexpr std::size_t LENGTH = 22050; // SECONDS at the mixing rate
    // Whole periods counted over frames [1000, 21000): 20000 / 100.
    constexpr std::size_t COUNT_FROM = 1000, COUNT_TO = 21000;
    constexpr int PERIODS = 200;
    struct Case {
        long rate;
        int channels;
    } cases[] = {{22050, 1}, {48000, 2}, {11025, 1}, {96000, 2}, {44100, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        // The tone on the left, the right silent when the file has one.
        std::vector<float> frames = oggtones::OnChannel(oggtones::Tone(PITCH, SECONDS, 0.5f, c.rate), c.channels, 0);
        std::string path = _dir.File("tone.ogg");
        soundgen::WriteBytes(path, soundgen::EncodeOggVorbis(frames, c.channels, c.rate, 0.6f));

        HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, 0);
        ASSERT_NE(sample, 0u) << BASS_ErrorGetCode();
        BASS_SAMPLE info{};
        // The length describes the sound after conversion to the mixing rate: about 44100 bytes
        // for mono and 88200 for stereo, whatever rate the file has.
        ASSERT_TRUE(BASS_SampleGetInfo(sample, &info));
        // Within a few frames: half a second is no whole number of frames at every rate.
        EXPECT_NEAR(static_cast<double>(info.length), LENGTH * 2.0 * c.channels, 4 * 2.0 * c.channels);
        ASSERT_NE(BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE), 0u);
        std::vector<float> out = Pull(LENGTH + 1000);
        EXPECT_GT(oggtones::Rms(out, 0, COUNT_FROM, COUNT_TO), 0.3);
        // A mono file sounds on both sides, so the limit of 1.0 is there only to let it pass; in a
        // stereo file the right side must stay nearly silent.
        EXPECT_LT(oggtones::Rms(out, 1, COUNT_FROM, COUNT_TO), c.channels == 2 ? 0.05 : 1.0);
        EXPECT_EQ(oggtones::Rms(out, 0, LENGTH + 2, LENGTH + 1000), 0.0);
        int rises = 0;
        // Counts the places where the left side goes from negative to not negative, once in each
        // period. A 48000 Hz file played without conversion would have periods of about 108.8
        // frames and give some 184 rises instead of 200. The window may cut a period at its edges,
        // hence the tolerance of one.
        for (std::size_t i = COUNT_FROM; i + 1 < COUNT_TO; ++i)
            rises += out[2 * i] < 0 && out[2 * i + 2] >= 0;
        EXPECT_NEAR(rises, PERIODS, 1);

        HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
        ASSERT_NE(stream, 0u);
        EXPECT_NEAR(BASS_ChannelBytes2Seconds(stream, BASS_StreamGetLength(stream)), SECONDS, 0.001);
        // Looped, the second round sounds like the first.
        ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP));
        // Two full rounds; the window measured is the earlier one moved on by LENGTH, into the
        // second.
        std::vector<float> looped = Pull(2 * LENGTH);
        EXPECT_GT(oggtones::Rms(looped, 0, LENGTH + COUNT_FROM, LENGTH + COUNT_TO), 0.3);
        EXPECT_TRUE(BASS_ChannelStop(stream));
    }
}

// Files of three to eight channels, as surround tools write them, play on
// the two sides where their channels stand; the low-frequency channel is left out.
TEST_F(BassCapture, SurroundFilesAreMixedDownToTheirSides)
{
    constexpr std::size_t FRAMES = 22050;
    enum Heard { LEFT_ONLY, RIGHT_ONLY, BOTH, NEITHER };
    // The channels stand in Vorbis order, which changes with their number: channel 1 is the centre
    // of three but the front right of four. With six and eight channels the last one is the
    // low-frequency channel, heard on neither side.
    struct Case {
        int channels;
        int sounding; // the one channel that carries the tone
        Heard heard;
    } cases[] = {
        {3, 0, LEFT_ONLY}, {3, 1, BOTH},       {3, 2, RIGHT_ONLY}, {4, 1, RIGHT_ONLY},
        {4, 2, LEFT_ONLY}, {5, 4, RIGHT_ONLY}, {6, 1, BOTH},       {6, 5, NEITHER},
        {7, 5, BOTH},      {7, 3, LEFT_ONLY},  {8, 6, RIGHT_ONLY}, {8, 7, NEITHER},
    };
    std::vector<float> tone = oggtones::Tone(441, 0.5, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, channel " << c.sounding);
        std::string bytes = EncodeWithoutLibraryLeaks(oggtones::OnChannel(tone, c.channels, c.sounding), c.channels);
        ASSERT_FALSE(bytes.empty());
        HSAMPLE sample = BASS_SampleLoad(TRUE, bytes.data(), 0, static_cast<DWORD>(bytes.size()), 1, 0);
        ASSERT_NE(sample, 0u) << BASS_ErrorGetCode();
        ASSERT_NE(BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE), 0u);
        std::vector<float> out = Pull(FRAMES);
        // Leaves out 1000 frames at each end, so that the tone's start and stop do not enter the
        // measure.
        double left = oggtones::Rms(out, 0, 1000, FRAMES - 1000), right = oggtones::Rms(out, 1, 1000, FRAMES - 1000);
        // Compares two truth values, so a side that sounds when it should not fails just as a
        // missing one does.
        EXPECT_EQ(left > 0.05, c.heard == LEFT_ONLY || c.heard == BOTH) << left;
        EXPECT_EQ(right > 0.05, c.heard == RIGHT_ONLY || c.heard == BOTH) << right;
        // For a tone on one side or none, the quieter side must be close to silence; for BOTH the
        // limit of 1.0 lets it pass.
        EXPECT_LT(std::min(left, right), c.heard == BOTH ? 1.0 : 0.01) << left << " " << right;
        if (c.heard == BOTH) {
            // A centre channel must reach both sides equally loud, not merely be audible on each.
            EXPECT_NEAR(left, right, 0.01);
        }
        BASS_SampleStop(sample);
    }
}

// Files joined end to end (a chain) play through, each part with its own
// channels; parts at different rates are refused.
TEST_F(BassCapture, AChainOfFilesPlaysThrough)
{
    const std::vector<float> tone = oggtones::Tone(441, 0.5, 0.5f);
    // The tone is on the left channel only, so the change to the mono part shows on the right
    // side.
    const std::string first = soundgen::EncodeOggVorbis(oggtones::OnChannel(tone, 2, 0), 2, oggtones::RATE, 0.6f);
    const std::string second = soundgen::EncodeOggVorbis(tone, 1, oggtones::RATE, 0.6f, 2);
    const std::string chain = first + second;
    HSAMPLE sample = BASS_SampleLoad(TRUE, chain.data(), 0, static_cast<DWORD>(chain.size()), 1, 0);
    ASSERT_NE(sample, 0u) << BASS_ErrorGetCode();
    ASSERT_NE(BASS_SamplePlayEx(sample, 0, -1, 100, -101, FALSE), 0u);
    // Each part is 22050 frames long, so the chain ends at 44100, and the rest shows that nothing
    // follows. The windows measured stay about a thousand frames away from the join.
    std::vector<float> out = Pull(44100 + 2000);
    // The stereo part sounds on the left only, the mono part on both sides.
    EXPECT_GT(oggtones::Rms(out, 0, 1000, 21000), 0.3);
    EXPECT_LT(oggtones::Rms(out, 1, 1000, 21000), 0.01);
    EXPECT_GT(oggtones::Rms(out, 0, 23000, 43000), 0.3);
    EXPECT_GT(oggtones::Rms(out, 1, 23000, 43000), 0.3);
    EXPECT_EQ(oggtones::Rms(out, 0, 44100 + 100, 44100 + 2000), 0.0);

    // Also half a second of mono, like the second part accepted above, but at half the rate.
    const std::string otherRate = soundgen::EncodeOggVorbis(std::vector<float>(11025, 0.25f), 1, 22050, 0.6f, 3);
    const std::string mixed = first + otherRate;
    EXPECT_EQ(BASS_SampleLoad(TRUE, mixed.data(), 0, static_cast<DWORD>(mixed.size()), 1, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FORMAT);
}

TEST(BassDevice, WithoutCaptureTheSystemOutputPlays)
{
    // SDL's silent driver offers one device and runs its output thread like a sound card.
    EnvironmentValue driver("SDL_AUDIODRIVER", "dummy");
    // The capture sink is off here, so device 1 is the one SDL's driver offers.
    ASSERT_NE(BASS_GetDeviceDescription(1), nullptr);
    ASSERT_TRUE(BASS_Init(1, MIXING_RATE, 0, nullptr, nullptr));
    TempDir dir;
    std::string path = oggtones::WriteTone(dir, "music.ogg", 441, 1.0);
    // Several streams, so that the output thread spends a while mixing.
    HSTREAM stream = 0;
    // All eight play at once and loop, so none ends during the test. The handle of the last is
    // kept, and that stream is the one changed below.
    for (int i = 0; i < 8; ++i) {
        stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
        ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP));
    }
    float out[2];
    // Without the sink the mix belongs to the output thread, and a pull gets no frames.
    EXPECT_EQ(PullMix(out, 1), 0u);
    // Pausing, starting and changing a channel while the output thread mixes
    // must never leave the two threads waiting for each other.
    for (int i = 0; i < 300; ++i) {
        EXPECT_TRUE(BASS_Pause());
        EXPECT_TRUE(BASS_Start());
        // The volume runs from 0 to 99 and so stays in the range that is accepted.
        EXPECT_TRUE(BASS_ChannelSetAttributes(stream, -1, i % 100, -101));
        // Lets the output thread run between rounds; the 300 rounds take at least 60 milliseconds.
        // Threads stuck on each other would show as a test that hangs, not as a failed check.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    EXPECT_TRUE(BASS_Free());
    // Once closed, the device cannot be closed again; the error says that nothing is initialised.
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

TEST(BassDevice, NoAudioSystemMeansNoDevice)
{
    EnvironmentValue driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(BASS_GetDeviceDescription(1), nullptr);
    EXPECT_FALSE(BASS_Init(1, MIXING_RATE, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    // The file need not exist: without an open device the load fails with BASS_ERROR_INIT, not
    // with BASS_ERROR_FILEOPEN.
    EXPECT_EQ(BASS_SampleLoad(FALSE, "any.ogg", 0, 0, 1, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

} // namespace CZ_TEST_FILE
