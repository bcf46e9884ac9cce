// Apart from the drawing tests: the sound layer's names clash with the
// picture libraries' headers those include.
#include "ClockSamples.h"
#include "LevelPanelData.h"
#include "game/hiddenobject/field/ModeDouble.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/text/Float.h"
#include "game/gui/SoundsHeard.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/tree/Control.h"
#include "game/hiddenobject/clock/LevelPanelControls.h"
#include "game/media/SizedTexture.h"
#include "game/storage/StoreTestSupport.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::vector<std::string> CLOCK_SAMPLES = {"time_is_out", "timer_appear"};
const char* const WORKING = "ISpyClockControl";

// The working watch of a timed submersion level (warning below 10 s), with
// pictures of the right sizes that draw nothing.
class ClockSoundsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        if (!PermanentStorage::DoesPlayerExist("Tester"))
            PermanentStorage::CreatePlayer("Tester");
        PermanentStorage::SetActivePlayer("Tester");
        RegisterLevelPanelControls();
        LoadModeTitles();
        LoadClockThresholds();
        static std::map<std::string, ObjectSmartPointer<Texture>> pictures;
        for (const char* name : {"ispy_watch", "ispy_watch_shadow", "ispy_watch_blik", "icon_deep_diving",
                                 "icon_deep_diving_small", "icon_gold", "icon_gold_small"}) {
            if (pictures.count(name) == 0)
                pictures[name] = ObjectSmartPointer<Texture>(new SizedTexture(40, 40));
            GetResourceManager().RegisterTexturePath(name, ObjectWeakPointer<Texture>(pictures[name]));
        }
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(ClockXml("small_icon", 700, 500, WORKING));
        clock = CreateControl(ObjectWeakPointer<Control>(), ObjectSmartPointer<XmlElement>(document->GetRootElement()));
    }

    void TearDown() override
    {
        clock = ObjectSmartPointer<Control>();
        StoreTest::TearDown();
    }

    // What sounded after each of the times left, as the level timer sends them.
    std::vector<std::vector<std::string>> Listen(const std::vector<float>& timesLeft)
    {
        std::vector<std::vector<std::string>> heard;
        for (float seconds : timesLeft) {
            MessageServer::SendMessage(WORKING, "Set time to " + Float::ToStoredString(seconds));
            heard.push_back(sounds.Heard());
        }
        return heard;
    }

    ModeDouble mode;
    SoundsHeard sounds{CLOCK_SAMPLES};
    // Held apart: the fixture's destructor may not throw.
    std::unique_ptr<ObjectSmartPointer<Control>> held{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& clock = *held;
};

using Heard = std::vector<std::vector<std::string>>;

TEST_F(ClockSoundsTest, TheWarningSoundsOnceWhenTheTimeFirstRunsLow)
{
    EXPECT_EQ(Listen({30, 10, 9.9f, 9, 5, 0}), (Heard{{}, {}, {"time_is_out"}, {}, {}, {}}));
    // A new level's setup ends the warning; the next low time warns again.
    MessageServer::SendMessage(WORKING, "Init");
    EXPECT_EQ(Listen({8, 7}), (Heard{{"time_is_out"}, {}}));
}

TEST_F(ClockSoundsTest, ARelaxedLevelNeverWarnsButAGoldRushAlwaysDoes)
{
    PermanentStorage::SetLocalBool("IsRelaxedMode", true);
    EXPECT_EQ(Listen({9, 1, 0}), (Heard{{}, {}, {}}));
    mode.mode = "goldrush";
    // Gold rush warns below its 20 s.
    MessageServer::SendMessage(WORKING, "Init");
    EXPECT_EQ(Listen({25, 19}), (Heard{{}, {"time_is_out"}}));
}

TEST_F(ClockSoundsTest, TheWatchChimesAsItAppears)
{
    sounds.Heard();
    MessageServer::SendMessage(WORKING, "show at position 400:300");
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"timer_appear"});
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{});
}

} // namespace

} // namespace CZ_TEST_FILE

// Shared with the other tests of the program (declared in their header).
void LoadClockSamples() { SoundsHeard sounds(CZ_TEST_FILE::CLOCK_SAMPLES); }
