#pragma once
// The road of a hidden-object level played through the program with window
// input only: a driver inside the program walks steps (look, wait, act) and
// writes what it saw into a folder that the test outside reads.
#include "ProgramFixture.h"
#include "ScreenPixels.h"
#include "game/app/frame/Application.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/gui/buttons/PressableControl.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/app/frame/Timer.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"
#include "game/hiddenobject/items/ISpyItem.h"
#include "game/hiddenobject/items/ISpyItems.h"
#include "game/hiddenobject/items/HintHold.h"
#include "game/hiddenobject/field/ProgramFieldLevel.h"
#include "game/hiddenobject/field/ProgramFieldParts.h"
#include "game/hiddenobject/targets/ISpyTargetsControl.h"
#include "game/movies/dialogs/PersDialogControl.h"
#include "game/progression/loading/LevelLoadingControl.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/win32/input/InputInjection.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

// Named, so that a file compiled after this one in a shared unit sees none of
// it unless it asks: its Step and Close would meet those of ScreenDriver.h.
namespace levelroad {
namespace {

const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string GAME_PICTURES = CZ_BUILT_GAME_DATA_DIR;
// Where the screenshots of the road are left for a person to look at.
const std::string SHOTS = std::filesystem::current_path().string() + "/level_road_shots";
// Frames of a fixed length: the run takes the same random stream and the
// same game times every time. Fifteen a second: the level's flights and fades
// still pass in several frames each, and the road costs half the frames it
// did at thirty. The road's length is counted in frames, not in a person's
// moments, so they are also drawn at that rate: the world keeps a person's time.
const int ROAD_FRAMES_PER_SECOND = 15;
const float FRAME_SECONDS = 1.0f / ROAD_FRAMES_PER_SECOND;
// Game time the driver waits between two steps, so that each screen has
// settled (a fade, a flight) before it is looked at or clicked.
const float SETTLE_SECONDS = 0.6f;
// Game time after which a stuck road is given up.
const float MOST_SECONDS = 400;
// A click every third of a second of game time.
const int FRAMES_BETWEEN_CLICKS = 5;
// The level's clock starts this long after the welcome panel has closed.
const float CLOCK_START_SECONDS = 2.5f;
const float BUTTON_FADE_SECONDS = 0.5f;
// Game time the hint's road may take from the press to the panel's new line:
// the seahorse's swim and the line's change take a few seconds.
const float HINT_MOST_SECONDS = 30;

// The screen the road starts from and comes back to: the menu's background
// with one button that dives. Its button's centre, in scene points (y up).
const Point DIVE_BUTTON = {400, 174};
// The welcome panel's button and the statistics' OK.
const Point WELCOME_OK = {400, 174};
const Point STATISTICS_OK = {540, 148};
// The guide's button that goes on: the speech panel stands at (250, 230),
// its buttons 25 further right, the button at (228, 10) of them, 64 x 28.
const Point PERSONA_NEXT = {535, 254};

const char* const START_SCRIPT = R"(
if not PermanentStorage.DoesPlayerExist("Diver") then
    PermanentStorage.CreatePlayer("Diver")
end
PermanentStorage.SetActivePlayer("Diver")
LoadText("Language.xml")
LoadResource("resources\\MenuResources.xml")
require("scripts/Level")
LoadControlTree("road_game.xml")
SendMessage("Game screens", "template RoadStartScreen")
SendMessage("Game screens", "create top instance")
returns = 0
function ReturnFromLevel()
    returns = returns + 1
    SendMessage("Game screens", "template RoadStartScreen")
    SendMessage("Game screens", "create instance replacing 0")
    WriteToLog("road: back from a level")
end
function Returns() return returns end
function RoadStageIs(stage) if LevelRoad.stage == stage then return 1 end return 0 end
WriteToLogColor("road: start screen shown", "Green")
)";

const char* const GAME_TREE_XML = R"(<ControlContainer>
<FixedChildrenListControl>
  <children>
    <MutableChildrenListControl><messageReceiver name="Game screens"/></MutableChildrenListControl>
    <XmlFileControl><file name="screens\LevelRoad.xml"/></XmlFileControl>
    <DefinitionContainerControl>
      <children>
        <Template templateName="RoadStartScreen">
          <FixedChildrenListControl>
            <children>
              <MessageButtonControl>
                <position x="340" y="150"/>
                <textures normalId="level_ok" activeId="level_ok_active" pressedId="level_ok_pressed"/>
                <message value="dive" receiver="lua:DiveIntoLevel"/>
              </MessageButtonControl>
              <StaticTextureControl><position x="0" y="0"/><texture textureId="menu_background"/></StaticTextureControl>
            </children>
          </FixedChildrenListControl>
        </Template>
      </children>
    </DefinitionContainerControl>
  </children>
</FixedChildrenListControl>
</ControlContainer>
)";

// The program's penalty layer, telling what the field asks of it.
class WatchedPenaltyLayer : public FieldPenaltyLayer {
public:
    WatchedPenaltyLayer(std::unique_ptr<FieldPenaltyLayer> layer, std::function<void(const std::string&)> note)
        : _layer(std::move(layer)), _note(std::move(note))
    {
    }

    bool HitTest(FPoint p) override { return _layer->HitTest(p); }
    void AddBubble(FPoint p) override { _layer->AddBubble(p); }
    void SpawnFish(bool ignoresLifeTime) override
    {
        _note(std::string("penalty fish ") + (ignoresLifeTime ? "held" : "free"));
        _layer->SpawnFish(ignoresLifeTime);
    }
    void ReleaseFish() override
    {
        _note("penalty fish released");
        _layer->ReleaseFish();
    }
    void Update(float dt) override { _layer->Update(dt); }
    void Draw() override { _layer->Draw(); }

private:
    std::unique_ptr<FieldPenaltyLayer> _layer;
    std::function<void(const std::string&)> _note;
};

// The program's level parts; the driver keeps a look at the level they built
// to know which items are wanted, and hears what the penalty layer is asked.
class WatchedParts : public ProgramFieldParts {
public:
    std::unique_ptr<FieldLevel> BuildLevel(ObjectWeakPointer<XmlElement> level,
                                           ObjectWeakPointer<XmlElement> itemCommon) override
    {
        std::unique_ptr<FieldLevel> built = ProgramFieldParts::BuildLevel(level, itemCommon);
        last = static_cast<ProgramFieldLevel*>(built.get());
        return built;
    }
    std::unique_ptr<FieldPenaltyLayer> MakePenaltyLayer() override
    {
        return std::make_unique<WatchedPenaltyLayer>(ProgramFieldParts::MakePenaltyLayer(), note);
    }
    ProgramFieldLevel* last = nullptr;
    std::function<void(const std::string&)> note = [](const std::string&) {};
};

inline void Click(Point scene)
{
    int y = SCENE_HEIGHT - 1 - scene.y;
    win32::testhooks::PushMouseMove(scene.x, y);
    win32::testhooks::PushMouseButton(true, true, 1, scene.x, y);
    win32::testhooks::PushMouseButton(true, false, 1, scene.x, y);
}

inline void Close() { win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE); }

inline ObjectWeakPointer<ISpyFieldControl> Field()
{
    if (!MessageServer::IsReceiver("GameField"))
        return ObjectWeakPointer<ISpyFieldControl>();
    return MessageServer::GetReceiver("GameField").DynamicCast<ISpyFieldControl>();
}

inline int FieldState()
{
    ObjectWeakPointer<ISpyFieldControl> field = Field();
    return field == NULL ? -1 : field->GetState();
}

inline bool StageIs(const std::string& stage)
{
    return ScriptMap::CallLuaFunction<float>("RoadStageIs", stage) == 1.0f;
}

// The level's guide, when the level screen is up.
inline ObjectWeakPointer<PersDialogControl> Persona()
{
    if (!MessageServer::IsReceiver("ISpyPersDialog"))
        return ObjectWeakPointer<PersDialogControl>();
    return MessageServer::GetReceiver("ISpyPersDialog").DynamicCast<PersDialogControl>();
}

// The guide's tip is on the screen, fully come in.
inline bool PersonaShown()
{
    ObjectWeakPointer<PersDialogControl> persona = Persona();
    return persona != NULL && !persona->IsHidden() && persona->IsStepShown();
}

// One step of the road: when it is ready, the screen is looked at (when the
// step names a look) and the step acts; an action that answers false is
// asked again at the next frame.
struct Step {
    std::string look;
    std::function<bool()> ready;
    std::function<bool()> act;
};

// Inside the program: walks the road's steps and writes what it saw into a
// folder, one file of lines a look and one for the notes.
class RoadDriver : public IController {
public:
    explicit RoadDriver(std::string folder) : IController("road driver"), _folder(std::move(folder)) {}

    void SetSteps(std::vector<Step> steps) { _steps = std::move(steps); }

    void Update(float dt) override
    {
        if (Core::appInstance->IsShowingSplash())
            return;
        if (!_installed) {
            parts.note = [this](const std::string& line) { Note(line); };
            SetFieldParts(&parts);
            _installed = true;
        }
        _seconds += dt;
        NoteProgress();
        if (_seconds > MOST_SECONDS) {
            Note("gave up at step " + std::to_string(_next));
            _next = _steps.size();
            Close();
            return;
        }
        if (_next >= _steps.size() || _seconds - _lastStep < SETTLE_SECONDS)
            return;
        Step& step = _steps[_next];
        if (step.ready && !step.ready())
            return;
        if (!step.look.empty() && !_looked) {
            Look(step.look);
            _looked = true;
        }
        if (step.act && !step.act())
            return;
        ++_next;
        _looked = false;
        _lastStep = _seconds;
    }
    bool IsFinished() override { return false; }

    // A line for the test outside.
    void Note(const std::string& line) { std::ofstream(_folder + "/notes.txt", std::ios::app) << line << "\n"; }

    // A player reads the guide's tip and closes it with a click on its
    // button; the tip's name is noted once. False while no tip is up.
    bool ClosePersona()
    {
        ObjectWeakPointer<ISpyFieldControl> field = Field();
        if (field == NULL || !field->IsPersDialogShown())
            return false;
        if (!PersonaShown())
            return true;
        ObjectWeakPointer<PersDialogControl> persona = Persona();
        if (persona->GetShownId() != _notedPersona) {
            _notedPersona = persona->GetShownId();
            Note("persona " + _notedPersona);
        }
        Click(PERSONA_NEXT);
        return true;
    }

    // The next wanted item and its centre as the visibility cache gives it, or false.
    bool NextWanted(std::string& id, Point& centre) const
    {
        if (parts.last == nullptr)
            return false;
        for (const auto& item : parts.last->GetItems().GetItems())
            if (item->IsWanted() && !item->IsHint() && !item->IsFound()) {
                // The picture's centre from the cache, placed on the field as
                // the item lies.
                id = item->GetId();
                centre = item->GetCenter().GetRounded();
                return true;
            }
        return false;
    }

    WatchedParts parts;

private:
    void Look(const std::string& name)
    {
        std::vector<std::uint32_t> scene = ReadScenePixels();
        std::ofstream out(_folder + "/" + name + ".txt");
        WriteScenePixels(out, scene);
        KeepScenePicture(scene, SHOTS + "/" + name + ".png");
    }

    // The dial's value each frame the loading screen is up.
    void NoteProgress()
    {
        if (!MessageServer::IsReceiver("LevelLoading"))
            return;
        float progress = PermanentStorage::GetLocalFloatOrDef("Load level progress", -1);
        if (progress != _lastProgress)
            Note("progress " + std::to_string(progress));
        _lastProgress = progress;
    }

    std::string _folder;
    std::string _notedPersona;
    std::vector<Step> _steps;
    std::size_t _next = 0;
    bool _looked = false;
    bool _installed = false;
    float _seconds = 0;
    float _lastStep = 0;
    float _lastProgress = -2;
};

class LevelRoadTest : public ProgramTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(GAME_TREE, folder.File("base"), merge);
        fs::copy(GAME_PICTURES, folder.File("base"), merge);
        fs::copy(BUILT_BASE + "/local", folder.File("base/local"), merge);
        for (const char* pointer : {"cursor_normal", "cursor_active", "cursor_pressed", "cursor_forbidden"})
            fs::copy_file(BUILT_BASE + "/textures/" + pointer + ".png",
                          folder.File(std::string("base/textures/") + pointer + ".png"));
        fs::create_directories(folder.File("base/sounds"));
        fs::copy_file(BUILT_BASE + "/sounds/chime.ogg", folder.File("base/sounds/chime.ogg"));
        TempDir::Write(folder.File("settings.ini"), SHIPPED_SETTINGS);
        TempDir::Write(folder.File("base/road_start.lua"), START_SCRIPT);
        TempDir::Write(folder.File("base/road_game.xml"), GAME_TREE_XML);
        // The road's own start script, and the record of finished levels on.
        std::string store = TempDir::Read(folder.File("base/StorageDefault.xml"));
        store.replace(store.find("<Globals>"), std::string("<Globals>").size(),
                      "<Globals><Variable name=\"StartLuaFilename\" type=\"string\" value=\"road_start.lua\"/>"
                      "<Variable name=\"betaLog\" type=\"bool\" value=\"true\"/>");
        TempDir::Write(folder.File("base/StorageDefault.xml"), store);
        fs::create_directories(SHOTS);
        fs::create_directories(folder.File("notes"));
    }

    Outcome Drive(std::function<std::vector<Step>(RoadDriver&)> steps)
    {
        std::string notes = folder.File("notes");
        return RunInChild([notes, steps] {
            StartUp::testhooks::StartInGameMode();
            Timer::SetFixedStepForBenchmarks(FRAME_SECONDS);
            FrameLimiter::SetRateForTests(ROAD_FRAMES_PER_SECOND);
            RoadDriver* driver = new RoadDriver(notes);
            driver->SetSteps(steps(*driver));
            Core::GetControllerManager().addController(driver);
        });
    }

    std::vector<std::uint32_t> Look(const std::string& name)
    {
        std::ifstream in(folder.File("notes/" + name + ".txt"));
        if (!in)
            return {};
        return ReadScenePixels(in);
    }

    std::vector<std::string> Notes()
    {
        std::ifstream in(folder.File("notes/notes.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Notes that begin with the word, without it.
    std::vector<std::string> NotesOf(const std::string& word)
    {
        std::vector<std::string> found;
        for (const std::string& line : Notes())
            if (line.rfind(word + " ", 0) == 0)
                found.push_back(line.substr(word.size() + 1));
        return found;
    }

    // How much of the scene is not black.
    static int LitPixels(const std::vector<std::uint32_t>& scene)
    {
        int n = 0;
        for (std::uint32_t p : scene)
            n += (p & 0xF0F0F0u) != 0 ? 1 : 0;
        return n;
    }

    static int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += Near(a[i], b[i], 24) ? 0 : 1;
        return n;
    }

    // A screen is drawn, not black, and not the screen before it.
    void ExpectNewScreen(const std::string& name, const std::string& before)
    {
        std::vector<std::uint32_t> scene = Look(name);
        ASSERT_FALSE(scene.empty()) << name << " was never looked at";
        EXPECT_GT(LitPixels(scene), SCENE_WIDTH * SCENE_HEIGHT / 5) << name;
        if (!before.empty()) {
            EXPECT_GT(Changed(scene, Look(before)), SCENE_WIDTH * SCENE_HEIGHT / 10) << name << " after " << before;
        }
    }
};

// The hint button's middle on the scene, or false while it takes no press.
inline bool HintButton(Point& at)
{
    if (!MessageServer::IsReceiver("GameFieldHintButton"))
        return false;
    auto button = MessageServer::GetReceiver("GameFieldHintButton").DynamicCast<PressableControl>();
    if (button == NULL || button->GetState() == PressableControl::DISABLED || button->GetNormalPicture() == NULL)
        return false;
    Rect picture = button->GetNormalPicture()->GetRect();
    Point origin = button->GetScreenPos();
    at = Point(origin.x + picture.width / 2, origin.y + picture.height / 2);
    return true;
}

// The line the targets panel shows for a target, its change (if any) over;
// empty while it is still changing.
inline std::string PanelLine(int target)
{
    if (!MessageServer::IsReceiver("ISpyTargetsControl"))
        return "";
    auto panel = MessageServer::GetReceiver("ISpyTargetsControl").DynamicCast<ISpyTargetsControl>();
    if (panel == NULL || target < 0 || std::size_t(target) >= panel->GetTargets().size())
        return "";
    const ObjectSmartPointer<TargetDisplay>& shown = panel->GetTargets()[std::size_t(target)];
    if (shown->IsChanging())
        return "";
    // The wrap leads every line with a blank; a player reads the words.
    std::string line;
    for (const std::string& part : shown->GetText().GetLines()) {
        std::size_t first = part.find_first_not_of(' ');
        if (first != std::string::npos)
            line += (line.empty() ? "" : " ") + part.substr(first, part.find_last_not_of(' ') + 1 - first);
    }
    return line;
}

// The hint button's road as a player takes it, before the level is played
// on: the button is pressed with the group's things the only wanted ones a
// seahorse may go to (the others are held for the press as if a seahorse were
// on its way to each, so the random choice lands on the group), the thing
// the seahorse shows is clicked while it is still there, and the panel's line
// of the group is read before and once its change is over. Notes "hint
// before", "hinted", "click" and "hint after".
inline std::vector<Step> HintSteps(RoadDriver& driver, const std::string& group)
{
    struct Road {
        std::unique_ptr<HintHold> held;
        std::size_t hints = 0;
        ObjectWeakPointer<ISpyItem> hinted;
        int frames = 0;
        bool off = false;
        int waited = 0;
        // A road that went astray is left at once, so the test fails in
        // seconds rather than at the driver's last bound.
        bool Stuck(RoadDriver& driver)
        {
            if (off || ++waited < int(HINT_MOST_SECONDS / FRAME_SECONDS))
                return false;
            driver.Note("hint stuck");
            off = true;
            return true;
        }
    };
    auto road = std::make_shared<Road>();
    return {
        {"", [] { return FieldState() == ISpyFieldControl::PLAYING; },
         [&driver, group, road] {
             if (road->frames++ % FRAMES_BETWEEN_CLICKS != 0 || driver.ClosePersona())
                 return false;
             Point button;
             if (!HintButton(button))
                 return false;
             int target = -1;
             for (const auto& item : driver.parts.last->GetItems().GetItems())
                 if (item->IsWanted() && !item->IsHint() && !item->IsFound() && item->GetGroup() == group)
                     target = item->GetTargetNumber();
             if (target < 0) {
                 // The rest of the road is passed by; the level is played on.
                 std::string targets;
                 for (const auto& wanted : driver.parts.last->GetTargets().GetTargets())
                     targets += " / " + wanted->name;
                 driver.Note("hint no group " + group + " among" + targets);
                 road->off = true;
                 return true;
             }
             driver.Note("hint before " + PanelLine(target));
             road->held = std::make_unique<HintHold>(driver.parts.last->GetItems().GetItems(), group);
             road->hints = Field()->GetStat().GetHintedItems().size();
             Click(button);
             return true;
         }},
        // The button posts its message: the field hears it within a frame.
        {"",
         [&driver, road] {
             return road->off || road->Stuck(driver) ||
                    (Field() != NULL && Field()->GetStat().GetHintedItems().size() > road->hints);
         },
         [&driver, road] {
             if (road->off)
                 return true;
             road->held.reset();
             road->hinted = driver.parts.last->GetItems().GetItemById(Field()->GetStat().GetHintedItems().back());
             if (road->hinted == NULL) {
                 driver.Note("hinted nothing known " + Field()->GetStat().GetHintedItems().back());
                 road->off = true;
                 return true;
             }
             driver.Note("hinted " + road->hinted->GetGroup() + " " + road->hinted->GetId());
             return true;
         }},
        // The seahorse has come and shows the thing: it is clicked while the
        // seahorse is still there.
        {"",
         [&driver, road] {
             return road->off || road->Stuck(driver) || road->hinted->Effects().Count() > 0 ||
                    !road->hinted->IsHintLocked();
         },
         [&driver, road, frames = std::make_shared<int>(0)] {
             if (road->off)
                 return true;
             if ((*frames)++ % FRAMES_BETWEEN_CLICKS != 0 || driver.ClosePersona())
                 return false;
             if (!road->hinted->IsHintLocked())
                 driver.Note("hint gone before the click");
             Point centre = road->hinted->GetCenter().GetRounded();
             driver.Note("click " + road->hinted->GetId() + " " + std::to_string(centre.x) + ":" +
                         std::to_string(centre.y));
             Click(centre);
             return true;
         }},
        {"",
         [&driver, road] {
             return road->off || road->Stuck(driver) ||
                    (road->hinted->IsFound() && !PanelLine(road->hinted->GetTargetNumber()).empty());
         },
         [&driver, road] {
             if (road->off)
                 return true;
             driver.Note("hint after " + PanelLine(road->hinted->GetTargetNumber()));
             return true;
         }},
    };
}

// The steps of one level played to its end: the dive from the start screen,
// the loading screen, the welcome panel, every target clicked at its centre
// (or none, when the level is left to time out), the statistics' OK, and the
// start screen again. Looks are named after the prefix. Presses tells how
// often a press is given (the dive, the welcome's button, the OK). With a hint group,
// the hint button's road to that group is taken before the level is played.
inline std::vector<Step> LevelSteps(RoadDriver& driver, const std::string& prefix, const std::string& mode, bool play,
                                    int presses = 1, const std::string& hintGroup = "")
{
    auto money = std::make_shared<int>(0);
    std::vector<Step> steps = {
        {prefix + "start", [] { return StageIs("idle") && !MessageServer::IsReceiver("GameField"); },
         [&driver, mode, money, presses] {
             if (!mode.empty())
                 PermanentStorage::SetLocalString("CurrentMode", mode);
             *money = PermanentStorage::GetLocalIntOrDef("Money", 0);
             driver.Note("money " + std::to_string(*money));
             for (int i = 0; i < presses; ++i)
                 Click(DIVE_BUTTON);
             return true;
         }},
        {prefix + "loading",
         [] {
             if (!MessageServer::IsReceiver("LevelLoading"))
                 return false;
             auto loading = MessageServer::GetReceiver("LevelLoading").DynamicCast<LevelLoadingControl>();
             return loading != NULL && loading->GetStage() == LevelLoadingControl::Opening;
         },
         nullptr},
        {prefix + "welcome",
         [] {
             return StageIs("playing") && !MessageServer::IsReceiver("LevelLoading") &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "showing";
         },
         [&driver, presses] {
             driver.Note("mode " + PermanentStorage::GetLocalString("CurrentMode"));
             for (int i = 0; i < presses; ++i)
                 Click(WELCOME_OK);
             return true;
         }},
        // The watch flies to the panel, the targets come up, the clock starts.
        {"",
         [] {
             return FieldState() == ISpyFieldControl::PLAYING &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "invisible";
         },
         [frames = std::make_shared<int>(0)] { return ++*frames >= int(CLOCK_START_SECONDS / FRAME_SECONDS); }},
        {prefix + "level", nullptr, nullptr},
    };
    if (!hintGroup.empty()) {
        std::vector<Step> hint = HintSteps(driver, hintGroup);
        steps.insert(steps.end(), hint.begin(), hint.end());
    }
    std::vector<Step> rest = {
        {"", [] { return FieldState() != ISpyFieldControl::DIVER_TARGETS_SHOWN; },
         [&driver, play, frames = std::make_shared<int>(0)] {
             int state = FieldState();
             if (state >= ISpyFieldControl::COMPLETE)
                 return true;
             // A click, then a wait for the find to fly off.
             if ((*frames)++ % FRAMES_BETWEEN_CLICKS != 0)
                 return false;
             if (driver.ClosePersona())
                 return false;
             std::string id;
             Point centre;
             if (play && state == ISpyFieldControl::PLAYING && driver.NextWanted(id, centre)) {
                 driver.Note("click " + id + " " + std::to_string(centre.x) + ":" + std::to_string(centre.y));
                 Click(centre);
             }
             return false;
         }},
        {prefix + "statistics",
         // The OK button fades in once the rows are done.
         [frames = std::make_shared<int>(0)] {
             return MessageServer::IsReceiver("StatOkButton") && ++*frames >= int(BUTTON_FADE_SECONDS / FRAME_SECONDS);
         },
         [&driver, presses] {
             driver.Note("exit " + PermanentStorage::GetLocalString("temp:Exit type"));
             driver.Note("hits " + std::to_string(Field()->GetStat().GetHits()));
             driver.Note("misses " + std::to_string(Field()->GetStat().GetMisses()));
             driver.Note("total " + std::to_string(PermanentStorage::GetLocalInt("temp:Level money total")));
             for (int i = 0; i < presses; ++i)
                 Click(STATISTICS_OK);
             return true;
         }},
        {prefix + "back", [] { return StageIs("idle") && !MessageServer::IsReceiver("GameField"); },
         [&driver] {
             driver.Note("money " + std::to_string(PermanentStorage::GetLocalIntOrDef("Money", 0)));
             driver.Note("returns " + std::to_string(ScriptMap::CallLuaFunction<int>("Returns")));
             return true;
         }},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

} // namespace
} // namespace levelroad
