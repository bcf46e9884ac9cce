#include "game/hiddenobject/items/ItemLevelFixture.h"
#include "game/hiddenobject/effects/ProcessSounds.h"
#include "game/hiddenobject/field/TutorialFlags.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Random.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"
#include "game/hiddenobject/targets/ISpyTarget.h"
#include "game/hiddenobject/field/ProgramFieldLevel.h"
#include "game/hiddenobject/field/ProgramFieldParts.h"
#include "support/BoxesFont.h"

#include "support/FrameReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>

namespace CZ_TEST_FILE {

namespace {

const float STEP = 0.1f;
const int MOST_STEPS = 400;
const int MOST_FINDS = 200;
const unsigned SEED = 11;
// Half the side of the square compared where a found thing lay.
const int PATCH = 3;

// The program's parts; the test keeps a look at the level they built.
class WatchedParts : public ProgramFieldParts {
public:
    std::unique_ptr<FieldLevel> BuildLevel(ObjectWeakPointer<XmlElement> level,
                                           ObjectWeakPointer<XmlElement> itemCommon) override
    {
        std::unique_ptr<FieldLevel> built = ProgramFieldParts::BuildLevel(level, itemCommon);
        last = static_cast<ProgramFieldLevel*>(built.get());
        return built;
    }
    ProgramFieldLevel* last = nullptr;
};

} // namespace

// The game's levels as they ship in the game data tree: the levels file, the
// level script with its prices, the gameplay constants, the search field's
// settings and the visibility cache computed at build time. Each level is
// played by pressing its wanted things where the cache places them.
class GameLevelsTest : public ItemLevelTest {
public:
    ~GameLevelsTest() noexcept override {}

protected:
    void SetUp() override
    {
        ItemLevelTest::SetUp();
        // The levels are played by a player who has met every tutorial: a
        // tutorial's message holds the clock and the clicks (its own tests
        // show that).
        SeeTutorials(true);
        // The field itself answers to "GameField".
        receivers.erase(receivers.begin());
        for (const char* name : {"ISpyClockControl", "StatisticsControl", "ISpyPersDialog", "Welcome ispy modal dialog",
                                 "info panel clock"})
            receivers.push_back(std::make_unique<RecordingReceiver>(name, heard));
        TempDir::Write(folder.File("play_effects.xml"),
                       "<Effects><Effect name='WrongBubbles'/><Effect name='FindItem2'/><Effect name='GoldFound'/>"
                       "<Effect name='ISpyHintFlash'/><Effect name='LevelComplete'/></Effects>");
        Run([] {
            ScriptMap::RunFile("levels/LevelScript.lua");
            GameplayConst::LoadFromFile("levels/Constants.xml");
            GetEffectLibrary().LoadEffects("play_effects.xml");
        });
        LoadSpeedBonusTitle();
        sounds = std::make_unique<ProcessSounds>(
            std::vector<std::string>{"level_start_p", "level_start_k", "level_start_n", "level_start_z", "wrong_click",
                                     "bad_fish_appear", "item_up_main", "item_up_bubble", "level_complete",
                                     "diver_new_3", "hint_found", "hint_done", "morf_effect"});
        AddBoxesFont("levels_boxes", PrintableAscii(), 8, {"money23", "panel_white_text", "white18", "loading"});
        SetFieldParts(&parts);
    }

    // The program's string table lives as long as the test program: the
    // speed bonus's title is loaded once, as the level effects' tests load it.
    void LoadSpeedBonusTitle()
    {
        if (GetResourceManager().HasString("EffectSpeedBonus"))
            return;
        static TempDir workbook;
        TempDir::Write(workbook.File("Effects.xml"),
                       "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                       "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>"
                       "<Row><Cell><Data ss:Type=\"String\">EffectSpeedBonus</Data></Cell><Cell ss:Index=\"3\">"
                       "<Data ss:Type=\"String\">T</Data></Cell></Row></Table></Worksheet></Workbook>");
        Run([] { GetResourceManager().LoadText(workbook.File("Effects.xml")); });
    }

    void TearDown() override
    {
        MessageServer::ProcessPostedMessages();
        field = ObjectSmartPointer<ISpyFieldControl>();
        SetFieldParts(nullptr);
        sounds.reset();
        ItemLevelTest::TearDown();
    }

    // The level of the location and mode starts for a new player on the
    // first stage; its clock runs.
    void Start(const std::string& location, const std::string& mode)
    {
        Random::Srand(SEED);
        PermanentStorage::SetLocalString("CurrentLocation", location);
        PermanentStorage::SetLocalString("CurrentMode", mode);
        PermanentStorage::SetLocalInt("CurrentStage", 0);
        StartChosen();
    }

    // The level the player's store names starts, with the locations read
    // again from the store as a new level screen finds them.
    void StartChosen()
    {
        Run([&] {
            field = ObjectSmartPointer<ISpyFieldControl>();
            visibility = ObjectSmartPointer<ObjectsVisibility>();
            locations = ObjectSmartPointer<Locations>();
            locations = MakeLocations("levels/Levels.xml");
            PermanentStorage::SetGlobalBool("ComputeObjectsVisibility", false);
            visibility = ObjectSmartPointer<ObjectsVisibility>(new ObjectsVisibility(
                ParseXml("<ObjectsVisibility variable='global:ComputeObjectsVisibility'>"
                         "<CacheFile value='levels/Visibility.xml'/><messageReceiver name='ObjectsVisibility'/>"
                         "</ObjectsVisibility>")));
            field = ObjectSmartPointer<ISpyFieldControl>(new ISpyFieldControl(
                ObjectWeakPointer<Control>(),
                ParseXml("<ISpyFieldControl><messageReceiver name='GameField'/>"
                         "<globalSettings filename='levels/ISpySettings.xml'/><level/></ISpyFieldControl>")));
            MessageServer::SendMessage("GameField", "start timer");
        });
        Steps(30);
        Heard();
    }

    void Steps(int n)
    {
        for (int i = 0; i < n && !HasFailure(); ++i) {
            Run([&] {
                field->Update(STEP);
                MessageServer::ProcessPostedMessages();
            });
            StartFrame();
            Run([&] { field->Draw(); });
            device.End2D();
            device.EndFrame();
        }
    }

    bool StepWhile(int state)
    {
        for (int i = 0; i < MOST_STEPS && field->GetState() == state && !HasFailure(); ++i)
            Steps(1);
        return field->GetState() != state;
    }

    void Press(const FPoint& p)
    {
        Point at = p.GetRounded();
        Run([&] {
            field->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(at.x, at.y, false)));
            field->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
        });
    }

    ObjectWeakPointer<ISpyItem> FirstWanted() const
    {
        for (const auto& item : parts.last->GetItems().GetItems())
            if (item->IsWanted() && !item->IsHint() && !item->IsFound())
                return item;
        return ObjectWeakPointer<ISpyItem>();
    }

    // The things the targets stand for, counted when a set of targets is made.
    int TargetItems() const
    {
        int n = 0;
        for (const auto& target : parts.last->GetTargets().GetTargets())
            n += target->restItems;
        return n;
    }

    // Presses the middle the cache gives for the first wanted thing; it must be found.
    void FindOne(const std::string& where)
    {
        ObjectWeakPointer<ISpyItem> wanted = FirstWanted();
        if (wanted == NULL) {
            ADD_FAILURE() << where << ": nothing wanted while the level plays";
            return;
        }
        const int hits = field->GetStat().GetHits();
        Press(wanted->GetCenter());
        EXPECT_EQ(field->GetStat().GetHits(), hits + 1) << where << ": " << wanted->GetId();
        EXPECT_TRUE(wanted->IsFound()) << where << ": " << wanted->GetId();
        found.insert(wanted->GetId());
        // The panel is told to rename the found thing's own target to the
        // count left ("a flat stone" after one of "2 flat stones").
        const auto& targets = parts.last->GetTargets().GetTargets();
        int changes = 0;
        for (const std::string& line : Heard()) {
            std::string rest = line;
            if (!String::IsHeadCut(rest, "ISpyTargetsControl:Change target#"))
                continue;
            ++changes;
            std::size_t blank = rest.find(' ');
            std::size_t index = std::size_t(std::stoi(rest.substr(0, blank)));
            ASSERT_LT(index, targets.size()) << where << ": " << line;
            EXPECT_EQ(targets[index]->group, wanted->GetGroup()) << where << ": " << line;
            EXPECT_EQ(rest.substr(blank), " name to " + targets[index]->name) << where << ": " << line;
        }
        if (parts.last->GetTargets().GetMode() != ISpyTargets::MODE_GOLDRUSH) {
            EXPECT_EQ(changes, 1) << where << ": " << wanted->GetId();
        }
    }

    void AnswerDialogs()
    {
        // Closing the persona's message may bring the welcome panel.
        for (const std::string& line : Heard())
            if (line.rfind("ISpyPersDialog:show ", 0) == 0)
                Run([] { MessageServer::SendMessage("GameField", "persdialog is hidden"); });
        for (const std::string& line : Heard())
            if (line.rfind("Welcome ispy modal dialog:", 0) == 0)
                Run([] { MessageServer::SendMessage("GameField", "start timer"); });
    }

    // Plays the level to its statistics; answers the finds and, for a diver,
    // checks every dive's three targets as they come.
    int PlayToTheEnd(const std::string& where)
    {
        int finds = 0;
        while (finds < MOST_FINDS && !HasFailure()) {
            const int state = field->GetState();
            if (state == ISpyFieldControl::PLAYING) {
                FindOne(where);
                ++finds;
                Steps(1);
            } else if (state == ISpyFieldControl::DIVER_SET_DONE || state == ISpyFieldControl::COMPLETE) {
                EXPECT_TRUE(StepWhile(state)) << where << ": stuck in state " << state;
            } else if (state == ISpyFieldControl::DIVER_TARGETS_SHOWN) {
                EXPECT_EQ(parts.last->GetTargets().GetTargets().size(), std::size_t(ISpyTargets::DIVER_TARGETS))
                    << where;
                Run([] { MessageServer::SendMessage("GameField", "Targets are shown"); });
                AnswerDialogs();
                Steps(30);
            } else {
                break;
            }
        }
        return finds;
    }

    Frame DrawField()
    {
        StartFrame();
        Run([&] { field->Draw(); });
        return FinishFrame();
    }

    // The colours shown round the middle of every wanted thing (a ring's
    // middle may fall in its hole).
    using Patch = std::vector<std::uint32_t>;
    static Patch PatchAt(const Frame& frame, Point at)
    {
        Patch patch;
        for (int dy = -PATCH; dy <= PATCH; ++dy)
            for (int dx = -PATCH; dx <= PATCH; ++dx)
                patch.push_back(frame.Scene(at.x + dx, at.y + dy));
        return patch;
    }
    std::map<std::string, Patch> WantedColours()
    {
        Frame frame = DrawField();
        std::map<std::string, Patch> colours;
        centres.clear();
        for (const auto& item : parts.last->GetItems().GetItems())
            if (item->IsWanted() && !item->IsHint()) {
                Point at = item->GetCenter().GetRounded();
                colours[item->GetId()] = PatchAt(frame, at);
                centres[item->GetId()] = at;
            }
        return colours;
    }

    WatchedParts parts;
    std::unique_ptr<ProcessSounds> sounds;
    ObjectSmartPointer<ISpyFieldControl> field;
    std::set<std::string> found;
    std::map<std::string, Point> centres;
};

TEST_F(GameLevelsTest, EveryLocationIsPlayedToItsEndInEveryMode)
{
    struct Case {
        const char* mode;
        int targetMode;
        std::size_t targets;
        // Things to find over the whole level: 0 where the chosen groups decide.
        int finds;
    };
    const Case cases[] = {
        {"submersion", ISpyTargets::MODE_SUBMERSION, ISpyTargets::SUBMERSION_TARGETS, 0},
        // A dive ends with its first find.
        {"diver", ISpyTargets::MODE_DIVER, ISpyTargets::DIVER_TARGETS, ISpyTargets::DIVES},
        {"collector", ISpyTargets::MODE_COLLECTOR, 1, ISpyTargets::COLLECTION_ITEMS},
        {"goldrush", ISpyTargets::MODE_GOLDRUSH, 1, 0},
    };
    for (const char* location : {"01", "02", "03"})
        for (const Case& c : cases) {
            const std::string where = std::string(location) + " " + c.mode;
            found.clear();
            Start(location, c.mode);
            ASSERT_FALSE(HasFailure()) << where;
            ASSERT_EQ(field->GetState(), ISpyFieldControl::PLAYING) << where;
            EXPECT_EQ(Locations::GetCurrentLevelFile().rfind(std::string("levels/") + location + "/", 0), 0u) << where;
            const ISpyTargets& targets = parts.last->GetTargets();
            EXPECT_EQ(targets.GetMode(), c.targetMode) << where;
            ASSERT_EQ(targets.GetTargets().size(), c.targets) << where;
            for (const auto& target : targets.GetTargets()) {
                EXPECT_GT(target->restItems, 0) << where << ": " << target->group;
                EXPECT_NE(target->name, "") << where << ": " << target->group;
            }
            if (std::string(c.mode) == "submersion") {
                EXPECT_EQ(targets.GetTargets().front()->group, "ringed shell") << where << ": the first stage's hint";
            }
            const int expected = c.finds > 0 ? c.finds : TargetItems();
            const std::map<std::string, Patch> shown = WantedColours();

            const int finds = PlayToTheEnd(where);
            EXPECT_EQ(field->GetState(), ISpyFieldControl::STATISTICS) << where;
            EXPECT_EQ(finds, expected) << where;
            EXPECT_EQ(found.size(), std::size_t(expected)) << where << ": every press found another thing";
            EXPECT_EQ(field->GetStat().GetMisses(), 0) << where;
            EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "win") << where;
            EXPECT_GT(PermanentStorage::GetLocalInt("temp:Level money"), 0) << where;
            // A quick win earns the time bonus and nearly all of its share for the time left.
            int timeBonus = 0;
            Run([&] { timeBonus = ScriptMap::CallLuaFunction<int>("GetTimeBonus"); });
            if (std::string(c.mode) == "diver") {
                EXPECT_EQ(timeBonus, 50) << where;
            } else {
                EXPECT_GE(timeBonus, 90) << where;
                EXPECT_LE(timeBonus, 100) << where;
            }
            // The things were seen over the scene: where each found one lay, the picture has changed.
            Frame after = DrawField();
            int compared = 0;
            for (const auto& colour : shown) {
                if (found.count(colour.first) == 0)
                    continue;
                Point at = centres.at(colour.first);
                EXPECT_NE(PatchAt(after, at), colour.second) << where << ": " << colour.first;
                ++compared;
            }
            EXPECT_GT(compared, 0) << where;
            if (HasFailure())
                return;
        }
}

// The texts the level's screens ask the string table for: each mode's
// description (a collection's for every location of the levels file) and the
// panels' titles, the speed bonus and the statistics' tips.
TEST(GameLevelStrings, EveryTextTheLevelsShowIsInTheirStringTables)
{
    const std::string levels = TempDir::Read(std::string(CZ_LEVEL_DATA_DIR) + "/Levels.xml");
    const std::string modes = TempDir::Read(std::string(CZ_LEVEL_DATA_DIR) + "/LevelStrings.xml");
    const std::string panels = TempDir::Read(std::string(CZ_LEVEL_DATA_DIR) + "/LevelPanelStrings.xml");
    auto has = [](const std::string& table, const std::string& id) {
        return table.find("<Data ss:Type=\"String\">" + id + "</Data>") != std::string::npos;
    };
    std::vector<std::string> modeIds = {"DeepDivingDesc", "DiverDesc", "GoldRushDesc"};
    const std::string idAttribute = "<Location id=\"";
    for (std::size_t at = levels.find(idAttribute); at != std::string::npos; at = levels.find(idAttribute, at + 1)) {
        std::size_t start = at + idAttribute.size();
        modeIds.push_back("CollectorDesc" + levels.substr(start, levels.find('"', start) - start));
    }
    EXPECT_EQ(modeIds.size(), 6u) << "three locations";
    for (const std::string& id : modeIds)
        EXPECT_TRUE(has(modes, id)) << id;
    for (const char* id : {"EffectSpeedBonus", "DiverTitleText", "GoldTitleText", "StatisticsTotal", "Tip", "Tip1"})
        EXPECT_TRUE(has(panels, id)) << id;
    // The table's own ids are not repeated in the other.
    for (const std::string& id : modeIds)
        EXPECT_FALSE(has(panels, id)) << id;
}

// A player's run through the game: the stages, then the random choice, each
// level played to its end and left through the level script, which chooses
// the next one. The recent locations and the things found lately are left out
// of the choices, and every level chosen still has its targets.
TEST_F(GameLevelsTest, LevelAfterLevelTheChoiceAlwaysFindsAPlayableLevel)
{
    const int LEVELS = 9;
    Random::Srand(SEED);
    // A new player: the item levels' set-up chose a location of their own.
    for (const char* name : {"CurrentLocation", "CurrentMode", "CurrentStage"})
        if (PermanentStorage::IsLocalNameDefined(name))
            PermanentStorage::UndefLocalName(name);
    std::set<std::string> modes;
    std::set<std::string> locationsPlayed;
    for (int level = 0; level < LEVELS; ++level) {
        const std::string where = "level " + std::to_string(level) + " at " +
                                  PermanentStorage::GetLocalStringOrDef("CurrentLocation", "01") + " in " +
                                  PermanentStorage::GetLocalStringOrDef("CurrentMode", "submersion");
        found.clear();
        StartChosen();
        ASSERT_FALSE(HasFailure()) << where;
        ASSERT_EQ(field->GetState(), ISpyFieldControl::PLAYING) << where;
        ASSERT_FALSE(parts.last->GetTargets().GetTargets().empty()) << where;
        modes.insert(PermanentStorage::GetLocalString("CurrentMode"));
        locationsPlayed.insert(PermanentStorage::GetLocalString("CurrentLocation"));
        PlayToTheEnd(where);
        ASSERT_EQ(field->GetState(), ISpyFieldControl::STATISTICS) << where;
        EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "win") << where;
        const std::string before = PermanentStorage::GetLocalString("CurrentLocation");
        Run([] { MessageServer::SendMessage("lua:ISpyFunc", "Exit"); });
        ASSERT_FALSE(HasFailure()) << where;
        EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), level + 1) << where;
        if (level >= 1) {
            EXPECT_NE(PermanentStorage::GetLocalString("CurrentLocation"), before) << where << ": a recent location";
        }
    }
    EXPECT_EQ(locationsPlayed.size(), 3u);
    // The classic mode never comes a third time running, so other modes come up.
    EXPECT_GE(modes.size(), 2u);
}

// Every gameplay constant the search field and its parts read is in the
// levels' constants file, of the type they read it as, and sensible.
TEST_F(GameLevelsTest, TheConstantsFileHoldsEveryConstantTheLevelsRead)
{
    Run([] {
        for (const char* name : {"TimeToLevelSubmersion", "TimeToLevelCollector", "TimeToLevelGoldRush",
                                 "NotFoundHintTime", "TutorialTimerTime", "TutorialHorsesNoHitsTime",
                                 "TutorialHorsesNoHitsTime2", "PenaltyBubblesBurstTime", "PenaltyBubblesAppearTime"})
            EXPECT_GT(GameplayConst::GetFloat(name), 0) << name;
        for (int set = 0; set <= ISpyTargets::DIVES; ++set) {
            const std::string name = "TimeToLevelDiver" + std::to_string(set);
            EXPECT_GT(GameplayConst::GetFloat(name), 0) << name;
        }
        for (const char* range : {"PenaltyBubbleKillDelay", "PenaltyBubblesScale", "PenaltyBubblesSurfaceHeight",
                                  "PenaltyBubblesSurfaceTime"}) {
            const std::string name(range);
            EXPECT_GT(GameplayConst::GetFloat(name + "Min"), 0) << name;
            EXPECT_LT(GameplayConst::GetFloat(name + "Min"), GameplayConst::GetFloat(name + "Max")) << name;
        }
        GameplayConst::GetFloat("PenaltyBubblesDx");
        GameplayConst::GetBool("PenaltyBubbleRenderAdd");
        // The penalty bubble is a picture of the level screen's resources.
        const std::string resources = TempDir::Read(std::string(CZ_GAME_DATA_DIR) + "/resources/LevelResources.xml");
        EXPECT_NE(resources.find("id=\"" + GameplayConst::GetString("PenaltyBubbleTexture") + "\""), std::string::npos);
        EXPECT_GT(GameplayConst::GetInt("ItemClickRadius"), 0);
        EXPECT_GT(GameplayConst::GetInt("StartHints"), 0);
        EXPECT_LE(GameplayConst::GetInt("StartHints"), GameplayConst::GetInt("MaxHints"));
        EXPECT_EQ(GameplayConst::GetString("HintObjectId"), "shell");
    });
}

} // namespace CZ_TEST_FILE
