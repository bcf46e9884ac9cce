/*
 * Lets tests play the search field without real items, penalties or scripts. FieldTest installs a
 * PartsDouble as the factory of the field's parts; when a field is built it asks that factory for
 * a level and a penalty layer, takes ownership of both, and the factory keeps plain pointers so
 * that tests can look inside. Clicks reach the level double, which answers through MessageServer
 * as real items would, and named receivers note what the field sends out. Values in parts must be
 * set before MakeField, since they are copied into the level as it is built.
 */
#pragma once
#include "game/hiddenobject/levels/LevelFixture.h"
#include "game/hiddenobject/effects/ProcessFixture.h"
#include "game/hiddenobject/effects/ProcessSounds.h"
#include "game/hiddenobject/statistics/StatFixture.h"
#include "TutorialFlags.h"

#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/app/messages/MessageServer.h"
#include "game/hiddenobject/field/FieldControls.h"
#include "game/hiddenobject/field/FieldParts.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The items, groups and targets of a level as a test plays them: a click on
// a wanted point finds its item, which reports its group and itself to the
// field as the real items do; the targets are done once every wanted point is
// found. Calls are written down.
class LevelDouble : public FieldLevel {
public:
    void SetCollector() override { calls.push_back("SetCollector"); }
    void SetSubmersion() override { calls.push_back("SetSubmersion"); }
    void SetGoldRush() override { calls.push_back("SetGoldRush"); }
    bool StartDiver() override
    {
        calls.push_back("StartDiver");
        // Counts the diver sets down, shared with SetDiver: with diverSets 1 the first call of
        // either gives true and the next gives false. The default of 0 gives false at once.
        return diverSets-- > 0;
    }
    bool SetDiver() override
    {
        calls.push_back("SetDiver");
        return diverSets-- > 0;
    }
    void ShowDiverTargets() override { calls.push_back("ShowDiverTargets"); }
    void SetDiverDone() override { calls.push_back("SetDiverDone"); }
    // Depends on the number found, so a level without wanted points has nothing remaining from the
    // start.
    bool HasRemaining() override { return found < static_cast<int>(wanted.size()); }
    void OnGroupFound(const std::string& group) override { calls.push_back("OnGroupFound " + group); }
    void ShowHorses(int count) override { calls.push_back("ShowHorses " + std::to_string(count)); }
    bool HitTest(FPoint p) override
    {
        // The coordinates are compared exactly, so a click has to repeat a wanted point to the
        // digit. A point already found no longer takes a click.
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (!isFound[i] && wanted[i]._x == p._x && wanted[i]._y == p._y) {
                // Marked and counted before the messages go out, so a field that asks HasRemaining
                // while handling them already sees this find.
                isFound[i] = true;
                ++found;
                // The group is named by the point's index, so the first wanted point reports
                // "#g0", and the group's message precedes the item's.
                MessageServer::SendMessage("GameField", "Found group #g" + std::to_string(i));
                // Coordinates are cut to whole numbers in the form x:y, for example "100:300".
                MessageServer::SendMessage("GameField", "Found item at " + std::to_string(int(p._x)) + ":" +
                                                            std::to_string(int(p._y)));
                return true;
            }
        return false;
    }
    void ClearTargetMarks() override { calls.push_back("ClearTargetMarks"); }
    bool IsAnyFoundItemShown() override { return foundItemShown; }
    void StartShine() override { calls.push_back("StartShine"); }
    bool IsShineRunning() override { return false; }
    // Hands out the first item not yet found and marks it, so that later clicks and calls skip it.
    // No message is sent and found stays as it was, so HasRemaining does not count it as a find.
    bool TakeNotFoundItem(std::string& id) override
    {
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (!isFound[i]) {
                isFound[i] = true;
                id = "item" + std::to_string(i);
                return true;
            }
        return false;
    }
    // Offers no item for a hint, so the output arguments stay untouched.
    bool PickTargetItem(FPoint&, std::string&) override { return false; }
    void LockHint(const std::string&) override {}
    void UnlockHint(const std::string&) override {}
    void ShowHintBubbles(const std::string&) override {}
    // Goes through HitTest, so the item is counted and reported as if it had been clicked; the
    // lowest index comes first.
    bool FindNext() override
    {
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (!isFound[i])
                return HitTest(wanted[i]);
        return false;
    }
    void FlashHintTarget() override { calls.push_back("FlashHintTarget"); }
    std::vector<FPoint> GetActiveHintPositions() override { return hints; }
    void Update(float) override { ++updates; }
    void Draw() override { drawn.push_back("items"); }

    // Replaces the points and resets the marks and the count together. Assigning wanted directly
    // would leave isFound with the wrong size for the loops that index both.
    void Want(std::vector<FPoint> points)
    {
        wanted = points;
        isFound.assign(points.size(), false);
        found = 0;
    }

    // Starts empty with each level built, so its first entry is the first thing the field asked of
    // that level.
    std::vector<std::string> calls;
    // Refers to the factory's list, which the penalty layer shares, so the order in which the two
    // were drawn can be read from one place. The list has to outlive the level.
    std::vector<std::string>& drawn;
    std::vector<FPoint> wanted;
    // The hint items still waiting to be found.
    std::vector<FPoint> hints;
    std::vector<bool> isFound;
    int found = 0;
    int diverSets = 0;
    int updates = 0;
    bool foundItemShown = false;

    explicit LevelDouble(std::vector<std::string>& drawLog) : drawn(drawLog) {}
};

// The penalty layer as a test sees it: it takes the clicks the test says, and
// writes down the fish it is asked for.
class PenaltyDouble : public FieldPenaltyLayer {
public:
    explicit PenaltyDouble(std::vector<std::string>& drawLog) : drawn(drawLog) {}
    // Takes a click at exactly one point; with the initial value of -1, -1 ordinary clicks pass
    // through to the level.
    bool HitTest(FPoint p) override { return p._x == takes._x && p._y == takes._y; }
    void AddBubble(FPoint p) override
    {
        calls.push_back("AddBubble " + std::to_string(int(p._x)) + ":" + std::to_string(int(p._y)));
    }
    void SpawnFish(bool ignoresLifeTime) override
    {
        // The flag is kept in the text, so a test can tell the two kinds of request apart.
        calls.push_back(ignoresLifeTime ? "SpawnFish waiting" : "SpawnFish");
    }
    void ReleaseFish() override { calls.push_back("ReleaseFish"); }
    void Update(float) override { ++updates; }
    void Draw() override { drawn.push_back("penalty"); }

    FPoint takes{-1, -1};
    std::vector<std::string> calls;
    std::vector<std::string>& drawn;
    int updates = 0;
};

// Builds the field's parts as doubles and remembers the latest of each. Its settings are read only
// at the moment of building, so a change made later affects the next level and not the current
// one.
class PartsDouble : public FieldParts {
public:
    std::unique_ptr<FieldLevel> BuildLevel(ObjectWeakPointer<XmlElement> level,
                                           ObjectWeakPointer<XmlElement> itemCommon) override
    {
        levelName = level->NameRef();
        // The common item settings may be absent; an empty name records that.
        itemCommonName = itemCommon == NULL ? "" : itemCommon->NameRef();
        auto built = std::make_unique<LevelDouble>(drawn);
        built->Want(wanted);
        built->diverSets = diverSets;
        built->hints = hints;
        // The field owns the level from the return on, so this pointer is valid only as long as
        // the field keeps it, and the next build overwrites it.
        levelDouble = built.get();
        return built;
    }
    std::unique_ptr<FieldPenaltyLayer> MakePenaltyLayer() override
    {
        auto made = std::make_unique<PenaltyDouble>(drawn);
        // Kept under the same terms as the level's pointer: watched here, owned by the field.
        penalty = made.get();
        return made;
    }

    std::vector<FPoint> wanted;
    std::vector<FPoint> hints;
    int diverSets = 0;
    std::string levelName;
    std::string itemCommonName;
    LevelDouble* levelDouble = nullptr;
    PenaltyDouble* penalty = nullptr;
    std::vector<std::string> drawn;
};

// What the level script is told through "lua:".
class LuaDouble : public ILuaFunctionCaller {
public:
    void CallLuaFunction(const std::string& name, const std::string& text) override
    {
        calls.push_back(name + ":" + text);
        // Lets a test act in the middle of a script call; the call has already been written down
        // by then.
        if (onCall)
            onCall();
    }
    std::vector<std::string> calls;
    std::function<void()> onCall;
};

// A search field on a level of two wanted points, (100, 100) and (300, 300),
// in a submersion level of 100 s with "MaxHints" 5, "StartHints" 2, a miss
// window of 5 s for 3 misses, and a player who has seen the tutorials; the
// receivers the field talks to record what they hear.
class FieldTest : public ProcessTest {
public:
    ~FieldTest() noexcept override {}

protected:
    void SetUp() override
    {
        ProcessTest::SetUp();
        // The control has to be registered before MakeField can build it from its XML name.
        RegisterFieldControls();
        sounds = std::make_unique<ProcessSounds>(std::vector<std::string>{
            "level_start_p", "level_start_k", "level_start_n", "level_start_z", "wrong_click", "bad_fish_appear",
            "item_up_main", "item_up_bubble", "level_complete", "diver_new_3", "hint_found", "morf_effect"});
        // These effects get still versions, so the field finds each one by name when it asks for
        // it.
        for (const char* effect : {"WrongBubbles", "FindItem2", "GoldFound", "ISpyHintFlash"})
            LoadStillEffect(effect);
        TempDir::Write(folder.File("field_constants.xml"),
                       "<GameplayConstants>"
                       "<Variable name=\"TimeToLevelSubmersion\" type=\"float\" value=\"100\"/>"
                       "<Variable name=\"TimeToLevelCollector\" type=\"float\" value=\"60\"/>"
                       "<Variable name=\"TimeToLevelGoldRush\" type=\"float\" value=\"30\"/>"
                       "<Variable name=\"TimeToLevelDiver0\" type=\"float\" value=\"40\"/>"
                       "<Variable name=\"TimeToLevelDiver1\" type=\"float\" value=\"20\"/>"
                       "<Variable name=\"StartHints\" type=\"int\" value=\"2\"/>"
                       "<Variable name=\"MaxHints\" type=\"int\" value=\"5\"/>" +
                           TutorialConstants() + "</GameplayConstants>");
        GameplayConst::LoadFromFile(folder.File("field_constants.xml"));
        TempDir::Write(folder.File("field_settings.xml"),
                       "<ISpySettings><ClickModerator><ControlPeriod value='5'/><MaxClicks value='3'/>"
                       "</ClickModerator><itemCommon/><Sounds item_up_bubbles_delay='0.5'/></ISpySettings>");
        // One empty level file serves all three modes of the only location.
        TempDir::Write(folder.File("field_level.xml"), "<level><Resources/><objects/></level>");
        TempDir::Write(folder.File("field_levels.xml"),
                       "<Levels><LocationsList><Location id=\"01\" levelDive=\"field_level.xml\" "
                       "levelCollect=\"field_level.xml\" levelGold=\"field_level.xml\" minStage=\"0\"/>"
                       "</LocationsList><StagesList><Stage location=\"01\" mode=\"submersion\"/></StagesList>"
                       "<RandomSettings><WeightClassic value=\"1\"/><WeightDiver value=\"1\"/><WeightGold value=\"1\"/>"
                       "<WeightCollector0 value=\"1\"/><WeightCollector1 value=\"1\"/><LastLocationsSize value=\"1\"/>"
                       "</RandomSettings></Levels>");
        locations = MakeLocations("field_levels.xml");
        PermanentStorage::SetLocalBool("IsRelaxedMode", false);
        PermanentStorage::SetLocalInt("Money", 1000);
        // From here global settings point at members of this fixture, so TearDown has to clear
        // them before the fixture goes.
        SetFieldParts(&parts);
        SetLevelClickScript(&script);
        MessageServer::SetLuaFunctionCaller(&lua);
        for (const char* name :
             {"ISpyClockControl", "StatisticsControl", "ISpyPersDialog", "ISpyTargetsControl",
              "Welcome ispy modal dialog", "info panel clock", "FishContainerControl", "HintVesselCoverControl"})
            receivers.push_back(std::make_unique<RecordingReceiver>(name, heard));
        // The default points; a test that wants others replaces them before it calls MakeField.
        parts.wanted = {FPoint(100, 100), FPoint(300, 300)};
        SeeTutorials(true);
    }

    void TearDown() override
    {
        // Posted messages are delivered while the field and receivers still exist, so none is left
        // over for the next test.
        MessageServer::ProcessPostedMessages();
        // The field goes first, while the parts, script and receivers that it may still call are
        // in place.
        field = ObjectSmartPointer<Control>();
        receivers.clear();
        MessageServer::SetLuaFunctionCaller(nullptr);
        SetLevelClickScript(nullptr);
        SetFieldParts(nullptr);
        // Locations and levels are kept outside the fixture too, so the resets that follow stop
        // them from reaching the next test.
        locations = ObjectSmartPointer<Locations>();
        Locations::ForgetConstructionsForTest();
        GetLevelResourceManager().ForgetLevels();
        sounds.reset();
        ProcessTest::TearDown();
    }

    ISpyFieldControl& MakeField()
    {
        // The old field is released before the new one is built, so that two fields never hold the
        // receiver name "GameField" together.
        field = ObjectSmartPointer<Control>();
        field = Build("<ISpyFieldControl><messageReceiver name='GameField'/>"
                      "<globalSettings filename='field_settings.xml'/><level/></ISpyFieldControl>");
        return Field();
    }
    // Not checked for null, so a field must have been made first; the same goes for Level and
    // Penalty.
    ISpyFieldControl& Field() { return *As<ISpyFieldControl>(field).operator->(); }
    LevelDouble& Level() { return *parts.levelDouble; }
    PenaltyDouble& Penalty() { return *parts.penalty; }

    // Starts the clock as the level screen does and lets the start delay pass.
    void StartPlaying()
    {
        // The message starts the countdown only; the three steps after it, 2.5 s in all, carry the
        // field through the delay.
        MessageServer::SendMessage("GameField", "start timer");
        field->Update(1);
        field->Update(1);
        field->Update(0.5f);
    }
    // Calls the field's handler directly, without going through mouse events.
    void Click(FPoint p) { Field().HandleClick(p); }
    // What the receivers heard since the last look (posted messages
    // delivered), the clock's time aside.
    Lines Heard()
    {
        // Posted messages wait in a queue, so they are delivered before the record is read.
        MessageServer::ProcessPostedMessages();
        Lines lines;
        for (const std::string& line : heard)
            if (line.rfind("ISpyClockControl:Set time to ", 0) != 0)
                lines.push_back(line);
        // Clears the dropped clock lines as well, so the next call starts from nothing.
        heard.clear();
        return lines;
    }

    ModeDouble mode;
    ClickScriptDouble script;
    // Has to outlive the field, since the doubles that the field owns write into its drawn list;
    // TearDown sees to that by releasing the field early.
    PartsDouble parts;
    LuaDouble lua;
    // Declared before the receivers, which write into it, so it is destroyed after them.
    Lines heard;
    std::vector<std::unique_ptr<RecordingReceiver>> receivers;
    std::unique_ptr<ProcessSounds> sounds;
    ObjectSmartPointer<Locations> locations;
    // Declared before the reference below, which is bound to its content as the members are
    // initialised in order; swapping the two would bind the reference through a pointer not yet
    // set.
    std::unique_ptr<ObjectSmartPointer<Control>> heldField{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& field = *heldField;
};
