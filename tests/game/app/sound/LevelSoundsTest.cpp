#include "game/app/SoundCapture.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/bass/Bass.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string BUILT_GAME_TREE = CZ_BUILT_GAME_DATA_DIR;
// The resource lists that give a level its sounds.
const char* const LEVEL_LISTS[] = {"resources/LevelRoadResources.xml", "resources/LevelPersonaResources.xml"};

// Every sound a level plays, and when.
struct Played {
    const char* sample;
    const char* when;
};
const Played PLAYED[] = {
    {"item_up_main", "a thing is found"},
    {"item_up_bubble", "the found thing rises"},
    {"wrong_click", "a miss"},
    {"bad_fish_appear", "the grumpy fish come after too many misses"},
    {"fish_click", "a grumpy fish is clicked"},
    {"bad_bubble_click", "a grumpy fish's bubble is clicked"},
    {"hint_found", "a seahorse is found in the picture"},
    {"hint_done", "a seahorse shows a thing"},
    {"morf_effect", "a found seahorse turns into a hint"},
    {"open_vessel_cover", "the hint vessel opens"},
    {"increase_hints", "a hint is counted in"},
    {"hint_show", "the guide's tip comes in"},
    {"level_start_p", "a submersion level starts"},
    {"level_start_k", "a collector level starts"},
    {"level_start_n", "a diver level starts"},
    {"level_start_z", "a gold rush starts"},
    {"diver_new_3", "a diver's next set comes"},
    {"timer_appear", "the watch comes in"},
    {"time_is_out", "the time runs low"},
    {"level_complete", "the level is won or its time is out"},
    {"counter", "the statistics count"},
    {"stat_bonus_train_short", "a bonus flies in"},
    {"stat_bonus_train_long", "a long bonus flies in"},
    {"stat_bonus_train_arrive", "a bonus arrives"},
    {"stat_total", "the total comes"},
    {"button_active", "the pointer comes onto a button"},
    {"button_pressed", "a button is pressed"},
};

constexpr std::size_t RATE = 44100;
// Each sound is heard alone over this long; a short one is over well before.
constexpr double LISTEN_SECONDS = 2.5;
constexpr double QUIET_FROM_SECONDS = 2.0;
constexpr double ONSET_SECONDS = 0.3;
// Quieter than this (full scale 1) counts as silence; louder as heard.
constexpr double SILENCE_RMS = 0.002;
constexpr double HEARD_RMS = 0.02;
// Two sounds differ when what is left of one after taking the other away is
// at least this share of the louder of them.
constexpr double LEAST_DIFFERENCE = 0.5;
// How the log marks a failure.
const char* const LOGGED_FAILURE = "Color = Red";

// The samples of the level's lists: id to the file in the built tree, or to
// "alias of " + the other id.
std::map<std::string, std::string> LevelSamples()
{
    std::map<std::string, std::string> samples;
    for (const char* list : LEVEL_LISTS) {
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(GAME_TREE + "/" + list));
        ObjectWeakPointer<XmlElement> sounds = document->GetRootElement()->GetFirstChildElement("Sounds");
        if (sounds == NULL)
            continue;
        for (ObjectWeakPointer<XmlElement> s = sounds->GetFirstChildElement(); s != NULL; s = s->GetNextElement()) {
            std::string id = s->GetStringAttribute("id");
            if (s->HasAttribute("aliasOf")) {
                samples[id] = "alias of " + s->GetStringAttribute("aliasOf");
                continue;
            }
            std::string path = s->GetStringAttribute("path");
            std::replace(path.begin(), path.end(), '\\', '/');
            samples[id] = BUILT_GAME_TREE + "/" + path;
        }
    }
    return samples;
}

// What the left side carried between two times.
std::vector<float> Left(const std::vector<float>& stereo, double from, double to)
{
    std::vector<float> side;
    for (std::size_t i = std::size_t(from * RATE); i < std::size_t(to * RATE) && 2 * i < stereo.size(); ++i)
        side.push_back(stereo[2 * i]);
    return side;
}

double Rms(const std::vector<float>& v)
{
    double sum = 0;
    for (float x : v)
        sum += double(x) * x;
    return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

double Difference(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> rest(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i] = a[i] - b[i];
    return Rms(rest) / std::max(Rms(a), Rms(b));
}

} // namespace

// Every sound the level plays is in its resource lists with a file of its
// own, and the build has made that file.
TEST(LevelSoundsTest, EverySoundTheLevelPlaysHasAFileOfItsOwn)
{
    std::map<std::string, std::string> samples = LevelSamples();
    std::map<std::string, std::string> owners;
    for (const Played& played : PLAYED) {
        SCOPED_TRACE(std::string(played.sample) + ": " + played.when);
        ASSERT_EQ(samples.count(played.sample), 1u);
        const std::string& file = samples[played.sample];
        EXPECT_EQ(file.rfind("alias of ", 0), std::string::npos) << file;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_EQ(owners.count(file), 0u) << "shared with " << owners[file];
        owners[file] = played.sample;
    }
}

// Played one at a time on the sound system's capture output, each sound is
// heard at once, is over within two seconds, and sounds unlike every other.
TEST(LevelSoundsTest, EachSoundIsShortAndUnlikeTheOthers)
{
    TemporaryLog log;
    bass::SetCaptureSink(true);
    Sound::SoundSystemImpl sound;
    sound.Init(nullptr);
    ASSERT_FALSE(sound.IsSoundOff());
    sound.SetSoundVolume(100);
    std::map<std::string, std::string> samples = LevelSamples();
    std::map<std::string, std::vector<float>> heard;
    for (const Played& played : PLAYED) {
        SCOPED_TRACE(played.sample);
        ASSERT_EQ(samples.count(played.sample), 1u);
        sound.LoadSample(played.sample, samples[played.sample], 1, -1, -101, 1.0f);
        sound.PlaySample(played.sample, -101, false);
        std::vector<float> out = soundcapture::Pull(std::size_t(LISTEN_SECONDS * RATE));
        sound.StopSample(played.sample);
        EXPECT_GT(Rms(Left(out, 0, ONSET_SECONDS)), HEARD_RMS);
        EXPECT_LT(Rms(Left(out, QUIET_FROM_SECONDS, LISTEN_SECONDS)), SILENCE_RMS);
        heard[played.sample] = Left(out, 0, QUIET_FROM_SECONDS);
    }
    for (auto a = heard.begin(); a != heard.end(); ++a)
        for (auto b = std::next(a); b != heard.end(); ++b)
            EXPECT_GT(Difference(a->second, b->second), LEAST_DIFFERENCE) << a->first << " and " << b->first;
    EXPECT_EQ(CountOf(log.Text(), LOGGED_FAILURE), 0) << log.Text();
    bass::BASS_Free();
    bass::SetCaptureSink(false);
}

} // namespace CZ_TEST_FILE
