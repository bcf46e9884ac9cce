// Synthesises the short sounds of a hidden-object level, one Ogg Vorbis file a
// sound, into the given folder:
//   cz_level_soundgen <folder>
// Each sound is a small recipe of notes (a mallet or a soft square-ish
// buzz), pitch sweeps, noise and bubbles, so that a find, a miss, a hint, the
// grumpy fish, the win and the watch's alarm are told apart by ear. Prints
// the length, peak and loudness of each.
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

constexpr float QUALITY = 0.5f;
// Headroom under full scale: the level's sounds play over its music.
constexpr float PEAK = 0.7f;
// A tail of silence after the last sound, so that nothing ends cut.
constexpr double TAIL = 0.05;

double RandomBetween(double low, double high) { return low + (high - low) * Random::Rand() / Random::RANDOM_MAX; }

double Decibels(double value) { return value > 0 ? 20 * std::log10(value) : -200; }

enum class Voice {
    MALLET, // a sine with a little of its second and third harmonics
    BUZZ,   // odd harmonics, a soft square: the grumpy, the wrong
    GLASS,  // partials out of the harmonic row: bells and shimmer
};

// One note of a recipe: when, which MIDI note (to which it slides by the
// end), how loud and how fast it dies.
struct Note {
    double start;
    int note;
    int slideTo;
    double amplitude;
    double decay;
};

struct Recipe {
    const char* name;
    Voice voice;
    std::vector<Note> notes;
    // A burst of noise at the start (its amplitude; 0 for none) and its decay.
    double noise = 0;
    double noiseDecay = 0.01;
    // Bubbles rising through the sound: how many, from when, over how long.
    int bubbles = 0;
    double bubblesFrom = 0;
    double bubblesOver = 0.3;
    double lowPass = 8000;
    float peak = PEAK;
};

void AddVoice(std::vector<float>& out, Voice voice, const Note& n)
{
    struct Partial {
        double ratio, amplitude, decayShare;
    };
    static const std::vector<Partial> MALLET = {{1, 1.0, 1}, {2, 0.25, 0.5}, {3, 0.08, 0.33}};
    static const std::vector<Partial> BUZZ = {{1, 1.0, 1}, {3, 0.33, 1}, {5, 0.2, 1}, {7, 0.14, 1}};
    static const std::vector<Partial> GLASS = {{1, 1.0, 1}, {2.76, 0.4, 0.6}, {5.4, 0.2, 0.4}, {8.93, 0.1, 0.3}};
    const std::vector<Partial>& partials = voice == Voice::MALLET ? MALLET : voice == Voice::BUZZ ? BUZZ : GLASS;
    double from = NoteFrequency(n.note);
    double to = NoteFrequency(n.slideTo);
    for (const Partial& p : partials) {
        Tone tone;
        tone.start = n.start;
        tone.length = n.decay * 4;
        tone.f0 = from * p.ratio;
        tone.f1 = to * p.ratio;
        tone.amplitude = n.amplitude * p.amplitude;
        tone.attack = voice == Voice::BUZZ ? 0.01 : 0.003;
        tone.decay = n.decay * p.decayShare;
        AddTone(out, 1, tone);
    }
}

void AddNoiseBurst(std::vector<float>& out, double amplitude, double decay)
{
    for (std::size_t i = 0; i < Frames(decay * 5) && i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        out[i] += static_cast<float>(amplitude * std::exp(-t / decay) * RandomBetween(-1, 1));
    }
}

// A rising sine with a fast decay: an air bubble leaving the water.
void AddBubble(std::vector<float>& out, double start, double size, double amplitude)
{
    double f0 = 650 / size;
    AddTone(out, 1, Tone{start, 0.09 * size + 0.04, f0, f0 * 1.5, amplitude, 0.003, 0.025 * size + 0.01, 0});
}

std::vector<float> Render(const Recipe& r)
{
    double end = 0;
    for (const Note& n : r.notes)
        end = std::fmax(end, n.start + n.decay * 4);
    end = std::fmax(end, r.bubbles > 0 ? r.bubblesFrom + r.bubblesOver + 0.15 : 0);
    end = std::fmax(end, r.noise > 0 ? r.noiseDecay * 5 : 0);
    std::vector<float> out(Frames(end + TAIL));
    for (const Note& n : r.notes)
        AddVoice(out, r.voice, n);
    if (r.noise > 0)
        AddNoiseBurst(out, r.noise, r.noiseDecay);
    for (int i = 0; i < r.bubbles; ++i)
        AddBubble(out, r.bubblesFrom + r.bubblesOver * i / r.bubbles, RandomBetween(0.35, 1.0), 0.3);
    LowPass(out, 1, r.lowPass);
    Normalise(out, r.peak);
    return out;
}

bool Write(const std::filesystem::path& path, const std::vector<float>& buffer)
{
    float peak = 0;
    double sum = 0;
    for (float v : buffer) {
        peak = std::fmax(peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    std::string bytes = EncodeOggVorbis(buffer, 1, RATE, QUALITY);
    if (bytes.empty() || !WriteBytes(path.string(), bytes)) {
        std::fprintf(stderr, "level soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%-32s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", path.filename().c_str(),
                static_cast<double>(buffer.size()) / RATE, Decibels(peak),
                Decibels(std::sqrt(sum / static_cast<double>(buffer.size()))));
    return true;
}

// A note that holds its pitch.
Note N(double start, int note, double amplitude, double decay) { return Note{start, note, note, amplitude, decay}; }
// A note that slides.
Note S(double start, int from, int to, double amplitude, double decay)
{
    return Note{start, from, to, amplitude, decay};
}

std::vector<Recipe> Recipes()
{
    using V = Voice;
    return {
        // A find: three quick notes up, and the thing rises with a bubble.
        {"item_up_main", V::MALLET, {N(0, 84, 0.4, 0.12), N(0.06, 88, 0.4, 0.12), N(0.12, 91, 0.4, 0.18)}},
        {"item_up_bubble", V::MALLET, {}, 0, 0.01, 4, 0.0, 0.25, 5000},
        // A miss: a low, short buzz going down.
        {"wrong_click", V::BUZZ, {S(0, 50, 45, 0.5, 0.06)}, 0.15, 0.008, 0, 0, 0.3, 2500},
        // The grumpy fish come: a slow growl down and a stir of bubbles.
        {"bad_fish_appear", V::BUZZ, {S(0, 43, 36, 0.5, 0.2), S(0.15, 41, 34, 0.4, 0.2)}, 0, 0.01, 5, 0.1, 0.4, 1800},
        {"bad_bubble_click", V::MALLET, {S(0, 60, 55, 0.4, 0.04)}, 0.3, 0.004, 1, 0.0, 0.05, 3500},
        {"fish_click", V::MALLET, {S(0, 86, 93, 0.4, 0.05), S(0.07, 93, 84, 0.3, 0.05)}},
        // Hints: a sparkle when a seahorse is found, a bell when it shows a thing.
        {"hint_found",
         V::GLASS,
         {N(0, 91, 0.3, 0.15), N(0.05, 95, 0.3, 0.15), N(0.1, 98, 0.3, 0.2), N(0.15, 103, 0.25, 0.25)}},
        {"hint_done", V::GLASS, {N(0, 79, 0.4, 0.25), N(0.12, 86, 0.35, 0.3)}},
        {"morf_effect", V::GLASS, {S(0, 72, 96, 0.3, 0.15), S(0.04, 79, 103, 0.2, 0.12)}, 0, 0.01, 0, 0, 0.3, 9000},
        {"open_vessel_cover", V::BUZZ, {S(0, 55, 62, 0.3, 0.1)}, 0.1, 0.03, 2, 0.1, 0.2, 2000},
        {"increase_hints", V::MALLET, {N(0, 79, 0.4, 0.08), N(0.08, 84, 0.4, 0.12)}},
        {"hint_show", V::MALLET, {N(0, 76, 0.35, 0.06), N(0.05, 83, 0.3, 0.1)}, 0, 0.01, 2, 0.0, 0.12, 6000},
        // The win: a bright chord that rings out.
        {"level_complete",
         V::MALLET,
         {N(0, 72, 0.3, 0.35), N(0.1, 76, 0.3, 0.35), N(0.2, 79, 0.3, 0.35), N(0.3, 84, 0.35, 0.35),
          N(0.3, 76, 0.2, 0.35), N(0.3, 79, 0.2, 0.35)}},
        {"diver_new_3", V::MALLET, {N(0.2, 74, 0.35, 0.15)}, 0, 0.01, 3, 0.0, 0.2, 5000},
        // The modes' starts: one motif each.
        {"level_start_p", V::MALLET, {N(0, 67, 0.35, 0.12), N(0.1, 72, 0.35, 0.2)}},
        {"level_start_k", V::GLASS, {N(0, 79, 0.3, 0.12), N(0.1, 76, 0.3, 0.12), N(0.2, 84, 0.3, 0.2)}},
        {"level_start_n", V::MALLET, {N(0, 60, 0.4, 0.15), N(0.12, 55, 0.4, 0.2)}, 0, 0.01, 3, 0.2, 0.2, 4000},
        {"level_start_z",
         V::GLASS,
         {N(0, 88, 0.3, 0.1), N(0.06, 91, 0.3, 0.1), N(0.12, 96, 0.3, 0.1), N(0.18, 100, 0.3, 0.2)}},
        // The watch: its alarm, its tick, its coming in.
        {"time_is_out",
         V::BUZZ,
         {N(0, 83, 0.35, 0.05), N(0.15, 83, 0.35, 0.05), N(0.3, 83, 0.35, 0.05)},
         0,
         0.01,
         0,
         0,
         0.3,
         6000},
        {"timer", V::MALLET, {N(0, 96, 0.3, 0.015), N(0.25, 91, 0.3, 0.015)}, 0.1, 0.002, 0, 0, 0.3, 7000},
        {"timer_appear", V::GLASS, {S(0, 60, 84, 0.25, 0.1)}, 0.2, 0.06, 0, 0, 0.3, 3000},
        // The statistics: the count ticking, the rows arriving, the total.
        {"counter", V::MALLET, {N(0, 100, 0.3, 0.01)}, 0, 0.01, 0, 0, 0.3, 9000},
        {"stat_bonus_train_arrive", V::MALLET, {S(0, 40, 36, 0.5, 0.05), N(0.05, 88, 0.3, 0.15)}},
        {"stat_bonus_train_short", V::GLASS, {S(0, 70, 82, 0.2, 0.07)}, 0.25, 0.05, 0, 0, 0.3, 2500},
        {"stat_bonus_train_long", V::GLASS, {S(0, 65, 89, 0.2, 0.2)}, 0.25, 0.15, 0, 0, 0.3, 2000},
        {"stat_total", V::GLASS, {N(0, 84, 0.3, 0.3), N(0, 88, 0.25, 0.3), N(0, 91, 0.25, 0.3)}},
        // The screen's buttons.
        {"button_active", V::MALLET, {N(0, 93, 0.25, 0.012)}, 0, 0.01, 0, 0, 0.3, 8000, PEAK * 0.5f},
        {"button_pressed", V::MALLET, {N(0, 81, 0.35, 0.02)}, 0.15, 0.003, 0, 0, 0.3, 5000, PEAK * 0.7f},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The same sounds on every build.
    Random::Srand(31337);
    bool ok = true;
    for (const Recipe& recipe : Recipes())
        ok = Write(folder / (std::string(recipe.name) + ".ogg"), Render(recipe)) && ok;
    return ok ? 0 : 1;
}
