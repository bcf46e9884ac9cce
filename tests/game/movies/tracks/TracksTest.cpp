/*
 * Checks how key tracks and triggers turn a scene's frame numbers into values and commands. Keys
 * and triggers are written as XML with whole frame numbers, and reading divides these by
 * frameCount - 1, so playback asks with a time from 0 to 1. The track tests read a track and
 * compare values at such times. The trigger tests drive an interpolator through SetTime and look
 * at what reached the probe object; since the interpolator remembers what it has already applied,
 * the order of those calls is part of each test.
 */
#include "game/movies/tracks/MovieAngleTrack.h"
#include "game/movies/tracks/MovieKeyTrack.h"
#include "game/movies/player/MoviePlayerDynamicObject.h"
#include "game/movies/tracks/PictureInterpolator.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The time is a frame number, not a fraction: frame 25 of a track read with frameCount 101 becomes
// 25 / 100 = 0.25.
struct KeySpec {
    int t;
    float value;
    bool linear;
    bool isConst;
};

// Keys are written in the order given, with duplicates kept, so tests can feed repeated times to
// the reader.
std::string KeysXml(const std::string& name, const std::vector<KeySpec>& keys)
{
    std::string text = "<" + name + ">";
    for (const KeySpec& k : keys)
        text += "<key t='" + std::to_string(k.t) + "' linear='" + (k.linear ? "true" : "false") + "' const='" +
                (k.isConst ? "true" : "false") + "' value='" + std::to_string(k.value) + "'/>";
    return text + "</" + name + ">";
}

// The element's name plays no part here, because the root is handed straight to Read. The track is
// used after the local document pointer is gone.
template <class Track>
Track ReadTrack(const std::vector<KeySpec>& keys, int frameCount)
{
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(KeysXml("x", keys));
    Track track;
    track.Read(document->GetRootElement(), frameCount);
    return track;
}

// A movie object that writes down the commands it receives.
class CommandProbe : public MoviePlayerDynamicObject {
public:
    CommandProbe(ObjectWeakPointer<XmlElement> element, int frameCount) : MoviePlayerDynamicObject(element, "probe")
    {
        // Set in the constructor's body, when the commands vector already exists, because the
        // interpolator is given this object to act on.
        SetInterpolator(ObjectSmartPointer<ObjectInterpolator>(new PictureInterpolator(element, this, frameCount)));
    }
    void Draw() override {}
    void Advance(float) override {}
    void Start() override { commands.push_back("start"); }
    void Stop() override { commands.push_back("stop"); }

    // Holds only starts and stops, in order of arrival; show and hide are observed through
    // IsVisible instead.
    std::vector<std::string> commands;
};

// Gives the interpolator one key for each of its picture tracks, since a track without keys is
// refused. A single key holds its value at all times, so nothing but the triggers changes.
std::string StillTracks()
{
    std::string text;
    for (const char* name :
         {"x", "y", "centerX", "centerY", "xZoom", "yZoom", "alpha", "red", "green", "blue", "angle"})
        text += KeysXml(name, {{0, 0, true, false}});
    return text;
}

// With the default 11 frames, a trigger at t lands at t / 10, so t='5' acts at 0.5.
ObjectSmartPointer<CommandProbe> Probe(const std::string& triggers, int frameCount = 11)
{
    ObjectSmartPointer<XmlDocumentRead> document =
        ReadText("<probe id='p'><triggers>" + triggers + "</triggers>" + StillTracks() + "</probe>");
    return ObjectSmartPointer<CommandProbe>(new CommandProbe(document->GetRootElement(), frameCount));
}

} // namespace

// The smooth case is a cubic Hermite curve: tangents of 5 at both ends add 0.46875 to the eased
// 1.5625 at time 0.25, giving 2.03125. Const keys have zero tangents and keep 1.5625. Dividing by
// frameCount instead of frameCount - 1 would turn the 5 of the eleven-frame case into 5.5, and
// using the duplicate key's 99 would give 54.5.
TEST(MovieKeyTrackTest, ValuesFollowTheKeysKinds)
{
    struct Case {
        const char* what;
        std::vector<KeySpec> keys;
        int frameCount;
        float t;
        float expected;
    } cases[] = {
        {"linear keys", {{0, 0, true, false}, {100, 10, true, false}}, 101, 0.25f, 2.5f},
        {"smooth end keys take half the step as tangents",
         {{0, 0, false, false}, {100, 10, false, false}},
         101,
         0.25f,
         2.03125f},
        {"const keys ease in and out", {{0, 0, false, true}, {100, 10, false, true}}, 101, 0.5f, 5.0f},
        {"const key is flat at the start", {{0, 0, false, true}, {100, 10, false, true}}, 101, 0.25f, 1.5625f},
        {"middle key between equal neighbours is flat",
         {{0, 0, false, true}, {50, 10, false, false}, {100, 0, false, true}},
         101,
         0.5f,
         10.0f},
        {"before the first key", {{50, 3, true, false}, {100, 7, true, false}}, 101, 0.25f, 3.0f},
        {"after the last key", {{0, 3, true, false}, {50, 7, true, false}}, 101, 0.75f, 7.0f},
        {"at the last key", {{0, 3, false, false}, {100, 7, false, false}}, 101, 1.0f, 7.0f},
        {"one key", {{30, 4, false, false}}, 101, 0.9f, 4.0f},
        {"frame numbers count to frameCount - 1", {{0, 0, true, false}, {10, 10, true, false}}, 11, 0.5f, 5.0f},
        {"second key at one time is ignored",
         {{0, 0, true, false}, {0, 99, true, false}, {10, 10, true, false}},
         11,
         0.5f,
         5.0f},
    };
    for (const Case& c : cases) {
        MovieKeyTrack track = ReadTrack<MovieKeyTrack>(c.keys, c.frameCount);
        EXPECT_FLOAT_EQ(track.GetValue(c.t), c.expected) << c.what;
    }
}

TEST(MovieKeyTrackTest, InnerTangentsScaleWithTheSpans)
{
    MovieKeyTrack track =
        ReadTrack<MovieKeyTrack>({{0, 0, false, false}, {25, 10, false, false}, {100, 30, false, false}}, 101);
    // The keys are looked up by their fraction of the scene; 25 / 100 is exactly 0.25 in binary,
    // so the exact float lookup finds the key.
    const MovieKeyTrack::Key& middle = track.Keys().at(0.25f);
    // slope (30 - 0) / 1 = 30, times the spans 0.25 before and 0.75 after.
    EXPECT_FLOAT_EQ(middle.inTangent, 7.5f);
    EXPECT_FLOAT_EQ(middle.outTangent, 22.5f);
    EXPECT_FLOAT_EQ(middle.averageTangent, 15.0f);
    // A segment between two linear keys is straight whatever the neighbours.
    MovieKeyTrack mixed =
        ReadTrack<MovieKeyTrack>({{0, 0, false, false}, {50, 10, true, false}, {100, 30, true, false}}, 101);
    // Halfway between 10 at time 0.5 and 30 at time 1.
    EXPECT_FLOAT_EQ(mixed.GetValue(0.75f), 20.0f);
}

TEST(MovieKeyTrackTest, FaultyTracksFail)
{
    // A single frame would make the divisor frameCount - 1 zero.
    EXPECT_EQ(Refusal([] {
                  ReadTrack<MovieKeyTrack>({{0, 0, true, false}}, 1);
              }),
              "Assertion failed in MovieKeyTrack.cpp");
    EXPECT_EQ(Refusal([] { ReadTrack<MovieKeyTrack>({}, 11); }), "Assertion failed in MovieKeyTrack.cpp");
    EXPECT_EQ(Refusal([] {
                  MovieKeyTrack track;
                  track.AddKey(0, 1, true, true);
                  track.GetValue(0);
              }),
              "Assertion failed in MovieKeyTrack.cpp");
}

// Each angle is moved by a full turn when that brings it nearer to the one before, and the result
// is brought back below 360. From 350 to 10 the track runs to 370, so halfway is 360, shown as 0.
// From 10 to 350 it runs to -10, so at 0.75 it is -5, shown as 355.
TEST(MovieAngleTrackTest, TurnsTheShortWay)
{
    struct Case {
        std::vector<KeySpec> keys;
        float t;
        float expected;
    } cases[] = {
        {{{0, 350, true, false}, {10, 10, true, false}}, 0.5f, 0.0f},
        {{{0, 350, true, false}, {10, 10, true, false}}, 0.25f, 355.0f},
        {{{0, 10, true, false}, {10, 350, true, false}}, 0.75f, 355.0f},
        {{{0, 90, true, false}, {10, 180, true, false}}, 0.5f, 135.0f},
        {{{0, 350, true, false}, {5, 10, true, false}, {10, 30, true, false}}, 0.75f, 20.0f},
    };
    // The message reads the first two keys, so every case needs at least two.
    for (const Case& c : cases)
        EXPECT_NEAR(ReadTrack<MovieAngleTrack>(c.keys, 11).GetValue(c.t), c.expected, 1e-4f)
            << c.keys[0].value << " to " << c.keys[1].value << " at " << c.t;

    EXPECT_EQ(MovieAngleTrack::UnwrapAngle(350, 10), 370.0f);
    EXPECT_EQ(MovieAngleTrack::UnwrapAngle(10, 350), -10.0f);
    // A difference of 90 is already the short way and stays as it is.
    EXPECT_EQ(MovieAngleTrack::UnwrapAngle(10, 100), 100.0f);
    EXPECT_EQ(Refusal([] {
                  ReadTrack<MovieAngleTrack>({{0, 360, true, false}}, 11);
              }),
              "Assertion failed in MovieKeyTrack.cpp");
    // Together with the refusal of 360 this fixes the upper end of the range: 360 itself is
    // excluded.
    EXPECT_EQ(FailureOf([] { ReadTrack<MovieAngleTrack>({{0, 359.9f, true, false}}, 11); }), "");
}

TEST(TriggerTest, TriggersApplyOncePerPassInFileOrder)
{
    ObjectSmartPointer<CommandProbe> probe =
        Probe("<trigger t='5' command='stop'/><trigger t='0' command='hide'/><trigger t='5' command='start'/>"
              "<trigger t='10' command='show'/>");
    ObjectInterpolator& interpolator = probe->GetInterpolator();
    interpolator.SetTime(0);
    EXPECT_FALSE(probe->IsVisible());
    EXPECT_TRUE(probe->commands.empty());
    interpolator.SetTime(0.4f);
    EXPECT_TRUE(probe->commands.empty());
    // Both triggers at frame 5 fall due here, and stop comes first because it stands first in the
    // XML.
    interpolator.SetTime(0.5f);
    EXPECT_EQ(probe->commands, (std::vector<std::string>{"stop", "start"}));
    // Asking for the same time again must not repeat them.
    interpolator.SetTime(0.5f);
    EXPECT_EQ(probe->commands.size(), 2u);
    interpolator.SetTime(1);
    EXPECT_TRUE(probe->IsVisible());

    // The next pass: every trigger acts again, the time-0 one at once.
    interpolator.SetTime(0);
    EXPECT_FALSE(probe->IsVisible());
    // One jump over the whole scene still applies the triggers at 0.5 on the way to the one at 1.
    interpolator.SetTime(1);
    EXPECT_EQ(probe->commands, (std::vector<std::string>{"stop", "start", "stop", "start"}));
    EXPECT_TRUE(probe->IsVisible());
}

// With 11 frames the last valid trigger time is 10, so 11 is the first one refused. Command names
// are case-sensitive: "show" works, "Show" does not.
TEST(TriggerTest, BadTriggersFail)
{
    // Outside the scene's time, a command nobody knows, and a time past the end.
    EXPECT_EQ(Refusal([] { Probe("<trigger t='11' command='show'/>"); }), "Assertion failed in ObjectInterpolator.cpp");
    EXPECT_EQ(Refusal([] { Probe("<trigger t='-1' command='show'/>"); }), "Assertion failed in ObjectInterpolator.cpp");
    EXPECT_EQ(Refusal([] { Probe("<trigger t='0' command='Show'/>")->GetInterpolator().SetTime(0); }),
              "Assertion failed in ObjectInterpolator.cpp");
    EXPECT_EQ(Refusal([] { Probe("")->GetInterpolator().SetTime(1.5f); }),
              "Assertion failed in ObjectInterpolator.cpp");
}

} // namespace CZ_TEST_FILE
