/*
 * Checks the tank's comfort devices from outside: a test sets a storage variable such as "1 Feed",
 * calls Update on a device or its tank, then reads getters, captured sound and the count of
 * running effects. The order of these steps carries meaning. A variable set before the device is
 * built means a device already installed, while a step from 0 to 1 after it is a purchase, which
 * the next Update finds. Tests of buying, switching tanks and messages go through a ZOrderControl,
 * and tests of one device's motion build that device alone from the fixture's XML.
 */
#include "game/app/messages/MessageServer.h"
#include "game/app/SoundCapture.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Random.h"
#include "game/media/particles/EffectObserver.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/comforts/AquaFilterComfort.h"
#include "game/tank/comforts/BackLightWatcher.h"
#include "game/tank/comforts/CompressorComfort.h"
#include "game/tank/comforts/FeedComfort.h"
#include "game/tank/comforts/MedicComfort.h"
#include "game/tank/comforts/SunlightBackComfort.h"
#include "game/tank/comforts/ThermoregulatorComfort.h"
#include "platform/bass/Bass.h"
#include "support/Failures.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

using Device = ZOrderComforts::Device;
// Frames of the capture sink in a second.
constexpr std::size_t SECOND = bass::MIXING_RATE;
// Channel handles are counted up from 1; a test program makes far fewer.
constexpr bass::DWORD LAST_HANDLE = 100000;

// Heard and LoopsPlaying both pull sound out of the mixer, so each call moves sound time on, by a
// tenth and by half a second, without updating a device. The order of these calls in a test
// therefore matters: a buy tone must be heard before LoopsPlaying lets it run out.
class ComfortsTest : public TankSceneTest {
protected:
    // Sounds and effects live in program-wide systems, so leftovers of an earlier test would be
    // counted in Heard and RunningEffects. The fixed seed gives each test the same run of random
    // numbers, which the ray and swing tests draw on.
    void SetUp() override
    {
        TankSceneTest::SetUp();
        Sound::GetSoundSystem().StopAllSamples();
        Core::GetEffectObserver().Update(0);
        Random::Srand(1);
    }
    // The samples are stopped while the base fixture still stands, so the base tear-down comes
    // last.
    void TearDown() override
    {
        Sound::GetSoundSystem().StopAllSamples();
        Core::GetEffectObserver().Update(0);
        TankSceneTest::TearDown();
    }

    // Devices take their state from storage as the tank is built, so variables meant as already
    // installed must be set before this call.
    static ObjectSmartPointer<ZOrderControl> Tank()
    {
        return MakeTank(TankText(R"(useStorage="false")", "<defaultLayout/>"));
    }

    // The loudness of the next tenth of a second: 100 for each buy tone or
    // filter sound that starts together.
    static double Heard() { return soundcapture::Heard(soundcapture::Pull(SECOND / 10)); }

    // The looping sounds still playing once every short sound has ended.
    static int LoopsPlaying()
    {
        soundcapture::Pull(SECOND / 2);
        int playing = 0;
        // No list of open channels is kept here, so each possible handle is asked. A number
        // without a channel does not report itself as playing and adds nothing.
        for (bass::DWORD handle = 1; handle < LAST_HANDLE; ++handle)
            playing += bass::BASS_ChannelIsActive(handle) == bass::BASS_ACTIVE_PLAYING ? 1 : 0;
        return playing;
    }

    static std::size_t RunningEffects() { return Core::GetEffectObserver().RunningCount(); }

    // A device built straight from its element in the fixture.
    template <class Comfort>
    static std::unique_ptr<Comfort> Make(const std::string& text)
    {
        // The local owner of the element ends with this function and the device is handed just a
        // weak pointer, so a test must not count on the element outliving the call.
        ObjectSmartPointer<XmlElement> xml = ParseXml(text);
        return std::make_unique<Comfort>(ObjectWeakPointer<XmlElement>(xml));
    }

    template <class Comfort>
    static void Run(Comfort& device, float seconds, float step)
    {
        // The half step absorbs float rounding. For 2.4 seconds in steps of 0.1 the sum may stand
        // slightly under 2.4 after 24 steps; compared with 2.35 the loop still stops there instead
        // of running a 25th.
        for (float t = 0; t < seconds - step / 2; t += step)
            device.Update(step);
    }
};

// Counts the light switching on.
class CountingWatcher : public BackLightWatcher {
public:
    using BackLightWatcher::BackLightWatcher;
    void OnLightOn() override { ++fired; }
    int fired = 0;
};

} // namespace

TEST_F(ComfortsTest, BuyingADeviceShowsItWithItsSoundAndEffectAndOnlyTheFirstStepCounts)
{
    struct Case {
        const char* variable;
        Device device;
        double heard; // at the purchase: the buy tone, with the filter's own sound
        bool effect;  // the purchase starts an effect
    };
    const Case cases[] = {
        {"1 Sunlight", ZOrderComforts::SUNLIGHT, 100, false},
        {"1 Feed", ZOrderComforts::FEEDER, 100, true},
        {"1 Thermoregulator", ZOrderComforts::THERMOREGULATOR, 100, true},
        {"1 Compressor1", ZOrderComforts::COMPRESSOR1, 100, true},
        {"1 Compressor2", ZOrderComforts::COMPRESSOR2, 100, true},
        {"1 AquaFilter", ZOrderComforts::AQUA_FILTER, 200, true},
        {"1 Medic", ZOrderComforts::MEDIC, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        ObjectSmartPointer<ZOrderControl> tank = Tank();
        EXPECT_FALSE(tank->IsInstalled(c.device));
        EXPECT_NEAR(Heard(), 0, 1);
        // The purchase is measured against this count and not against zero, so effects that run
        // already do not matter.
        std::size_t effects = RunningEffects();

        PermanentStorage::SetLocalInt(c.variable, 1);
        tank->Update(0.01f);
        EXPECT_TRUE(tank->IsInstalled(c.device));
        EXPECT_NEAR(Heard(), c.heard, 5);
        EXPECT_EQ(RunningEffects() > effects, c.effect);

        // Once the buy tone has ended, a step to 2 is no purchase.
        soundcapture::Pull(SECOND / 2);
        PermanentStorage::SetLocalInt(c.variable, 2);
        tank->Update(0.01f);
        // Taking off the buy tone's 100 leaves the device's own sound: 0 for six of the cases, and
        // 200 - 100 = 100 for the filter, whose loop goes on.
        EXPECT_NEAR(Heard(), c.heard - 100, 5);
        // Zero uninstalls the device and also clears the shared storage for the next case, whose
        // new tank must start silent. A filter left running here would be heard in the medic's
        // case.
        PermanentStorage::SetLocalInt(c.variable, 0);
        tank->Update(0.01f);
        EXPECT_FALSE(tank->IsInstalled(c.device));
    }
}

TEST_F(ComfortsTest, AnInstalledDeviceIsThereWithoutTheBuySound)
{
    PermanentStorage::SetLocalInt("1 Medic", 1);
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    ObjectSmartPointer<ZOrderControl> tank = Tank();
    tank->Update(0.01f);
    EXPECT_NEAR(Heard(), 0, 1);
    EXPECT_TRUE(tank->IsInstalled(ZOrderComforts::MEDIC));
    // In place at once, and the lamp starts with one ray.
    EXPECT_EQ(tank->GetMedic().GetShowTimer(), 0);
    // GetComfort returns the common base, and the static cast is not checked at run time, so the
    // index and the class named here must belong together.
    auto& sunlight = static_cast<SunlightBackComfort&>(tank->GetComfort(ZOrderComforts::SUNLIGHT));
    EXPECT_EQ(sunlight.GetRays().size(), 2u); // one built with it, one from the update
    EXPECT_FALSE(sunlight.IsSparkling());
}

TEST_F(ComfortsTest, SwitchingTheTankRebindsEveryDevice)
{
    ObjectSmartPointer<ZOrderControl> tank = Tank();
    PermanentStorage::SetLocalInt("2 Feed", 1);
    PermanentStorage::SetLocalInt("2 Compressor2", 1);
    // Tank 2's variables are written first, so the devices bound by AfterPlayerChange find the
    // feeder and the second compressor already bought.
    PermanentStorage::SetLocalString("Current Tank", "2");
    tank->AfterPlayerChange();

    const char* words[] = {"Sunlight", "Feed", "Thermoregulator", "Compressor1", "Compressor2", "AquaFilter", "Medic"};
    // The words are indexed by the device's number, so their order must match the Device
    // enumeration; a new device needs its word at the same place.
    for (int d = 0; d < ZOrderComforts::DEVICE_COUNT; ++d) {
        auto device = Device(d);
        EXPECT_EQ(tank->GetComfort(device).GetVariableName(), std::string("2 ") + words[d]);
        EXPECT_EQ(tank->IsInstalled(device), device == ZOrderComforts::FEEDER || device == ZOrderComforts::COMPRESSOR2)
            << words[d];
    }
    // Devices found installed make no purchase of it.
    tank->Update(0.01f);
    EXPECT_NEAR(Heard(), 0, 1);

    // Buying in the new tank reaches the new device.
    PermanentStorage::SetLocalInt("2 Medic", 1);
    tank->Update(0.01f);
    EXPECT_NEAR(Heard(), 100, 5);
    // The update that finds the purchase starts the timer at SHOW_TIME and takes its own 0.01 off
    // at once.
    EXPECT_NEAR(tank->GetMedic().GetShowTimer(), MedicComfort::SHOW_TIME - 0.01f, 1e-5f);
}

TEST_F(ComfortsTest, ExactlyOneFilterSoundPlaysAfterAnyNumberOfRebuilds)
{
    PermanentStorage::SetLocalInt("1 AquaFilter", 1);
    ObjectSmartPointer<ZOrderControl> tank = Tank();
    EXPECT_EQ(LoopsPlaying(), 1);
    // Each way of rebuilding is repeated, since a loop that an old filter failed to stop would add
    // up: the count would be 2 after the first leak and grow from there.
    for (int round = 0; round < 3; ++round) {
        tank->RefreshComforts();
        tank->ReloadForCurrentTank();
        EXPECT_EQ(LoopsPlaying(), 1) << "rebuild " << round;
        tank->AfterPlayerChange();
        EXPECT_EQ(LoopsPlaying(), 1) << "player change " << round;
    }
    // A tank without the filter is quiet; buying it there starts one sound.
    PermanentStorage::SetLocalString("Current Tank", "2");
    tank->AfterPlayerChange();
    EXPECT_EQ(LoopsPlaying(), 0);
    PermanentStorage::SetLocalInt("2 AquaFilter", 1);
    tank->Update(0.01f);
    EXPECT_EQ(LoopsPlaying(), 1);
    // Dropping the test's pointer destroys the tank, and the filter's loop has to end with it.
    tank = ObjectSmartPointer<ZOrderControl>();
    EXPECT_EQ(LoopsPlaying(), 0);
}

TEST_F(ComfortsTest, TheLightWatcherFiresOncePerStepFromNothingToOne)
{
    struct Case {
        int atStart;
        std::vector<int> values;
        int fired;
    };
    // In the first case the values run 0, 1, 1, 0, 1 and the two steps from 0 to 1 fire. In the
    // second they run 0, 2, 1, 0, 2, where 1 is reached from 2 and 0 is left for 2, so nothing
    // fires.
    const Case cases[] = {
        {0, {1, 1, 0, 1}, 2},
        {0, {2, 1, 0, 2}, 0}, // only the exact step 0 to 1 switches the light on
        {1, {1, 0, 0, 1}, 1}, // a light on from the start is no switching on
    };
    ObjectSmartPointer<XmlElement> xml = ParseXml(R"(<device><lightVariable name=".tankId. Sunlight"/></device>)");
    for (const Case& c : cases) {
        PermanentStorage::SetLocalInt("1 Sunlight", c.atStart);
        // The watcher takes its starting value while it is built, so the variable is set first.
        // The extra parentheses keep C++ from reading this line as the declaration of a function.
        CountingWatcher watcher((ObjectWeakPointer<XmlElement>(xml)));
        for (int value : c.values) {
            PermanentStorage::SetLocalInt("1 Sunlight", value);
            watcher.WatchLight();
        }
        EXPECT_EQ(watcher.fired, c.fired) << c.values.size();
    }
    // A variable name without ".tankId." cannot follow the current tank, so the constructor
    // refuses it.
    EXPECT_EQ(Refusal([] {
                  ObjectSmartPointer<XmlElement> bad =
                      ParseXml(R"(<device><lightVariable name="1 Sunlight"/></device>)");
                  CountingWatcher watcher((ObjectWeakPointer<XmlElement>(bad)));
              }),
              "Assertion failed in BackLightWatcher.cpp");
}

TEST_F(ComfortsTest, EveryEffectADeviceNamesIsCheckedWhenItIsBuilt)
{
    struct Case {
        const char* device;
        const char* effect;
    };
    const Case cases[] = {
        {"thermoregulatorComfort", "ThermShow1"}, {"compressor1Comfort", "CompressorWork"},
        {"compressor1Comfort", "CompressorShow"}, {"aquaFilterComfort", "FilterWork"},
        {"aquaFilterComfort", "FilterShow"},      {"medicComfort", "MedicDropBubbles"},
        {"feederComfort", "DropFeederThree"},
    };
    for (const Case& c : cases) {
        // The quotes around both names make the replacement fit a whole attribute value, so
        // "ThermShow1" becomes "MissingThermShow1", a name no effect has.
        std::string missing = std::string("Missing") + c.effect;
        ObjectSmartPointer<XmlElement> xml = ParseXml(comforts::ComfortsText(
            {{c.device, comforts::DeviceText(c.device, std::string("\"") + c.effect + "\"", "\"" + missing + "\"")}}));
        // Not installed: the report comes with the building all the same.
        testing::internal::CaptureStderr();
        ZOrderComforts devices((ObjectWeakPointer<XmlElement>(xml)));
        // This ends the capture as well as reading it. Google Test allows one stderr capture at a
        // time, so each round must close its own before the next begins.
        std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_NE(reported.find("Effect " + missing + " not found!"), std::string::npos)
            << c.device << ": " << reported;
    }
}

TEST_F(ComfortsTest, BrokenDeviceDataFailsItsCheck)
{
    struct Case {
        const char* device;
        const char* from;
        const char* to;
        const char* failure;
    };
    // Each row changes one spot in otherwise good data, so the failure can come from that spot
    // alone. In the last row ropeUp grows from 40 to 400, far beyond a rope picture 80 high.
    const Case cases[] = {
        {"aquaFilterComfort", "<sprite textureId=\"filter_back\"", "<picture textureId=\"filter_back\"",
         "aqua filter with an unknown part \"picture\""},
        {"feederComfort", "ropeId=", "otherId=", "feeder without \"ropeId\" or \"chainsId\""},
        {"feederComfort", "ropeUp=\"40.0\"", "ropeUp=\"400.0\"",
         "the feeder's rope window lies outside its picture \"feed_rope\" (20x80): check \"xCenter\", "
         "\"ropeWidth\", \"yCenter\" and \"ropeUp\" of its \"physModel\""},
    };
    // The inner lambda keeps its own copy of the text, because it runs later, inside FailureOf or
    // Refusal, when build's argument may be gone.
    auto build = [](const std::string& text) {
        return [text] {
            ObjectSmartPointer<XmlElement> xml = ParseXml(text);
            ZOrderComforts devices((ObjectWeakPointer<XmlElement>(xml)));
        };
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureOf(build(comforts::ComfortsText({{c.device, comforts::DeviceText(c.device, c.from, c.to)}}))),
                  c.failure);
    // A device's variable must leave room for the tank's number.
    EXPECT_EQ(Refusal(build(comforts::ComfortsText(
                  {{"medicComfort", comforts::DeviceText("medicComfort", ".tankId. Medic", "1 Medic")}}))),
              "Assertion failed in BaseComfort.cpp");
}

TEST_F(ComfortsTest, TheMedicSendsAPillOnEachRequest)
{
    PermanentStorage::SetLocalInt("1 Medic", 1);
    ObjectSmartPointer<ZOrderControl> tank = Tank();
    MedicComfort& medic = tank->GetMedic();
    // As a fish at the end of its medicine errand asks for it.
    MessageServer::SendMessage("Aquarium bottom", "get pill");
    EXPECT_TRUE(medic.IsPillActive());
    tank->Update(1.0f);
    // A progress of 0.4 after one second means a flight of 2.5 seconds, the figure behind the
    // steps below.
    EXPECT_NEAR(medic.GetPillProgress(), 0.4f, 1e-5f);
    // A second request starts the pill again.
    tank->ReceiveMessage("get pill");
    EXPECT_EQ(medic.GetPillProgress(), 0);
    for (int i = 0; i < 24; ++i)
        tank->Update(0.1f);
    EXPECT_TRUE(medic.IsPillActive());
    // 24 steps of 0.1 make 2.4 seconds, just short of the end. The extra hundredth in this step
    // brings the sum to 2.51, past 2.5 whatever the rounding.
    tank->Update(0.11f);
    EXPECT_FALSE(medic.IsPillActive());
    EXPECT_EQ(medic.GetPillProgress(), 0);

    // Without a pill picture the flight still takes its time.
    auto plain = Make<MedicComfort>(R"(<medicComfort variable=".tankId. Medic"><sounds buy="buy"/>
        <hartsAround x="1" y="2"/><texture backId="medic_back" frontId="medic_front" x="600" y="500"/></medicComfort>)");
    plain->StartPill();
    Run(*plain, 2.4f, 0.1f);
    EXPECT_TRUE(plain->IsPillActive());
}

TEST_F(ComfortsTest, RaysGrowOneAFrameAfterThePurchaseAndOnlyTheFirstOnesSparkle)
{
    auto sunlight = Make<SunlightBackComfort>(comforts::DeviceText("sunlightComfort"));
    EXPECT_EQ(sunlight->GetHolePoint(), Point(-1147, 3106));
    EXPECT_TRUE(sunlight->GetRays().empty());
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    // Each update adds one ray until there are ten; frames 11 and 12 are there to show that the
    // number then stays.
    for (std::size_t frame = 1; frame <= 12; ++frame) {
        sunlight->Update(0.01f);
        EXPECT_EQ(sunlight->GetRays().size(), std::min<std::size_t>(frame, 10));
    }
    int sparkling = 0;
    for (const SunRay& ray : sunlight->GetRays()) {
        EXPECT_EQ(ray.effects.Count(), ray.mirror ? 0u : 1u);
        sparkling += ray.mirror ? 0 : 1;
        EXPECT_TRUE(ray.life >= 1.5f && ray.life <= 2.25f) << ray.life;
        EXPECT_TRUE(ray.endY >= 560 && ray.endY < 570) << ray.endY;
    }
    EXPECT_GT(sparkling, 0);
    // After the sparkle's two seconds every ray has been replaced by a plain one.
    Run(*sunlight, 4.5f, 0.05f);
    // A ray born just before the sparkle's end at 2 seconds lives at most 2.25 more, so the last
    // sparkling one is gone by 4.25. The 12 short frames and the run make 4.62 seconds.
    EXPECT_FALSE(sunlight->IsSparkling());
    for (const SunRay& ray : sunlight->GetRays())
        EXPECT_EQ(ray.effects.Count(), 0u);
}

TEST_F(ComfortsTest, TheThermometerRisesToItsPeakAndCountsLongFramesAsShortOnes)
{
    PermanentStorage::SetLocalInt("1 Thermoregulator", 1);
    // Starting at 0.8 puts the level two tenth-second steps below its peak of 1.0: 0.9, then 1.0,
    // and the third step must turn downwards.
    std::string text = comforts::DeviceText("thermoregulatorComfort", "<spirtPos x=\"7\" y=\"10\"/>",
                                            "<spirtPos x=\"7\" y=\"10\" thermValue=\"0.8\"/>");
    auto therm = Make<ThermoregulatorComfort>(text);
    EXPECT_TRUE(therm->IsShown());
    therm->Update(0.1f);
    EXPECT_NEAR(therm->GetLevel(), 0.9f, 1e-5f);
    therm->Update(0.1f);
    EXPECT_NEAR(therm->GetLevel(), 1.0f, 1e-5f);
    therm->Update(0.1f);
    EXPECT_LT(therm->GetLevel(), 1.0f);

    // A half-second frame moves the level as a tenth of a second does.
    auto slow = Make<ThermoregulatorComfort>(text);
    slow->Update(0.5f);
    EXPECT_NEAR(slow->GetLevel(), 0.9f, 1e-5f);

    // Bought, it slides in for two seconds of at most tenth-second steps.
    PermanentStorage::SetLocalInt("1 Thermoregulator", 0);
    auto bought = Make<ThermoregulatorComfort>(text);
    PermanentStorage::SetLocalInt("1 Thermoregulator", 1);
    // Each half-second frame counts as 0.1, so 19 of them make 1.9 of the 2 seconds. The two that
    // follow reach 2.1, which leaves room for rounding.
    for (int i = 0; i < 19; ++i)
        bought->Update(0.5f);
    EXPECT_FALSE(bought->IsShown());
    bought->Update(0.5f);
    bought->Update(0.5f);
    EXPECT_TRUE(bought->IsShown());
}

TEST_F(ComfortsTest, BubblesBeyondTheSpiritShowThroughAnEmptyWindow)
{
    PermanentStorage::SetLocalInt("1 Thermoregulator", 1);
    // The spirit (80 high from y 310) ends at 310 + 80 x 0.5 = 350 at the start.
    auto inside = Make<ThermoregulatorComfort>(comforts::DeviceText("thermoregulatorComfort"));
    // The bubbles start at 300 + 12 = 312, and the window ends 2 below the spirit's end, which
    // leaves 36.
    EXPECT_EQ(inside->GetBubblesClipHeight(), 350 - 312 - 2);
    auto beyond = Make<ThermoregulatorComfort>(
        comforts::DeviceText("thermoregulatorComfort", "<effPos x=\"7\" y=\"12\"/>", "<effPos x=\"7\" y=\"90\"/>"));
    // From y 90 the bubbles start at 390, above the spirit's end at 350. The same sum would give
    // 350 - 390 - 2 = -42, and a negative height is held at 0.
    EXPECT_EQ(beyond->GetBubblesClipHeight(), 0);
}

TEST_F(ComfortsTest, TheRopeFeederSettlesAtThreeDegreesAndSwaysWithinItsLimits)
{
    PermanentStorage::SetLocalInt("1 Feed", 1);
    auto feeder = Make<FeedComfort>(comforts::DeviceText("feederComfort"));
    EXPECT_FALSE(feeder->IsChainsMode());
    // The two runs close in on a settling time of 4 seconds: not in place at 3.9, in place at 4.1.
    Run(*feeder, 3.9f, 0.05f);
    EXPECT_FALSE(feeder->IsInPlace());
    Run(*feeder, 0.2f, 0.05f);
    EXPECT_TRUE(feeder->IsInPlace());
    EXPECT_FLOAT_EQ(feeder->GetSwingAmplitude(), 3.0f);
    EXPECT_EQ(feeder->GetCurrentPosition(), Point(100, 400));
    // New swings come only near the start of a cycle, at odds of one in 15:
    // five minutes at a hundred frames a second see several.
    bool changed = false;
    for (int i = 0; i < 30000; ++i) {
        feeder->Update(0.01f);
        float amplitude = feeder->GetSwingAmplitude();
        EXPECT_TRUE(amplitude >= 0.5f && amplitude <= 4.3f) << amplitude;
        // The feeder begins with a period of exactly 3, so another value shows that a new swing
        // was drawn; drawn periods lie from 4 up to, but not including, 6.
        if (feeder->GetSwingPeriod() != 3.0f) {
            changed = true;
            EXPECT_TRUE(feeder->GetSwingPeriod() >= 4 && feeder->GetSwingPeriod() < 6) << feeder->GetSwingPeriod();
        }
    }
    EXPECT_TRUE(changed);
}

TEST_F(ComfortsTest, ABoughtFeederComesDownFromAboveItsPlace)
{
    struct Case {
        const char* from;
        const char* to;
        float descent; // seconds
        float bounce;
    };
    // Empty strings leave the fixture's text as it is, with a rope. The second row turns the
    // rope's attribute into the chains' one, which selects the quicker descent and shorter bounce.
    const Case cases[] = {
        {"", "", 1.0f, 4.0f},
        {"ropeId=\"feed_rope\"", "chainsId=\"feed_rope\"", 0.7f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descent);
        // The round before left the variable at 1; without this reset the next feeder would be
        // built as installed and there would be no descent to measure.
        PermanentStorage::SetLocalInt("1 Feed", 0);
        auto feeder = Make<FeedComfort>(comforts::DeviceText("feederComfort", c.from, c.to));
        PermanentStorage::SetLocalInt("1 Feed", 1);
        feeder->Update(0.001f);
        // Front picture 30 high, plus 10.
        EXPECT_NEAR(feeder->GetCurrentPosition().y, 440, 1);
        Run(*feeder, c.descent / 2, 0.01f);
        // Half the time covers half the way, from 440 down to 420, so the descent runs at an even
        // speed.
        EXPECT_NEAR(feeder->GetCurrentPosition().y, 420, 2);
        Run(*feeder, c.descent / 2 + 0.05f, 0.01f);
        // The extra 0.05 seconds carry the feeder past the end of its descent, where it is
        // bouncing or already at rest.
        EXPECT_TRUE(feeder->IsBouncing() || feeder->IsInPlace());
        Run(*feeder, c.bounce + 0.1f, 0.01f);
        EXPECT_TRUE(feeder->IsInPlace());
        EXPECT_EQ(feeder->GetCurrentPosition(), Point(100, 400));
    }
}

TEST_F(ComfortsTest, ACompressorWithoutAShowPathWorksAtOnce)
{
    auto compressor = Make<CompressorComfort>(comforts::DeviceText("compressor2Comfort"));
    EXPECT_FALSE(compressor->IsShown());
    // Counted after the building and before the purchase, so the one effect more must come from
    // the update that finds the variable at 1.
    std::size_t effects = RunningEffects();
    PermanentStorage::SetLocalInt("1 Compressor2", 1);
    compressor->Update(0.01f);
    EXPECT_TRUE(compressor->IsShown());
    EXPECT_EQ(RunningEffects(), effects + 1);
}

} // namespace CZ_TEST_FILE
