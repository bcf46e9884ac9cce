#pragma once
#include "game/hiddenobject/levels/LevelFixture.h"
#include "game/hiddenobject/field/ModeDouble.h"

#include "game/app/RecordingReceiver.h"
#include "game/hiddenobject/clock/ClickScript.h"
#include "game/hiddenobject/clock/ISpyStat.h"
#include "game/storage/GameplayConst.h"

#include <memory>
#include <string>
#include <vector>

// The level script's click functions as a test sees them: every call written
// down, and the next hint flash a fixed time after the asked one (0 at a start
// or expiry, the time left on a hit).
class ClickScriptDouble : public ClickScript {
public:
    void Init() override { calls.push_back("Clicks_Init"); }
    void AddHit(float gameTime) override { calls.push_back("Clicks_AddHit " + Text(gameTime)); }
    void AddMiss(float gameTime) override { calls.push_back("Clicks_AddMiss " + Text(gameTime)); }
    float GetTimeToHintFlash(float timeLeft) override
    {
        calls.push_back("Clicks_GetTimeToHintFlash " + Text(timeLeft));
        return timeLeft + flashInterval;
    }
    // Each find is worth 10 per group found so far (gold rush: a third more);
    // the bonus and the expensiveness are what the test sets.
    int GetNextPrice(int foundGroups) override { return 10 * foundGroups; }
    float GetNextGoldPrice(int foundGroups) override { return 10 * foundGroups + 10.0f / 3; }
    int GetLastClickSpeedBonus() override { return speedBonus; }
    bool IsExpensive() override { return expensive; }
    void RoundLevelMoney() override { calls.push_back("RoundLevelMoney"); }
    void FinishGameMusic() override { calls.push_back("FinishGameMusic"); }
    void StartGameMusic() override { calls.push_back("StartGameMusic"); }

    static std::string Text(float value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    Lines calls;
    float flashInterval = 3;
    int speedBonus = 0;
    bool expensive = false;
};

// A level's statistics in a submersion level of limits 100 (submersion), 60
// (collector), 30 (gold rush) and 40, 20, 10, 5 (diver sets 0 to 3), "StartHints" 2; the
// clock and the field record what they are told.
class StatTest : public LevelTest {
public:
    ~StatTest() noexcept override {}

protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        TempDir::Write(data.folder.File("stat_constants.xml"),
                       "<GameplayConstants>"
                       "<Variable name=\"TimeToLevelSubmersion\" type=\"float\" value=\"100\"/>"
                       "<Variable name=\"TimeToLevelCollector\" type=\"float\" value=\"60\"/>"
                       "<Variable name=\"TimeToLevelGoldRush\" type=\"float\" value=\"30\"/>"
                       "<Variable name=\"TimeToLevelDiver0\" type=\"float\" value=\"40\"/>"
                       "<Variable name=\"TimeToLevelDiver1\" type=\"float\" value=\"20\"/>"
                       "<Variable name=\"TimeToLevelDiver2\" type=\"float\" value=\"10\"/>"
                       "<Variable name=\"TimeToLevelDiver3\" type=\"float\" value=\"5\"/>"
                       "<Variable name=\"StartHints\" type=\"int\" value=\"2\"/>"
                       "</GameplayConstants>");
        GameplayConst::LoadFromFile(data.folder.File("stat_constants.xml"));
        clock = std::make_unique<RecordingReceiver>("ISpyClockControl", heard);
        field = std::make_unique<RecordingReceiver>("GameField", heard);
    }

    void TearDown() override
    {
        stat = ObjectSmartPointer<ISpyStat>();
        clock.reset();
        field.reset();
        LevelTest::TearDown();
    }

    ISpyStat& MakeStat()
    {
        stat = ObjectSmartPointer<ISpyStat>(new ISpyStat(script));
        return *stat.operator->();
    }

    // The stat's messages since the last look.
    Lines Heard()
    {
        Lines lines;
        lines.swap(heard);
        return lines;
    }

    ModeDouble mode;
    ClickScriptDouble script;
    Lines heard;
    std::unique_ptr<RecordingReceiver> clock;
    std::unique_ptr<RecordingReceiver> field;
    ObjectSmartPointer<ISpyStat> stat;
};
