#include "ProgramFixture.h"
#include "ScreenPixels.h"
#include "game/app/Application.h"
#include "game/app/MessageServer.h"
#include "game/app/ResourceManager.h"
#include "game/core/ControllerManager.h"
#include "game/core/IController.h"
#include "game/hiddenobject/ISpyFieldControl.h"
#include "game/hiddenobject/ISpyItem.h"
#include "game/hiddenobject/ISpyItems.h"
#include "game/hiddenobject/LevelModes.h"
#include "game/hiddenobject/ProgramFieldLevel.h"
#include "game/hiddenobject/ProgramFieldParts.h"
#include "game/media/PngWriter.h"
#include "game/progression/ChooseControl.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/scene/ZOrderControl.h"
#include "platform/win32/InputInjection.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string GAME_PICTURES = CZ_BUILT_GAME_DATA_DIR;
// How long the driver waits for a screen before it gives up, in program seconds.
constexpr float PATIENCE = 60.0f;
constexpr int SETTLE_FRAMES = 4;
// Where the screens' pictures are kept to be looked at: beside the test's output.
const char* const SHOTS = "GamePlayThroughTest";

// One step of the play: once its screen is ready (and has settled for a
// while), the driver looks at it (written to a file of the step's name) and
// then acts through the window's input.
struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
    float settle = 0.6f;
    // A step within one screen: its look need not differ from the one before.
    bool sameScreen = false;
};

// The program's level parts; the driver keeps a look at the level they built
// to know which items are wanted.
class WatchedParts : public ProgramFieldParts {
public:
    std::unique_ptr<IFieldLevel> BuildLevel(ObjectWeakPointer<XmlElement> level,
                                            ObjectWeakPointer<XmlElement> itemCommon) override
    {
        std::unique_ptr<IFieldLevel> built = ProgramFieldParts::BuildLevel(level, itemCommon);
        last = static_cast<ProgramFieldLevel*>(built.get());
        return built;
    }
    ProgramFieldLevel* last = nullptr;
};

WatchedParts& Parts()
{
    static WatchedParts parts;
    return parts;
}

// The next wanted item's centre on the field, or false.
bool NextWanted(Point& centre)
{
    if (Parts().last == nullptr)
        return false;
    for (const auto& item : Parts().last->GetItems().GetItems())
        if (item->IsWanted() && !item->IsHint() && !item->IsFound()) {
            centre = item->GetCenter().GetRounded();
            return true;
        }
    return false;
}

int FieldState()
{
    if (!MessageServer::IsReceiver("GameField"))
        return -1;
    ObjectWeakPointer<ISpyFieldControl> field = MessageServer::GetReceiver("GameField").DynamicCast<ISpyFieldControl>();
    return field == NULL ? -1 : field->GetState();
}

// Inside the program: runs the steps in turn, each when its screen is ready.
// Facts the test checks afterwards are written by the steps themselves.
class PlayDriver : public IController {
public:
    PlayDriver(std::string folder, std::vector<Step> steps)
        : IController("play driver"), _folder(std::move(folder)), _steps(std::move(steps))
    {
    }

    void Update(float dt) override
    {
        if (Core::appInstance->IsShowingSplash() || _next >= _steps.size())
            return;
        if (!_partsInstalled) {
            SetFieldParts(&Parts());
            _partsInstalled = true;
        }
        const Step& step = _steps[_next];
        _waited += dt;
        if (_waited > PATIENCE) {
            std::ofstream(_folder + "/stuck.txt") << step.name;
            _next = _steps.size();
            win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE);
            return;
        }
        if (!step.ready || step.ready()) {
            _readyFor += dt;
            ++_readyFrames;
        }
        // A slow frame may outlast the settling time: the look waits for
        // frames drawn after the screen became ready.
        if (_readyFor < step.settle || _readyFrames < SETTLE_FRAMES)
            return;
        std::ofstream out(_folder + "/" + step.name + ".txt");
        WriteScenePixels(out, ReadScenePixels());
        out.close();
        std::ofstream(_folder + "/order.txt", std::ios::app) << step.name << "\n";
        ++_next;
        _waited = 0;
        _readyFor = 0;
        _readyFrames = 0;
        if (step.act)
            step.act();
    }
    bool IsFinished() override { return false; }

private:
    std::string _folder;
    std::vector<Step> _steps;
    std::size_t _next = 0;
    float _waited = 0;
    float _readyFor = 0;
    int _readyFrames = 0;
    bool _partsInstalled = false;
};

// The window shows the scene at its size, y downwards; the scene counts y upwards.
void MoveTo(int sceneX, int sceneY) { win32::testhooks::PushMouseMove(sceneX, SCENE_HEIGHT - 1 - sceneY); }

void ClickAt(int sceneX, int sceneY)
{
    int y = SCENE_HEIGHT - 1 - sceneY;
    win32::testhooks::PushMouseMove(sceneX, y);
    win32::testhooks::PushMouseButton(true, true, 1, sceneX, y);
    win32::testhooks::PushMouseButton(true, false, 1, sceneX, y);
}

void Close() { win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE); }

bool Receiver(const char* name) { return MessageServer::IsReceiver(name); }

// The tank choice screen is up and none of its books is on the move (a book
// on its way takes no press).
bool ChoiceIdle()
{
    if (!MessageServer::IsReceiver("ChooseScreen"))
        return false;
    ObjectWeakPointer<ChooseControl> screen = MessageServer::GetReceiver("ChooseScreen").DynamicCast<ChooseControl>();
    if (screen == NULL)
        return false;
    for (const auto& book : screen->GetBooks())
        if (book->IsBusy())
            return false;
    return true;
}

// The things living in the tank on screen: fish and decorations.
std::size_t TankClients()
{
    auto* tank = dynamic_cast<ZOrderControl*>(MessageServer::GetReceiver("Aquarium bottom").GetUnchecked());
    return tank == nullptr ? 0 : tank->GetClients().size();
}

// A fact of the running program for the test: one "name value" line.
void Note(const std::string& folder, const std::string& name, const std::string& value)
{
    std::ofstream(folder + "/facts.txt", std::ios::app) << name << " " << value << "\n";
}

// Scene points (y up) of the screens' buttons.
const Point PLAY(400, 303);
const Point PLAYERS(400, 183);
const Point EXIT(400, 123);
const Point DIALOG_NEW(200 + 20 + 55, 135 + 30 + 18);
const Point NAME_OK(200 + 60 + 55, 135 + 30 + 18);
const Point BOOK_1(140 + 50, 190 + 65);
const Point BOOK_2(350 + 50, 190 + 65);
// The tutorial's panel stands at (250, 200), Skip in the top right corner.
const Point TUTORIAL_NEXT(250 + 200 + 40, 200 + 10 + 15);
const Point TUTORIAL_YES(250 + 60 + 40, 200 + 10 + 15);
const Point TUTORIAL_SKIP(700 + 45, 560 + 15);
// The shop panel stands at (0, 490): its tabs from the bottom up, the strip's
// first slot, the dive button; a point of the tank to drop a decoration on.
const Point FISH_TAB(92 + 59, 490 + 70 + 17);
const Point BEAUTY_TAB(92 + 59, 490 + 35 + 17);
const Point FIRST_SLOT(254 + 4 + 39, 490 + 22 + 35);
const Point DIVE(719 + 35, 490 + 14 + 35);
const Point DROP(420, 220);
// The level's welcome panel's button and the statistics' OK.
const Point WELCOME_OK(400, 174);
const Point STATISTICS_OK(540, 148);
// Frames between two clicks on a level's items: a find flies off first.
constexpr int FRAMES_BETWEEN_CLICKS = 15;

class GamePlayThroughTest : public ProgramTest {
protected:
    void SetUp() override
    {
        // The screensaver's tree brings the tanks, fish, fonts, pointers and
        // sounds; the game's tree goes over it.
        ProgramTest::SetUp();
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(GAME_TREE, folder.File("base"), merge);
        fs::copy(GAME_PICTURES, folder.File("base"), merge);
        looks = folder.File("looks");
        fs::create_directories(looks);
    }

    Outcome Play(const std::vector<Step>& steps)
    {
        std::string where = looks;
        return RunInChild([where, steps] {
            StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(new PlayDriver(where, steps));
        });
    }

    std::vector<std::uint32_t> Look(const std::string& name)
    {
        std::ifstream in(looks + "/" + name + ".txt");
        if (!in)
            return {};
        return ReadScenePixels(in);
    }

    // The look kept as a picture beside the test's output, top row first.
    static void Keep(const std::vector<std::uint32_t>& scene, const std::string& name)
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string shots = std::string(SHOTS) + "/" + test;
        std::filesystem::create_directories(shots);
        pictures::PngSpec spec{SCENE_WIDTH, SCENE_HEIGHT, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
        for (int y = SCENE_HEIGHT - 1; y >= 0; --y)
            for (int x = 0; x < SCENE_WIDTH; ++x) {
                std::uint32_t p = ScenePixel(scene, x, y);
                spec.samples.insert(spec.samples.end(), {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
            }
        pictures::WritePng(shots + "/" + name + ".png", spec);
    }

    std::map<std::string, std::string> Facts()
    {
        std::map<std::string, std::string> facts;
        std::ifstream in(looks + "/facts.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::size_t space = line.find(' ');
            facts[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        return facts;
    }

    static int Lit(const std::vector<std::uint32_t>& scene)
    {
        int count = 0;
        for (std::uint32_t p : scene)
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 60)
                ++count;
        return count;
    }

    static int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        int count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (!Near(a[i], b[i], 24))
                ++count;
        return count;
    }

    // Each step's look is kept as a picture, drawn, and unlike the screen before.
    void CheckLooks(const std::vector<Step>& steps)
    {
        std::vector<std::uint32_t> previous;
        for (const Step& step : steps) {
            std::vector<std::uint32_t> scene = Look(step.name);
            ASSERT_FALSE(scene.empty()) << step.name;
            Keep(scene, step.name);
            EXPECT_GT(Lit(scene), SCENE_WIDTH * SCENE_HEIGHT / 4) << step.name << " is dark";
            if (!previous.empty() && !step.sameScreen) {
                EXPECT_GT(Changed(previous, scene), 200) << step.name << " looks as the screen before";
            }
            previous = scene;
        }
    }

    std::string looks;
};

} // namespace

// A player's way from the main menu to the shop, through the window's input
// only: a new player is made in the players dialog by typing a name, and
// each screen on the way is drawn and differs from the one before.
TEST_F(GamePlayThroughTest, ANewPlayerGoesFromTheMenuToTheShop)
{
    const std::string facts = looks;
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS.x, PLAYERS.y); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW.x, DIALOG_NEW.y); }, 1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("Ann"); }},
        {"typed", nullptr, [] { ClickAt(NAME_OK.x, NAME_OK.y); }},
        {"new player", [] { return !Receiver("Players dispatcher"); },
         [facts] {
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Note(facts, "money", std::to_string(PermanentStorage::GetLocalIntOrDef("Money", -1)));
             ClickAt(PLAY.x, PLAY.y);
         }},
        {"choose", ChoiceIdle, [] { ClickAt(BOOK_1.x, BOOK_1.y); }, 1.0f},
        {"shop", [] { return Receiver("New Shop"); }, [] { ClickAt(TUTORIAL_NEXT.x, TUTORIAL_NEXT.y); }, 2.0f},
        {"tutorial", nullptr, [] { ClickAt(TUTORIAL_SKIP.x, TUTORIAL_SKIP.y); }, 1.5f},
        {"question", nullptr, [] { ClickAt(TUTORIAL_YES.x, TUTORIAL_YES.y); }, 1.5f},
        {"tutorial left", [] { return !PermanentStorage::GetLocalBoolOrDef("inTutorial", true); },
         [facts] {
             Note(facts, "shop-money", std::to_string(PermanentStorage::GetLocalIntOrDef("Money", -1)));
             ClickAt(FISH_TAB.x, FISH_TAB.y);
         },
         1.0f},
        {"fish tab", nullptr, [] { ClickAt(FIRST_SLOT.x, FIRST_SLOT.y); }, 1.0f},
        {"fish bought", nullptr,
         [facts] {
             Note(facts, "fish-money", std::to_string(PermanentStorage::GetLocalIntOrDef("Money", -1)));
             Note(facts, "fish", std::to_string(PermanentStorage::GetLocalIntOrDef("Fish2Amount", -1)));
             // A fish's wish bubble shows the picture the shop's hint names.
             std::string wish = MessageServer::SendMessageReply("New Shop", "get hint icon");
             Note(facts, "wish", wish);
             Note(facts, "wish-picture", GetResourceManager().FindTexture(wish) != NULL ? "yes" : "no");
             ClickAt(BEAUTY_TAB.x, BEAUTY_TAB.y);
         },
         2.0f},
        // A decoration is bought by dragging it from the strip into the tank.
        {"beauty tab", nullptr,
         [] {
             win32::testhooks::PushMouseMove(FIRST_SLOT.x, SCENE_HEIGHT - 1 - FIRST_SLOT.y);
             win32::testhooks::PushMouseButton(true, true, 1, FIRST_SLOT.x, SCENE_HEIGHT - 1 - FIRST_SLOT.y);
         },
         1.0f, true},
        {"dragging", nullptr,
         [] {
             for (int step = 1; step <= 10; ++step)
                 MoveTo(FIRST_SLOT.x + (DROP.x - FIRST_SLOT.x) * step / 10,
                        FIRST_SLOT.y + (DROP.y - FIRST_SLOT.y) * step / 10);
         },
         0.3f, true},
        {"dropping", nullptr,
         [] { win32::testhooks::PushMouseButton(true, false, 1, DROP.x, SCENE_HEIGHT - 1 - DROP.y); }, 0.5f, true},
        {"decoration bought", nullptr,
         [facts] {
             Note(facts, "decoration-money", std::to_string(PermanentStorage::GetLocalIntOrDef("Money", -1)));
             Note(facts, "decoration", std::to_string(PermanentStorage::GetLocalIntOrDef("Shell1Amount", -1)));
             Note(facts, "tank", std::to_string(TankClients()));
             // The level's mode is the classic search, not one drawn at random.
             PermanentStorage::SetLocalString("CurrentMode", LevelModes::SUBMERSION);
             ClickAt(DIVE.x, DIVE.y);
         },
         2.0f},
        // The level's road: the loading screen over the shop, the level with
        // its welcome, every wanted item clicked, the statistics, the shop again.
        {"loading", [] { return Receiver("LevelLoading"); }, nullptr, 0.3f},
        {"welcome",
         [] {
             return Receiver("GameField") && !Receiver("LevelLoading") &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "showing";
         },
         [facts] {
             Note(facts, "level-mode", PermanentStorage::GetLocalStringOrDef("CurrentMode", ""));
             ClickAt(WELCOME_OK.x, WELCOME_OK.y);
         }},
        {"level",
         [] {
             return FieldState() == ISpyFieldControl::PLAYING &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "invisible";
         },
         nullptr, 2.5f},
        // Ready once the statistics' OK is there; until then it finds the
        // wanted items one by one.
        {"statistics",
         [frames = std::make_shared<int>(0)] {
             int state = FieldState();
             if (state >= ISpyFieldControl::COMPLETE || state < 0)
                 return Receiver("StatOkButton");
             Point centre;
             if ((*frames)++ % FRAMES_BETWEEN_CLICKS == 0 && state == ISpyFieldControl::PLAYING && NextWanted(centre))
                 ClickAt(centre.x, centre.y);
             return false;
         },
         [facts] {
             Note(facts, "level-total",
                  std::to_string(PermanentStorage::GetLocalIntOrDef("temp:Level money total", -1)));
             ClickAt(STATISTICS_OK.x, STATISTICS_OK.y);
         },
         1.0f},
        {"back in the shop", [] { return Receiver("New Shop") && !Receiver("GameField"); },
         [facts] {
             Note(facts, "back-money", std::to_string(PermanentStorage::GetLocalIntOrDef("Money", -1)));
             Note(facts, "back-tank", std::to_string(TankClients()));
             Close();
         },
         2.0f},
    };
    Outcome outcome = Play(steps);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "") << "a screen never came";

    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["player"], "Ann");
    EXPECT_EQ(noted["money"], "1000");
    EXPECT_EQ(noted["shop-money"], "1000");
    EXPECT_EQ(noted["fish-money"], "700") << "a fish of 300 bought";
    EXPECT_EQ(noted["fish"], "1");
    EXPECT_NE(noted["wish"], "");
    EXPECT_EQ(noted["wish-picture"], "yes") << noted["wish"];
    EXPECT_EQ(noted["decoration-money"], "550") << "a shell of 150 bought";
    EXPECT_EQ(noted["decoration"], "1");
    EXPECT_EQ(noted["tank"], "2") << "the fish and the shell";
    // The level's money went to the player, and the shop came back over the tank.
    int total = std::atoi(noted["level-total"].c_str());
    EXPECT_GT(total, 0);
    EXPECT_EQ(noted["back-money"], std::to_string(550 + total));
    EXPECT_EQ(noted["back-tank"], "2");

    // After a restart the store holds the new player with the money left and
    // the tank's layout: the shop shows the fish and the shell again.
    std::vector<Step> again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "restart-player", PermanentStorage::GetActivePlayerName());
             Note(facts, "restart-money", std::to_string(PermanentStorage::GetLocalIntOrDef("Money", -1)));
             Note(facts, "restart-layout", PermanentStorage::IsLocalNameDefined("1 Aquarium bottom") ? "yes" : "no");
             ClickAt(PLAY.x, PLAY.y);
         },
         4.6f},
        {"restarted choice", ChoiceIdle, [] { ClickAt(BOOK_1.x, BOOK_1.y); }, 1.0f},
        {"restarted shop", [] { return Receiver("New Shop"); },
         [facts] {
             Note(facts, "restart-tank", std::to_string(TankClients()));
             Note(facts, "restart-tutorial", PermanentStorage::GetLocalBoolOrDef("inTutorial", true) ? "on" : "off");
             Close();
         },
         2.0f},
    };
    outcome = Play(again);
    EXPECT_EQ(outcome.exitCode, 0);
    log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "") << "a screen never came";
    CheckLooks(again);
    noted = Facts();
    EXPECT_EQ(noted["restart-player"], "Ann");
    EXPECT_EQ(noted["restart-money"], std::to_string(550 + total));
    EXPECT_EQ(noted["restart-layout"], "yes");
    EXPECT_EQ(noted["restart-tank"], "2");
    EXPECT_EQ(noted["restart-tutorial"], "off");
}

// A player whose first tank is one fish short of its silver cup: the fish
// bought through the shop fills the last bar, the cup is awarded and shown on
// the tank choice screen, and the second tank's book unlocks and opens.
TEST_F(GamePlayThroughTest, ASilverCupUnlocksTheSecondTank)
{
    std::string store = TempDir::Read(folder.File("base/StorageDefault.xml"));
    const std::string active = "<ActivePlayer name=\"Player\"/>";
    ASSERT_NE(store.find(active), std::string::npos);
    auto variable = [](const char* type, const char* name, const std::string& value) {
        return std::string("<Variable name=\"") + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
    };
    std::string player = "<Player name=\"Cora\">" + variable("bool", "isFullScreen", "false") +
                         variable("int", "Money", "5000") + variable("string", "Current Tank", "1") +
                         variable("bool", "inTutorial", "false") + variable("int", "1 FishCost", "2000") +
                         variable("float", "1 FishIndicator", "0.9") + variable("int", "1 BeautyCost", "1800") +
                         variable("float", "1 BeautyIndicator", "1") + variable("int", "1 ComfortCost", "1500") +
                         variable("float", "1 ComfortIndicator", "1") + "</Player><ActivePlayer name=\"Cora\"/>";
    store.replace(store.find(active), active.size(), player);
    TempDir::Write(folder.File("base/StorageDefault.xml"), store);

    const std::string facts = looks;
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY.x, PLAY.y); }, 4.6f},
        {"choose", ChoiceIdle, [] { ClickAt(BOOK_1.x, BOOK_1.y); }, 1.0f},
        {"shop", [] { return Receiver("New Shop"); }, [] { ClickAt(FISH_TAB.x, FISH_TAB.y); }, 2.0f},
        {"fish tab", nullptr, [] { ClickAt(FIRST_SLOT.x, FIRST_SLOT.y); }, 1.0f},
        {"cup awarded", [] { return PermanentStorage::GetLocalStringOrDef("1 Cup", "None") == "Silver"; },
         [facts] { Note(facts, "fish", std::to_string(PermanentStorage::GetLocalIntOrDef("Fish2Amount", -1))); }, 1.0f,
         true},
        {"cup shown", [] { return ChoiceIdle() && PermanentStorage::GetLocalBoolOrDef("2 tank unlocked", false); },
         [facts] {
             Note(facts, "unlocked", "yes");
             ClickAt(BOOK_2.x, BOOK_2.y);
         },
         5.0f},
        {"second tank",
         [] { return Receiver("New Shop") && PermanentStorage::GetLocalStringOrDef("Current Tank", "") == "2"; },
         [facts] {
             Note(facts, "tank", PermanentStorage::GetLocalStringOrDef("Current Tank", ""));
             Close();
         },
         2.0f},
    };
    Outcome outcome = Play(steps);
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "") << "a screen never came";
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["fish"], "1");
    EXPECT_EQ(noted["unlocked"], "yes");
    EXPECT_EQ(noted["tank"], "2");
}
