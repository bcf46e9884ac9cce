#include "game/hiddenobject/items/ItemLevelFixture.h"
#include "ModeDouble.h"
#include "game/hiddenobject/effects/ProcessSounds.h"
#include "game/hiddenobject/statistics/StatFixture.h"
#include "TutorialFlags.h"
#include "game/hiddenobject/items/HintHold.h"

#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Random.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/fish/PenaltyLayer.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/hiddenobject/fish/FishContainerControl.h"
#include "game/hiddenobject/fish/HintFish.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"
#include "game/hiddenobject/field/ProgramFieldLevel.h"
#include "game/hiddenobject/field/ProgramFieldParts.h"
#include "support/BoxesFont.h"
#include "support/FrameReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const float STEP = 0.1f;
// Enough steps for any flight, effect or shine of the test levels to end.
const int MOST_STEPS = 400;
const int MOST_CLICKS = 200;
const int TIME_LIMIT = 100;
// The penalty fish: a red head and a blue tail swimming, green turning.
const std::uint32_t FISH_HEAD = 0xFF0000u;
const std::uint32_t FISH_TAIL = 0x0000FFu;
const int FISH_WIDTH = 40;
const int FISH_HEIGHT = 20;
// The bubbles a seahorse leaves at its item: big magenta pearls that stay a
// while.
const std::string HINT_BUBBLES = "<ParticleSystem texture='pearl.png' numOfParticles='4' lifeInitial='5' startTime='0'>"
                                 "<Param name='size' initial='40'/><Param name='red' initial='255'/>"
                                 "<Param name='green' initial='0'/><Param name='blue' initial='255'/>"
                                 "<Param name='alpha' initial='255'/></ParticleSystem>";
// The hint vessel, where the seahorses wait.
const float VESSEL_LEFT = 700;
const float VESSEL_TOP = 40;
const float VESSEL_WIDTH = 80;
const float VESSEL_HEIGHT = 60;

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

// The search field made as the level screen makes it, on the item levels of
// the test data with the program's level parts, the level script's prices
// as a double, and recorders for the controls the field talks to.
class FieldPlayTest : public ItemLevelTest {
public:
    ~FieldPlayTest() noexcept override {}

protected:
    void SetUp() override
    {
        ItemLevelTest::SetUp();
        // The field itself answers to "GameField" here.
        receivers.erase(receivers.begin());
        for (const char* name : {"ISpyClockControl", "StatisticsControl", "ISpyPersDialog", "Welcome ispy modal dialog",
                                 "info panel clock"})
            receivers.push_back(std::make_unique<RecordingReceiver>(name, heard));
        std::string constants = TempDir::Read(folder.File("levels/items/Constants.xml"));
        std::string limits;
        for (const char* name : {"TimeToLevelSubmersion", "TimeToLevelCollector", "TimeToLevelGoldRush"})
            limits += Variable(name, "float", TIME_LIMIT);
        for (int set = 0; set <= ISpyTargets::DIVES; ++set)
            limits += Variable("TimeToLevelDiver" + std::to_string(set), "float", TIME_LIMIT);
        limits += Variable("StartHints", "int", 5) + Variable("MaxHints", "int", 5) + TutorialConstants();
        // The penalty fish's first bubble comes at once.
        const std::pair<const char*, int> bubbleRanges[] = {{"PenaltyBubblesScale", 1},
                                                            {"PenaltyBubblesSurfaceHeight", 100},
                                                            {"PenaltyBubblesSurfaceTime", 10},
                                                            {"PenaltyBubbleKillDelay", 1}};
        for (const auto& range : bubbleRanges)
            limits += Variable(std::string(range.first) + "Min", "float", range.second) +
                      Variable(std::string(range.first) + "Max", "float", range.second + 1);
        limits += Variable("PenaltyBubblesBurstTime", "float", 1) + Variable("PenaltyBubblesAppearTime", "float", 1) +
                  Variable("PenaltyBubblesDx", "float", 0) +
                  "<Variable name=\"PenaltyBubbleTexture\" type=\"string\" value=\"play_bubble\"/>"
                  "<Variable name=\"PenaltyBubbleRenderAdd\" type=\"bool\" value=\"false\"/>";
        constants.insert(constants.find("</GameplayConstants>"), limits);
        TempDir::Write(folder.File("play_constants.xml"), constants);
        TempDir::Write(folder.File("play_effects.xml"),
                       "<Effects><Effect name='WrongBubbles'/><Effect name='FindItem2'/><Effect name='GoldFound'/>"
                       "<Effect name='ISpyHintFlash'/><Effect name='LevelComplete'/><Effect name='ShowHintEffect'/>"
                       "<Effect name='SeahorseTrainBubbles'/><Effect name='ISpyHintBubbles'>" +
                           HINT_BUBBLES + "</Effect></Effects>");
        TempDir::Write(folder.File("play_settings.xml"),
                       std::string("<ISpySettings><ClickModerator><ControlPeriod value='5'/><MaxClicks value='3'/>"
                                   "</ClickModerator>") +
                           COMMON + "<Sounds item_up_bubbles_delay='0.5'/></ISpySettings>");
        Run([] {
            GameplayConst::LoadFromFile("play_constants.xml");
            GetEffectLibrary().LoadEffects("play_effects.xml");
        });
        sounds = std::make_unique<ProcessSounds>(std::vector<std::string>{
            "level_start_p", "level_start_k", "level_start_n", "level_start_z", "wrong_click", "bad_fish_appear",
            "item_up_main", "item_up_bubble", "level_complete", "diver_new_3", "hint_done"});
        AddMoneyFont();
        AddPenaltyFish();
        SetLevelClickScript(&script);
        SetFieldParts(&parts);
        SeeTutorials(true);
    }

    // The fish that too many misses bring, at the speed 1, blowing no bubble
    // within a test.
    void AddPenaltyFish()
    {
        ResourceManager& resources = GetResourceManager();
        if (resources.GetBuilders() == nullptr) {
            static MediaResourceBuilders builders;
            resources.SetBuilders(&builders);
        }
        WritePicture("play_bubble.png", 20, 20, [](int, int) { return 0xFFFFFFFFu; });
        registered["play_bubble"] = TextureFactory(
            Description({{"path", folder.File("play_bubble.png")}, {"upload", "always"}, {"storage", "disk-preload"}}));
        resources.RegisterTexturePath("play_bubble", registered["play_bubble"]);
        AddAnimation("play_side", 4, "swim", 0xFF000000u | FISH_HEAD, 0xFF000000u | FISH_TAIL);
        AddAnimation("play_front", 4, "turn", 0xFF00FF00u, 0xFF00FF00u);
        Run([] {
            ScriptMap::RunString("function GetPenaltyFishSpeed(age) return 1 end "
                                 "function GetPenaltyFishInScareSpeed(t) return 1 end");
            if (TemplateLib::IsTemplateRegistered(PenaltyLayer::FISH_TEMPLATE))
                TemplateLib::UnregisterTemplate(PenaltyLayer::FISH_TEMPLATE);
            TemplateLib::RegisterTemplate(
                PenaltyLayer::FISH_TEMPLATE,
                ParseXml("<template><FishBase><animations side='play_side' front='play_front'/>"
                         "<rect x='100' y='100' width='600' height='400' minDistX='50' maxAngleDegrees='30'/>"
                         "<speed value='100'/></FishBase><lifeTime value='100'/>"
                         "<bubbles minPeriod='1000' maxPeriod='1001'/></template>"));
        });
    }

    // Frames are painted once into a folder that outlives the tests, since
    // the manager keeps the animation for the whole test program.
    void AddAnimation(const std::string& id, int frames, const std::string& stem, std::uint32_t head,
                      std::uint32_t tail)
    {
        ResourceManager& resources = GetResourceManager();
        if (resources.HasAnimation(id))
            return;
        static TempDir frameFolder;
        for (int i = 0; i < frames; ++i) {
            std::string name = id + "_" + stem + std::to_string(i) + ".png";
            WritePicture(name, FISH_WIDTH, FISH_HEIGHT,
                         [head, tail](int x, int) { return x < FISH_WIDTH / 2 ? head : tail; });
            std::filesystem::copy_file(folder.File(name), frameFolder.File(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        resources.LoadResources(
            ParseXml("<Resources><Animations><TextureSetAnimation id='" + id + "' start='0' step='1' count='" +
                     std::to_string(frames) + "'><texture path='" + frameFolder.Folder() + id + "_" + stem +
                     "[frameId].png' upload='refcount' storage='disk-preload' filter='point'/></TextureSetAnimation>"
                     "</Animations></Resources>"));
    }

    static int CountFishPixels(const Frame& frame)
    {
        int n = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (frame.Rgb(x, y) == FISH_HEAD || frame.Rgb(x, y) == FISH_TAIL)
                    ++n;
        return n;
    }

    // The hits' money texts: every character a white box.
    static void AddMoneyFont()
    {
        AddBoxesFont("play_boxes", PrintableAscii(), 8, {"money23", "panel_white_text", "white18", "loading"});
    }

    // The seahorses of the level in place of the recorder that stands for
    // them: waiting in the vessel, at the game's level script's speeds.
    void AddSeahorses()
    {
        receivers.erase(std::remove_if(receivers.begin(), receivers.end(),
                                       [](const std::unique_ptr<RecordingReceiver>& receiver) {
                                           return receiver->GetReceiverName() == "FishContainerControl";
                                       }),
                        receivers.end());
        receivers.push_back(std::make_unique<RecordingReceiver>("GameFieldHintButton", heard));
        Run([&] {
            ScriptMap::RunFile(std::string(CZ_LEVEL_DATA_DIR) + "/LevelScript.lua");
            if (TemplateLib::IsTemplateRegistered(HintFish::TEMPLATE_NAME))
                TemplateLib::UnregisterTemplate(HintFish::TEMPLATE_NAME);
            TemplateLib::RegisterTemplate(
                HintFish::TEMPLATE_NAME,
                ParseXml("<template><FishBase><animations side='play_side' front='play_front'/><rect x='" +
                         std::to_string(int(VESSEL_LEFT)) + "' y='" + std::to_string(int(VESSEL_TOP)) + "' width='" +
                         std::to_string(int(VESSEL_WIDTH)) + "' height='" + std::to_string(int(VESSEL_HEIGHT)) +
                         "' minDistX='10' maxAngleDegrees='20'/><speed value='100'/></FishBase>"
                         "<scale value='1'/></template>"));
            seahorses = ObjectSmartPointer<FishContainerControl>(
                new FishContainerControl(ObjectWeakPointer<Control>(),
                                         ParseXml("<FishContainerControl><messageReceiver name='FishContainerControl'/>"
                                                  "</FishContainerControl>")));
        });
    }

    void TearDown() override
    {
        MessageServer::ProcessPostedMessages();
        seahorses = ObjectSmartPointer<FishContainerControl>();
        field = ObjectSmartPointer<ISpyFieldControl>();
        SetFieldParts(nullptr);
        SetLevelClickScript(nullptr);
        sounds.reset();
        ItemLevelTest::TearDown();
    }

    static std::string Variable(const std::string& name, const char* type, int value)
    {
        return "<Variable name=\"" + name + "\" type=\"" + type + "\" value=\"" + std::to_string(value) + "\"/>";
    }

    // The level of the mode starts on fresh locations and its clock runs.
    // (A location keeps the groups found in submersion and dives as recent
    // ones, which the next choice leaves out; ten dives need twelve single
    // items of the classic level.)
    void Start(const std::string& modeName)
    {
        Random::Srand(7);
        mode.mode = modeName;
        PermanentStorage::SetLocalString("CurrentMode", modeName);
        Run([&] {
            field = ObjectSmartPointer<ISpyFieldControl>();
            locations = ObjectSmartPointer<Locations>();
            Locations::ForgetConstructionsForTest();
            GetLevelResourceManager().ForgetLevels();
            locations = MakeLocations("levels/items/Levels.xml");
            field = ObjectSmartPointer<ISpyFieldControl>(new ISpyFieldControl(
                ObjectWeakPointer<Control>(),
                ParseXml("<ISpyFieldControl><messageReceiver name='GameField'/>"
                         "<globalSettings filename='play_settings.xml'/><level/></ISpyFieldControl>")));
            MessageServer::SendMessage("GameField", "start timer");
        });
        // The clock's start delay.
        Steps(30);
        Heard();
    }

    // Steps of the program: update, the posted messages, a drawn frame (a
    // found item leaves the picture as it is drawn).
    void Steps(int n)
    {
        for (int i = 0; i < n && !HasFailure(); ++i) {
            Run([&] {
                field->Update(STEP);
                if (seahorses != NULL)
                    seahorses->Update(STEP);
                MessageServer::ProcessPostedMessages();
            });
            StartFrame();
            Run([&] { field->Draw(); });
            device.End2D();
            device.EndFrame();
        }
    }

    // Runs the level until it leaves the state; false when it never does.
    bool StepWhile(int state)
    {
        for (int i = 0; i < MOST_STEPS && field->GetState() == state && !HasFailure(); ++i)
            Steps(1);
        return field->GetState() != state;
    }

    // A press of the mouse at the field point, as the window hands it on.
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

    // Presses the centre of the first wanted item; answers its id.
    std::string FindOne()
    {
        ObjectWeakPointer<ISpyItem> wanted = FirstWanted();
        if (wanted == NULL) {
            ADD_FAILURE() << "nothing wanted while the level plays";
            return "";
        }
        const int hits = field->GetStat().GetHits();
        Press(wanted->GetCenter());
        EXPECT_EQ(field->GetStat().GetHits(), hits + 1) << wanted->GetId();
        return wanted->GetId();
    }

    // Presses the hint button with the group's things the only wanted ones a
    // seahorse may go to: the others are held for the press as if a seahorse
    // were on its way to each, so the random choice lands on the group.
    // Answers the hinted thing.
    ObjectWeakPointer<ISpyItem> HintAtGroup(const std::string& group)
    {
        HintHold hold(parts.last->GetItems().GetItems(), group);
        const std::size_t hints = field->GetStat().GetHintedItems().size();
        Run([] { MessageServer::SendMessage("GameField", "Game field hint pressed"); });
        hold.Release();
        const std::vector<std::string>& hinted = field->GetStat().GetHintedItems();
        if (hinted.size() != hints + 1) {
            ADD_FAILURE() << "the hint button sent no seahorse to the group " << group;
            return ObjectWeakPointer<ISpyItem>();
        }
        return parts.last->GetItems().GetItemById(hinted.back());
    }

    // The renames the targets panel heard.
    Lines HeardRenames()
    {
        Lines renames;
        for (const std::string& line : Heard())
            if (line.rfind("ISpyTargetsControl:Change target#", 0) == 0)
                renames.push_back(line);
        return renames;
    }

    // The persona message is read and closed, and so is the welcome panel it
    // may bring, as the level screen's dialogs answer.
    void AnswerDialogs()
    {
        for (const std::string& line : Heard()) {
            if (line.rfind("ISpyPersDialog:show ", 0) == 0)
                Run([] { MessageServer::SendMessage("GameField", "persdialog is hidden"); });
        }
        for (const std::string& line : Heard()) {
            if (line.rfind("Welcome ispy modal dialog:", 0) == 0)
                Run([] { MessageServer::SendMessage("GameField", "start timer"); });
        }
    }

    // Plays the level to its statistics screen; answers the finds.
    int PlayToTheEnd()
    {
        int finds = 0;
        while (finds < MOST_CLICKS && !HasFailure()) {
            const int state = field->GetState();
            if (state == ISpyFieldControl::PLAYING) {
                FindOne();
                ++finds;
                Steps(1);
            } else if (state == ISpyFieldControl::DIVER_SET_DONE || state == ISpyFieldControl::COMPLETE) {
                EXPECT_TRUE(StepWhile(state)) << "stuck in state " << state;
            } else if (state == ISpyFieldControl::DIVER_TARGETS_SHOWN) {
                // The panel has shown the next set; the clock runs again after its start delay.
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

    ModeDouble mode;
    ClickScriptDouble script;
    WatchedParts parts;
    std::unique_ptr<ProcessSounds> sounds;
    ObjectSmartPointer<ISpyFieldControl> field;
    ObjectSmartPointer<FishContainerControl> seahorses;
};

TEST_F(FieldPlayTest, EachModeIsPlayedToItsStatisticsByPressingTheWantedItems)
{
    struct Case {
        const char* mode;
        bool finishTime;
    };
    const Case cases[] = {
        {"submersion", true},
        {"collector", true},
        {"goldrush", true},
        {"diver", false},
    };
    for (const Case& c : cases) {
        Start(c.mode);
        if (PermanentStorage::IsLocalNameDefined("temp:level finish time"))
            PermanentStorage::UndefLocalName("temp:level finish time");
        ASSERT_EQ(field->GetState(), ISpyFieldControl::PLAYING) << c.mode;
        const int finds = PlayToTheEnd();
        EXPECT_EQ(field->GetState(), ISpyFieldControl::STATISTICS) << c.mode;
        EXPECT_GT(finds, 0) << c.mode;
        if (std::string(c.mode) == "diver") {
            EXPECT_EQ(finds, ISpyTargets::DIVES) << "one find a dive";
        }
        EXPECT_EQ(field->GetStat().GetHits(), finds) << c.mode;
        EXPECT_EQ(field->GetStat().GetMisses(), 0) << c.mode;
        EXPECT_EQ(field->GetFoundGroupCount(), finds) << c.mode;
        EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "win") << c.mode;
        // Each find is worth ten per group found so far (gold: a third more).
        int money = 10 * finds * (finds + 1) / 2;
        if (std::string(c.mode) == "goldrush")
            money = int(std::lround(money + finds * 10.0 / 3));
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), money) << c.mode;
        EXPECT_EQ(PermanentStorage::IsLocalNameDefined("temp:level finish time"), c.finishTime) << c.mode;
        if (c.finishTime) {
            EXPECT_GT(PermanentStorage::GetLocalFloat("temp:level finish time"), 0) << c.mode;
            EXPECT_LT(PermanentStorage::GetLocalFloat("temp:level finish time"), TIME_LIMIT) << c.mode;
        }
        Lines lines = Heard();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "StatisticsControl:Init"), lines.end()) << c.mode;
    }
}

TEST_F(FieldPlayTest, ALevelLeftAloneTimesOut)
{
    Start("goldrush");
    Steps(int(TIME_LIMIT / STEP) + 10);
    EXPECT_TRUE(StepWhile(ISpyFieldControl::COMPLETE));
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATISTICS);
    EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "time");
    EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("temp:level finish time"), float(TIME_LIMIT));
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 0);
}

TEST_F(FieldPlayTest, AMissCountsAndAFoundItemLeavesThePicture)
{
    Start("collector");
    Press(FPoint(1, 1));
    EXPECT_EQ(field->GetStat().GetMisses(), 1);
    EXPECT_EQ(field->GetStat().GetHits(), 0);

    ObjectWeakPointer<ISpyItem> wanted = FirstWanted();
    ASSERT_TRUE(wanted != NULL);
    // A point of the item that shows it.
    FPoint centre = wanted->GetCenter();
    ASSERT_TRUE(ProgramFieldLevel::IsOpaqueUnder(*wanted.operator->(), centre));
    Point at = centre.GetRounded();
    Frame first = DrawField();
    const std::uint32_t before = first.Scene(at.x, at.y);
    EXPECT_NE(before, 0u) << "the item shows at the start";
    FindOne();
    EXPECT_TRUE(wanted->IsFound());
    Steps(int(5 / STEP));
    const std::uint32_t after = DrawField().Scene(at.x, at.y);
    EXPECT_NE(before, after) << std::hex << "the item no longer shows at " << at.x << ":" << at.y;
}

TEST_F(FieldPlayTest, TooManyMissesBringPenaltyFishThatTakeClicks)
{
    Start("collector");
    sounds->Heard();
    EXPECT_EQ(CountFishPixels(DrawField()), 0);
    // Three misses are tolerated in the window; the fourth punishes.
    for (int i = 0; i < 4; ++i)
        Press(FPoint(1, 1 + i));
    EXPECT_EQ(field->GetStat().GetMisses(), 4);
    Lines lines = Heard();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ISpyPersDialog:show ispy_badfishes"), lines.end());
    lines = sounds->Heard();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "bad_fish_appear"), lines.end());
    Run([] { MessageServer::SendMessage("GameField", "persdialog is hidden"); });
    AnswerDialogs();
    Steps(30);
    Frame frame = DrawField();
    EXPECT_GT(CountFishPixels(frame), 0) << "the fish swim over the field";

    // A press on a fish is neither a hit nor a miss.
    for (int row = 0; row < frame.height; ++row)
        for (int column = 0; column < frame.width; ++column)
            if (frame.Rgb(column, row) == FISH_HEAD) {
                Press(FPoint(float(column), float(599 - row)));
                EXPECT_EQ(field->GetStat().GetMisses(), 4);
                EXPECT_EQ(field->GetStat().GetHits(), 0);
                return;
            }
}

// A double click on the hint button is one request: its second press, a
// moment after the first, spends no second hint; a press once the
// double-click time is over sends the next seahorse.
TEST_F(FieldPlayTest, TheHintButtonsDoubleClickSendsOneSeahorse)
{
    AddSeahorses();
    if (PermanentStorage::IsLocalNameDefined("nHints"))
        PermanentStorage::UndefLocalName("nHints");
    Start("collector");
    auto press = [] { MessageServer::SendMessage("GameField", "Game field hint pressed"); };
    Run(press);
    Steps(1);
    Run(press);
    EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), 4);
    EXPECT_EQ(field->GetStat().GetHintedItems().size(), 1u);
    Steps(5);
    Run(press);
    EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), 3);
    EXPECT_EQ(field->GetStat().GetHintedItems().size(), 2u);
}

TEST_F(FieldPlayTest, AHintSendsASeahorseFromTheVesselToAWantedItemAndTheLevelIsStillWon)
{
    AddSeahorses();
    if (PermanentStorage::IsLocalNameDefined("nHints"))
        PermanentStorage::UndefLocalName("nHints");
    Start("collector");
    ASSERT_EQ(seahorses->GetActiveHints(), 5) << "a seahorse for each of the player's hints";

    Run([] { MessageServer::SendMessage("GameField", "Game field hint pressed"); });
    EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), 4);
    Lines heard = Heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "HintVesselCoverControl:open"), heard.end());
    ASSERT_EQ(field->GetStat().GetHintedItems().size(), 1u);
    const std::string id = field->GetStat().GetHintedItems().front();
    ObjectWeakPointer<ISpyItem> item = parts.last->GetItems().GetItemById(id);
    ASSERT_TRUE(item != NULL);
    EXPECT_TRUE(item->IsWanted() && !item->IsFound() && !item->IsHint()) << id;
    EXPECT_TRUE(item->IsHintLocked()) << "no second seahorse for the same item";

    ObjectSmartPointer<HintFish> carrier;
    for (const ObjectSmartPointer<HintFish>& fish : seahorses->GetFishes())
        if (!fish->IsIdle())
            carrier = fish;
    ASSERT_TRUE(carrier != NULL);
    const FPoint start = carrier->GetPosition();
    EXPECT_TRUE(start._x >= VESSEL_LEFT && start._x <= VESSEL_LEFT + VESSEL_WIDTH && start._y >= VESSEL_TOP &&
                start._y <= VESSEL_TOP + VESSEL_HEIGHT)
        << "it sets out from the vessel, not from " << start._x << ":" << start._y;

    // It swims to the item and marks it with its bubbles.
    const FPoint centre = item->GetCenter();
    const FPoint goal(std::clamp(std::round(centre._x), 5.0f, 795.0f), std::max(std::round(centre._y), 130.0f));
    Frame before = DrawField();
    for (int i = 0; i < MOST_STEPS && item->Effects().Count() == 0 && !HasFailure(); ++i)
        Steps(1);
    ASSERT_GT(item->Effects().Count(), 0u) << "the item shows the hint";
    EXPECT_LT((carrier->GetPosition() - goal).Length(), 5.0f)
        << "the seahorse is at the item: " << carrier->GetPosition()._x << ":" << carrier->GetPosition()._y;
    EXPECT_GT((carrier->GetPosition() - start).Length(), 100.0f);
    // The bubbles rise for a moment while the seahorse waits there.
    Steps(5);
    Frame after = DrawField();
    int changed = 0;
    const Point at = centre.GetRounded();
    for (int y = std::max(0, at.y - 40); y < std::min(after.height, at.y + 40); ++y)
        for (int x = std::max(0, at.x - 40); x < std::min(after.width, at.x + 40); ++x)
            if (after.Scene(x, y) != before.Scene(x, y))
                ++changed;
    EXPECT_GT(changed, 0) << "the bubbles show around the item";

    // The seahorse swims off and the item can be hinted at again.
    for (int i = 0; i < MOST_STEPS && item->IsHintLocked() && !HasFailure(); ++i)
        Steps(1);
    EXPECT_FALSE(item->IsHintLocked());
    EXPECT_EQ(seahorses->GetFishes().size(), 4u) << "gone off the screen";
    EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), 4);

    const int finds = PlayToTheEnd();
    EXPECT_GT(finds, 0);
    EXPECT_EQ(field->GetState(), ISpyFieldControl::STATISTICS);
    EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "win");
    EXPECT_TRUE(item->IsFound()) << "the hinted item was found too";

    // A thing of two found on the hint's road: the person presses the star a
    // seahorse is showing while it is still there, and the line "two stars"
    // becomes "a star"; the other star, pressed after its own seahorse has
    // gone, crosses the line out.
    Start("submersion");
    const auto& targets = parts.last->GetTargets().GetTargets();
    std::size_t stars = 0;
    while (stars < targets.size() && targets[stars]->group != "stars")
        ++stars;
    ASSERT_LT(stars, targets.size()) << "the first stage's hint group is wanted";
    EXPECT_EQ(targets[stars]->name, "two stars");
    const std::string rename = "ISpyTargetsControl:Change target#" + std::to_string(stars) + " name to ";

    ObjectWeakPointer<ISpyItem> first = HintAtGroup("stars");
    ASSERT_TRUE(first != NULL);
    for (int i = 0; i < MOST_STEPS && first->Effects().Count() == 0 && !HasFailure(); ++i)
        Steps(1);
    ASSERT_GT(first->Effects().Count(), 0u) << "the seahorse shows " << first->GetId();
    EXPECT_TRUE(first->IsHintLocked()) << "the seahorse is still at " << first->GetId();
    Heard();
    Press(first->GetCenter());
    EXPECT_TRUE(first->IsFound()) << first->GetId();
    EXPECT_EQ(HeardRenames(), Lines{rename + "a star"});
    EXPECT_EQ(targets[stars]->restItems, 1);
    EXPECT_EQ(targets[stars]->name, "a star");
    // The seahorse's leaving renames nothing back.
    for (int i = 0; i < MOST_STEPS && first->IsHintLocked() && !HasFailure(); ++i)
        Steps(1);
    EXPECT_FALSE(first->IsHintLocked());
    EXPECT_EQ(HeardRenames(), Lines{});
    EXPECT_EQ(targets[stars]->name, "a star");

    ObjectWeakPointer<ISpyItem> second = HintAtGroup("stars");
    ASSERT_TRUE(second != NULL);
    EXPECT_NE(second->GetId(), first->GetId()) << "a found thing is hinted at no more";
    for (int i = 0; i < MOST_STEPS && second->IsHintLocked() && !HasFailure(); ++i)
        Steps(1);
    EXPECT_FALSE(second->IsHintLocked()) << "the seahorse has gone";
    Heard();
    Press(second->GetCenter());
    EXPECT_TRUE(second->IsFound()) << second->GetId();
    EXPECT_EQ(HeardRenames(), Lines{rename}) << "no name left: the line is crossed out";
    EXPECT_EQ(targets[stars]->restItems, 0);
}

TEST_F(FieldPlayTest, PlusFindsTheFirstWantedItemOfThePlayedLevel)
{
    Start("collector");
    ObjectWeakPointer<ISpyItem> wanted = FirstWanted();
    ASSERT_TRUE(wanted != NULL);
    Run([] { MessageServer::SendMessage("GameField", "plus pressed"); });
    EXPECT_TRUE(wanted->IsFound());
    EXPECT_EQ(field->GetStat().GetHits(), 1);
    EXPECT_EQ(field->GetFoundGroupCount(), 1);
    EXPECT_EQ(field->GetStat().GetMisses(), 0);
}

} // namespace CZ_TEST_FILE
