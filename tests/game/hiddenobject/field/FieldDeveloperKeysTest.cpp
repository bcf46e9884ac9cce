/*
 * Checks the keys that let a developer jump between levels or find an item, sent to the field as
 * "... pressed" messages. The fixture swaps the base class's single location for three and lets
 * stored progress choose the mode, so a jump runs through the real choice of locations and loading
 * of resources. Each test starts a field, sends a key and then looks at the stored stage and mode,
 * the calls on the newly built level and the field's state.
 */
#include "FieldFixture.h"

#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"

#include <algorithm>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// Must equal the fixture's first wanted point exactly, because the level double compares
// coordinates without tolerance.
const FPoint FIRST(100, 100);

// The field on three locations that offer every mode, its level chosen by
// the locations (the mode the player has stored) rather than by the test.
class FieldDeveloperKeysTest : public FieldTest {
public:
    ~FieldDeveloperKeysTest() noexcept override {}

protected:
    void SetUp() override
    {
        // Runs first because it sets up its own levels file and locations, which the lines below
        // replace.
        FieldTest::SetUp();
        // Takes away the fixed mode, so that the mode stored below decides.
        SetLevelMode(nullptr);
        LevelResourceManager::SetFramePump([] {});
        UseLevelsFile(LevelsFile(1));
        PermanentStorage::SetLocalString("CurrentLocation", "01");
        PermanentStorage::SetLocalString("CurrentMode", "submersion");
        PermanentStorage::SetLocalInt("CurrentStage", 0);
    }

    // A level played for a moment, with one find.
    void StartALevel()
    {
        MakeField();
        StartPlaying();
        // Leaves one hit in the statistics, so a count of 0 after a key proves that they were
        // started afresh.
        Click(FIRST);
        // From here the script holds only what the key itself causes.
        script.calls.clear();
        // Called to empty the receivers' record; its result is not needed.
        Heard();
    }

    Lines MusicCalls() const
    {
        // Keeps the calls in their order, since the test expects the old music to finish before
        // the new one starts.
        Lines music;
        for (const std::string& call : script.calls)
            if (call.find("Music") != std::string::npos)
                music.push_back(call);
        return music;
    }

    // Every mode weighs 1 but gold rush, which weighs goldWeight.
    // (Each level file with a texture of its own to upload.)
    std::string LevelsFile(int goldWeight)
    {
        // This local string hides the fixture's member of the same name within this function.
        std::string locations;
        for (const char* id : {"01", "02", "03"}) {
            std::string level = std::string("field_level") + id;
            locations += std::string("<Location id=\"") + id + "\" levelDive=\"" + level +
                         "_dive.xml\" levelCollect=\"" + level + "_collect.xml\" levelGold=\"" + level +
                         "_gold.xml\" minStage=\"0\"/>";
            // Three locations with three modes each make nine files, so whichever choice comes up
            // finds its level on disk.
            for (const char* mode : {"_dive.xml", "_collect.xml", "_gold.xml"})
                TempDir::Write(
                    folder.File(level + mode),
                    "<level><Resources><texture2D id='sand' path='white.png'/></Resources><objects/></level>");
        }
        return "<Levels><LocationsList>" + locations +
               "</LocationsList><StagesList><Stage location=\"01\" mode=\"submersion\"/></StagesList>"
               "<RandomSettings><WeightClassic value=\"1\"/><WeightDiver value=\"1\"/><WeightGold value=\"" +
               std::to_string(goldWeight) +
               "\"/><WeightCollector0 value=\"1\"/><WeightCollector1 value=\"1\"/>"
               "<LastLocationsSize value=\"1\"/></RandomSettings></Levels>";
    }

    void UseLevelsFile(const std::string& text)
    {
        TempDir::Write(folder.File("field_levels.xml"), text);
        // The old locations are let go before the record of constructions is reset and new ones
        // are made; the resource manager also forgets its levels, so none from the previous file
        // is reused.
        locations = ObjectSmartPointer<Locations>();
        Locations::ForgetConstructionsForTest();
        GetLevelResourceManager().ForgetLevels();
        locations = MakeLocations("field_levels.xml");
    }
};

TEST_F(FieldDeveloperKeysTest, EachKeyStartsANewLevelOfItsModeWithItsMusicAndItsClockRunning)
{
    struct Case {
        const char* key;
        const char* mode;
        Lines music;
        const char* targets;
    };
    // The number keys ask for a mode and first finish the running music. The asterisk key asks for
    // no mode, so its row has null for the mode and the target call, and the stage is checked
    // instead.
    const Case cases[] = {
        {"1 pressed", "submersion", {"FinishGameMusic", "StartGameMusic"}, "SetSubmersion"},
        {"2 pressed", "collector", {"FinishGameMusic", "StartGameMusic"}, "SetCollector"},
        {"3 pressed", "goldrush", {"FinishGameMusic", "StartGameMusic"}, "SetGoldRush"},
        {"4 pressed", "diver", {"FinishGameMusic", "StartGameMusic"}, "StartDiver"},
        {"asterix pressed", nullptr, {"StartGameMusic"}, nullptr},
    };
    for (const Case& c : cases) {
        StartALevel();
        // Used only for comparison: the level behind it may be gone once the key has been handled.
        const LevelDouble* old = parts.levelDouble;
        // Read anew for each key, because the stored stage carries over from one case to the next.
        const int stage = PermanentStorage::GetLocalInt("CurrentStage");
        // An empty string means that handling the message raised no failure.
        EXPECT_EQ(FailureOf([&] { MessageServer::SendMessage("GameField", c.key); }), "") << c.key;
        ISpyFieldControl& f = Field();
        EXPECT_EQ(MusicCalls(), c.music) << c.key;
        if (c.mode != nullptr) {
            EXPECT_EQ(Locations::GetCurrentMode(), c.mode) << c.key;
            // The first call on the new level has to be the one that sets its targets for the
            // mode.
            EXPECT_EQ(Level().calls.front(), c.targets) << c.key;
        } else {
            EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), stage + 1) << c.key << ": the next level, once";
        }
        EXPECT_NE(parts.levelDouble, old) << c.key << ": the level is built anew";
        EXPECT_TRUE(GetLevelResourceManager().IsUploaded()) << c.key << ": its textures are loaded";
        EXPECT_EQ(f.GetState(), ISpyFieldControl::PLAYING) << c.key;
        EXPECT_EQ(f.GetStat().GetHits(), 0) << c.key;
        EXPECT_TRUE(f.GetStat().IsGameTimerRunning()) << c.key << ": no start delay after a jump";
        const Lines heard = Heard();
        // Taken from the stored mode and not from the case, because the asterisk key may bring any
        // mode. Diver levels show their targets through the level itself, the others through a
        // message to the panel, and both checks below test both directions.
        const bool diver = Locations::GetCurrentMode() == "diver";
        EXPECT_EQ(std::find(heard.begin(), heard.end(), "ISpyTargetsControl:show targets") != heard.end(), !diver)
            << c.key << ": the targets panel shows the new targets";
        EXPECT_EQ(Level().calls.back() == "ShowDiverTargets", diver) << c.key;
        // The very first second counts in full, which it would not if a start delay had to pass
        // first.
        field->Update(1);
        EXPECT_FLOAT_EQ(f.GetStat().GetGameTime(), 1) << c.key;
    }
}

TEST_F(FieldDeveloperKeysTest, AKeyForAModeTheLevelsNeverOfferPlaysTheLevelThatCame)
{
    // Gold rush weighs nothing: no choice ever brings it.
    UseLevelsFile(LevelsFile(0));
    StartALevel();
    EXPECT_EQ(FailureOf([&] { MessageServer::SendMessage("GameField", "3 pressed"); }), "");
    EXPECT_NE(Locations::GetCurrentMode(), "goldrush");
    // The stage starts at 0 and goes up by one with each choice, so this value shows that the
    // field tried up to its limit and then kept the last level.
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), ISpyFieldControl::MAX_DEVELOPER_CHOICES);
    EXPECT_EQ(Field().GetState(), ISpyFieldControl::PLAYING);
    EXPECT_TRUE(Field().GetStat().IsGameTimerRunning());
}

TEST_F(FieldDeveloperKeysTest, PlusFindsTheNextWantedItemOnlyWhilePlaying)
{
    // Set before MakeField, because the points are copied into the level when it is built.
    parts.wanted = {FPoint(100, 100), FPoint(300, 300), FPoint(500, 100)};
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    MessageServer::SendMessage("GameField", "plus pressed");
    EXPECT_EQ(f.GetStat().GetHits(), 1);
    EXPECT_EQ(Level().calls.back(), "OnGroupFound g0") << "found as a click finds it";
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 10);
    // Longer than the 100 s of the level, so the time runs out with two items still to find.
    field->Update(200);
    ASSERT_EQ(f.GetState(), ISpyFieldControl::COMPLETE);
    MessageServer::SendMessage("GameField", "plus pressed");
    // Two wanted points remain, so it is the field's state that stops the key here.
    EXPECT_EQ(f.GetStat().GetHits(), 1);
}

} // namespace

} // namespace CZ_TEST_FILE
