// Synthesises the game's sound samples and its music, and writes them as Ogg
// Vorbis files under the given data folder: <folder>/sounds/*.ogg and
// <folder>/music/*.ogg. Prints the length, peak and loudness of each, so a
// build log shows at a glance that nothing came out silent or clipped.
#include "game/core/geometry/Random.h"
#include "sound/Synth.h"
#include "sound/VorbisWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace soundgen;

namespace {

constexpr float SAMPLE_QUALITY = 0.5f;
constexpr float MUSIC_QUALITY = 0.4f;
// Headroom under full scale: samples play over the music.
constexpr float SAMPLE_PEAK = 0.7f;
constexpr float MUSIC_PEAK = 0.6f;

double RandomBetween(double low, double high) { return low + (high - low) * Random::Rand() / Random::RANDOM_MAX; }

double Decibels(double value) { return value > 0 ? 20 * std::log10(value) : -200; }

bool Write(const std::string& path, const std::vector<float>& buffer, int channels, float quality)
{
    float peak = 0;
    double sum = 0;
    for (float v : buffer) {
        peak = std::fmax(peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    double seconds = static_cast<double>(buffer.size()) / channels / RATE;
    std::string bytes = EncodeOggVorbis(buffer, channels, RATE, quality);
    if (bytes.empty() || !WriteBytes(path, bytes)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%-40s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %7zu bytes\n",
                std::filesystem::path(path).filename().c_str(), seconds, Decibels(peak),
                Decibels(std::sqrt(sum / static_cast<double>(buffer.size()))), bytes.size());
    return true;
}

// A burst of soft noise, for the body of a click.
void AddNoise(std::vector<float>& buffer, double start, double length, double amplitude, double decay)
{
    std::size_t first = Frames(start);
    for (std::size_t i = 0; i < Frames(length) && first + i < buffer.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        buffer[first + i] += static_cast<float>(amplitude * std::exp(-t / decay) * RandomBetween(-1, 1));
    }
}

// A rising sine with a fast decay: the sound of an air bubble leaving the water.
void AddBubble(std::vector<float>& buffer, int channels, double start, double size, double amplitude, double pan = 0)
{
    // Smaller bubbles ring higher and shorter.
    double f0 = 650 / size;
    Tone tone;
    tone.start = start;
    tone.length = 0.09 * size + 0.04;
    tone.f0 = f0;
    tone.f1 = f0 * 1.5;
    tone.amplitude = amplitude;
    tone.attack = 0.003;
    tone.decay = 0.025 * size + 0.01;
    tone.pan = pan;
    AddTone(buffer, channels, tone);
}

// A soft mallet note: a sine with a little of its second and third harmonics.
void AddMallet(std::vector<float>& buffer, int channels, double start, int note, double amplitude, double decay,
               double pan)
{
    const double partials[][2] = {{1, 1.0}, {2, 0.25}, {3, 0.08}};
    for (const auto& partial : partials) {
        Tone tone;
        tone.start = start;
        tone.length = decay * 4;
        tone.f0 = tone.f1 = NoteFrequency(note) * partial[0];
        tone.amplitude = amplitude * partial[1];
        tone.attack = 0.004;
        tone.decay = decay / partial[0];
        tone.pan = pan;
        AddTone(buffer, channels, tone);
    }
}

std::vector<float> Click()
{
    std::vector<float> out(Frames(0.08));
    AddNoise(out, 0, 0.02, 0.25, 0.003);
    AddTone(out, 1, Tone{0, 0.06, 1900, 1500, 0.5, 0.0008, 0.012, 0});
    AddTone(out, 1, Tone{0, 0.06, 950, 800, 0.3, 0.0008, 0.018, 0});
    LowPass(out, 1, 5000);
    Normalise(out, SAMPLE_PEAK * 0.8f);
    return out;
}

std::vector<float> SoftClick()
{
    std::vector<float> out(Frames(0.05));
    AddTone(out, 1, Tone{0, 0.04, 2600, 2400, 0.4, 0.0005, 0.006, 0});
    AddNoise(out, 0, 0.01, 0.1, 0.002);
    LowPass(out, 1, 6000);
    Normalise(out, SAMPLE_PEAK * 0.5f);
    return out;
}

std::vector<float> Bubble()
{
    std::vector<float> out(Frames(0.16));
    AddBubble(out, 1, 0.005, 1.0, 0.6);
    LowPass(out, 1, 4000);
    Normalise(out, SAMPLE_PEAK * 0.8f);
    return out;
}

// A stream of bubbles rising from the aerator: many small ones, a few large.
std::vector<float> Bubbles()
{
    constexpr double LENGTH = 3.0;
    std::vector<float> out(Frames(LENGTH));
    for (double at = 0.02; at < LENGTH - 0.3; at += RandomBetween(0.04, 0.22)) {
        double size = RandomBetween(0.0, 1.0) < 0.8 ? RandomBetween(0.35, 0.8) : RandomBetween(0.9, 1.5);
        AddBubble(out, 1, at, size, RandomBetween(0.15, 0.4));
    }
    LowPass(out, 1, 3500);
    Normalise(out, SAMPLE_PEAK * 0.7f);
    return out;
}

std::vector<float> Chime()
{
    std::vector<float> out(Frames(1.6));
    AddMallet(out, 1, 0.0, 88, 0.4, 0.45, 0);
    AddMallet(out, 1, 0.12, 95, 0.35, 0.55, 0);
    LowPass(out, 1, 9000);
    Normalise(out, SAMPLE_PEAK * 0.7f);
    return out;
}

// A small brass bell: partials out of the harmonic row, the high ones dying first.
std::vector<float> Bell()
{
    std::vector<float> out(Frames(3.0));
    const double partials[][3] = {{0.5, 0.35, 1.6}, {1.0, 1.0, 1.1},   {1.19, 0.5, 0.8},  {1.56, 0.35, 0.6},
                                  {2.0, 0.3, 0.5},  {2.51, 0.2, 0.35}, {3.01, 0.12, 0.25}};
    for (const auto& partial : partials) {
        double f = 587.0 * partial[0];
        AddTone(out, 1, Tone{0, 3.0, f, f, 0.3 * partial[1], 0.002, partial[2], 0});
    }
    LowPass(out, 1, 7000);
    Normalise(out, SAMPLE_PEAK * 0.8f);
    return out;
}

// Two low, rounded notes going down: "not now", said kindly.
std::vector<float> Denied()
{
    std::vector<float> out(Frames(0.5));
    AddMallet(out, 1, 0.0, 64, 0.4, 0.12, 0);
    AddMallet(out, 1, 0.13, 60, 0.4, 0.16, 0);
    LowPass(out, 1, 2500);
    Normalise(out, SAMPLE_PEAK * 0.7f);
    return out;
}

// Three quick rising notes for a purchase or a reward.
std::vector<float> Sparkle()
{
    std::vector<float> out(Frames(1.0));
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        AddMallet(out, 1, 0.07 * i, notes[i], 0.3, 0.3, 0);
    LowPass(out, 1, 10000);
    Normalise(out, SAMPLE_PEAK * 0.7f);
    return out;
}

// Folds the last `overlap` seconds of a buffer onto its start and cuts them
// off, so that the sample loops without a seam.
std::vector<float> Looped(std::vector<float> buffer, double overlap)
{
    std::size_t fold = Frames(overlap);
    std::size_t kept = buffer.size() - fold;
    for (std::size_t i = 0; i < fold; ++i) {
        double t = static_cast<double>(i) / static_cast<double>(fold);
        buffer[i] = static_cast<float>(buffer[i] * t + buffer[kept + i] * (1 - t));
    }
    buffer.resize(kept);
    return buffer;
}

// The aqua filter at work: a low motor hum under a steady trickle of water.
std::vector<float> FilterWork()
{
    constexpr double LENGTH = 4.5;
    std::vector<float> out(Frames(LENGTH));
    for (double f : {100.0, 200.0, 300.0})
        AddTone(out, 1, Tone{0, LENGTH, f, f, 0.12 / (f / 100.0), 0.0, 1e9, 0});
    AddNoise(out, 0, LENGTH, 0.25, 1e9);
    LowPass(out, 1, 1200);
    for (double at = 0.05; at < LENGTH - 0.2; at += RandomBetween(0.05, 0.3))
        AddBubble(out, 1, at, RandomBetween(0.3, 0.7), RandomBetween(0.05, 0.15));
    std::vector<float> loop = Looped(out, 0.5);
    Normalise(loop, SAMPLE_PEAK * 0.45f);
    return loop;
}

// The compressor's air stone: a dense, even stream of small bubbles.
std::vector<float> CompressorWork()
{
    constexpr double LENGTH = 3.5;
    std::vector<float> out(Frames(LENGTH));
    for (double at = 0.01; at < LENGTH - 0.15; at += RandomBetween(0.02, 0.09))
        AddBubble(out, 1, at, RandomBetween(0.25, 0.6), RandomBetween(0.1, 0.3));
    LowPass(out, 1, 3000);
    std::vector<float> loop = Looped(out, 0.4);
    Normalise(loop, SAMPLE_PEAK * 0.5f);
    return loop;
}

// A device set into the tank: a soft knock in the water and a bright note.
std::vector<float> DeviceBuy()
{
    std::vector<float> out(Frames(1.2));
    AddTone(out, 1, Tone{0, 0.25, 180, 90, 0.6, 0.002, 0.06, 0});
    AddNoise(out, 0, 0.05, 0.15, 0.01);
    AddMallet(out, 1, 0.08, 79, 0.3, 0.35, 0);
    AddMallet(out, 1, 0.2, 86, 0.25, 0.4, 0);
    for (int k = 0; k < 6; ++k)
        AddBubble(out, 1, 0.1 + 0.08 * k, RandomBetween(0.4, 1.0), 0.15);
    LowPass(out, 1, 7000);
    Normalise(out, SAMPLE_PEAK * 0.75f);
    return out;
}

// The calm music under the tanks: four chords of two bars each, a warm pad, a
// slow bass and a sparse mallet line in the pentatonic scale, in a soft room.
// It is rendered twice over and the second pass kept, so that the tails of the
// end carry over into the start and the loop has no seam.
std::vector<float> AquariumTheme()
{
    constexpr double BEAT = 60.0 / 72;
    constexpr double BAR = 4 * BEAT;
    constexpr int BARS = 8;
    const double loop = BARS * BAR;
    const std::size_t loopFrames = Frames(loop);
    struct Chord {
        int bass;
        int pad[4];
    } chords[] = {
        {48, {60, 64, 67, 71}}, // C major seventh
        {45, {60, 64, 67, 69}}, // A minor seventh
        {41, {60, 64, 65, 69}}, // F major seventh
        {43, {62, 67, 69, 71}}, // G with the sixth and ninth
    };
    const int scale[] = {72, 74, 76, 79, 81, 84, 86, 88};

    struct Note {
        double start;
        int note;
        double amplitude, pan;
    };
    std::vector<Note> melody;
    for (int beat = 0; beat < BARS * 4; ++beat)
        for (int half = 0; half < 2; ++half)
            if (RandomBetween(0, 1) < (half == 0 ? 0.55 : 0.2))
                melody.push_back({beat * BEAT + half * BEAT / 2 + RandomBetween(0, 0.02), scale[Random::Rand() % 8],
                                  RandomBetween(0.035, 0.06), RandomBetween(-0.6, 0.6)});

    std::vector<float> out(2 * loopFrames * 2);
    for (int pass = 0; pass < 2; ++pass) {
        double offset = pass * loop;
        for (int c = 0; c < 4; ++c) {
            double start = offset + c * 2 * BAR;
            const Chord& chord = chords[c];
            for (int i = 0; i < 4; ++i) {
                double pan = -0.5 + i / 3.0;
                double f = NoteFrequency(chord.pad[i]);
                // Two slightly detuned voices make the pad breathe.
                AddTone(out, 2, Tone{start, 2 * BAR + 1.5, f, f, 0.035, 1.4, 7.0, pan});
                AddTone(out, 2, Tone{start, 2 * BAR + 1.5, f * 1.003, f * 1.003, 0.03, 1.8, 7.0, -pan});
                AddTone(out, 2, Tone{start, 2 * BAR + 1.5, 2 * f, 2 * f, 0.008, 1.8, 4.0, pan});
            }
            for (int bar = 0; bar < 2; ++bar) {
                double f = NoteFrequency(chord.bass);
                double at = start + bar * BAR;
                AddTone(out, 2, Tone{at, BAR + 0.5, f, f, 0.11, 0.06, 2.2, 0});
                AddTone(out, 2, Tone{at, BAR + 0.5, 2 * f, 2 * f, 0.03, 0.06, 1.2, 0});
            }
        }
        for (const Note& note : melody)
            AddMallet(out, 2, offset + note.start, note.note, note.amplitude, 0.9, note.pan);
    }

    // A soft room: two cross-fed delays with feedback.
    const std::size_t delayLeft = Frames(0.37), delayRight = Frames(0.29);
    const float feedback = 0.35f;
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        if (i >= delayLeft)
            out[2 * i] += feedback * out[2 * (i - delayLeft) + 1];
        if (i >= delayRight)
            out[2 * i + 1] += feedback * out[2 * (i - delayRight)];
    }
    std::vector<float> kept(out.begin() + static_cast<std::ptrdiff_t>(loopFrames * 2), out.end());
    LowPass(kept, 2, 8000);
    Normalise(kept, MUSIC_PEAK);
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "sounds");
    std::filesystem::create_directories(root / "music");
    // The same sounds on every build.
    Random::Srand(20061);

    struct Sample {
        const char* file;
        std::vector<float> (*make)();
    } samples[] = {
        {"click.ogg", &Click},
        {"click_soft.ogg", &SoftClick},
        {"bubble.ogg", &Bubble},
        {"bubbles.ogg", &Bubbles},
        {"chime.ogg", &Chime},
        {"bell.ogg", &Bell},
        {"denied.ogg", &Denied},
        {"sparkle.ogg", &Sparkle},
        {"filter_work.ogg", &FilterWork},
        {"compressor_work.ogg", &CompressorWork},
        {"device_buy.ogg", &DeviceBuy},
    };
    bool ok = true;
    for (const Sample& sample : samples)
        ok = Write((root / "sounds" / sample.file).string(), sample.make(), 1, SAMPLE_QUALITY) && ok;
    ok = Write((root / "music" / "aquarium_theme.ogg").string(), AquariumTheme(), 2, MUSIC_QUALITY) && ok;
    return ok ? 0 : 1;
}
