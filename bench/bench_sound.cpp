// libs: cz_bass cz_vorbis_writer
// Mixes 32 playing Ogg Vorbis channels for 10 seconds of audio through the
// audio layer's capture sink, in blocks of the size the sound card asks for,
// and prints the processor time per second of audio. Three mixes: 32 sample
// channels (decoded when loaded, as the game's effects are), the game's own mix
// of one music stream with 31 samples, and 32 streams decoding while they play.
#include "platform/bass/Bass.h"
#include "sound/VorbisWriter.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace bass;

namespace {

constexpr int CHANNELS = 32;
constexpr double AUDIO_SECONDS = 10.0;
constexpr DWORD BLOCK_FRAMES = 1024;
constexpr int RUNS = 3;

double ThreadSeconds()
{
    timespec now;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Stereo music-like material: a chord whose voices drift across the field, and
// a little noise, so that the encoder has real work and the decoder too.
std::string MakeOgg(double seconds, double baseFrequency)
{
    std::size_t frames = static_cast<std::size_t>(seconds * MIXING_RATE);
    std::vector<float> stereo(frames * 2);
    unsigned noise = 12345;
    const double ratios[] = {1.0, 1.25, 1.5, 1.875, 3.0};
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / MIXING_RATE;
        double left = 0, right = 0;
        for (int v = 0; v < 5; ++v) {
            double value = 0.08 * std::sin(6.283185307 * baseFrequency * ratios[v] * t);
            double pan = 0.5 + 0.5 * std::sin(0.3 * t + v);
            left += value * (1 - pan);
            right += value * pan;
        }
        noise = noise * 1103515245u + 12345u;
        double hiss = 0.01 * (static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0);
        stereo[2 * i] = static_cast<float>(left + hiss);
        stereo[2 * i + 1] = static_cast<float>(right + hiss);
    }
    return soundgen::EncodeOggVorbis(stereo, 2, MIXING_RATE, 0.4f);
}

// Best processor seconds over the runs for mixing AUDIO_SECONDS of the given channels.
double Measure(const std::string& musicPath, const std::string& samplePath, int streams)
{
    double best = 1e30;
    for (int run = 0; run < RUNS; ++run) {
        if (!BASS_Init(1, MIXING_RATE, 0, nullptr, nullptr)) {
            std::printf("the capture sink did not open: error %d\n", BASS_ErrorGetCode());
            return 0;
        }
        HSAMPLE sample = BASS_SampleLoad(FALSE, samplePath.c_str(), 0, 0, CHANNELS, 0);
        for (int i = 0; i < CHANNELS; ++i) {
            if (i < streams) {
                HSTREAM stream = BASS_StreamCreateFile(FALSE, musicPath.c_str(), 0, 0, BASS_SAMPLE_LOOP);
                BASS_StreamPlay(stream, TRUE, BASS_SAMPLE_LOOP);
                BASS_ChannelSetAttributes(stream, -1, 20, (i * 13) % 200 - 100);
            } else {
                BASS_SamplePlayEx(sample, static_cast<DWORD>(i) * 4096, -1, 20, (i * 13) % 200 - 100, TRUE);
            }
        }
        std::vector<float> block(BLOCK_FRAMES * OUTPUT_CHANNELS);
        std::size_t blocks = static_cast<std::size_t>(AUDIO_SECONDS * MIXING_RATE / BLOCK_FRAMES);
        double start = ThreadSeconds();
        for (std::size_t b = 0; b < blocks; ++b)
            PullMix(block.data(), BLOCK_FRAMES);
        double spent = ThreadSeconds() - start;
        if (spent < best)
            best = spent;
        BASS_Free();
    }
    return best;
}

} // namespace

int main()
{
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cz-bench-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string music = (dir / "music.ogg").string();
    std::string effect = (dir / "effect.ogg").string();
    soundgen::WriteBytes(music, MakeOgg(30.0, 110.0));
    soundgen::WriteBytes(effect, MakeOgg(4.0, 440.0));
    SetCaptureSink(true);

    struct Mix {
        const char* name;
        int streams;
    } mixes[] = {{"32 samples", 0}, {"1 music stream + 31 samples", 1}, {"32 streams", CHANNELS}};
    std::printf("%d channels, %.0f s of 44100 Hz stereo audio in blocks of %u frames (best of %d)\n", CHANNELS,
                AUDIO_SECONDS, static_cast<unsigned>(BLOCK_FRAMES), RUNS);
    for (const Mix& mix : mixes) {
        double seconds = Measure(music, effect, mix.streams);
        double perSecond = seconds / AUDIO_SECONDS;
        std::printf("%-30s %8.3f ms CPU per second of audio = %5.2f%% of one core\n", mix.name, perSecond * 1000,
                    perSecond * 100);
    }
    SetCaptureSink(false);
    std::filesystem::remove_all(dir);
    return 0;
}
