#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/controls/ControlsFixture.h"
#include "game/gui/SoundsHeard.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/progression/dialogs/PlayersDispatcherControl.h"
#include "game/progression/ProgressionControls.h"

#include "support/TempDir.h"
#include "support/TestSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The name entry: records what it gets and answers "get value" with the text
// the test typed.
class NameEdit : public RecordingReceiver {
public:
    NameEdit(Lines& heard, const std::string& typed) : RecordingReceiver("Player name edit", heard), _typed(typed) {}

    std::string ReceiveMessageReply(const std::string& query) override
    {
        return query == "get value" ? _typed : RecordingReceiver::ReceiveMessageReply(query);
    }

private:
    const std::string& _typed;
};

// An opener that opens the dialog again as soon as it is told that it closed.
class Reopener : public MessageReceiver {
public:
    Reopener() : MessageReceiver(ReceiverXml("Reopener")) {}

    void ReceiveMessage(const std::string& message) override
    {
        ++closings;
        if (message != "closed")
            return MessageReceiver::ReceiveMessage(message);
        MessageServer::SendMessage("Players dispatcher", "report finish to Reopener");
        MessageServer::SendMessage("Players dispatcher", "set finish message closed");
        MessageServer::SendMessage("Players dispatcher", "Show dialog");
    }

    int closings = 0;
};

class ScriptLog : public ILuaFunctionCaller {
public:
    explicit ScriptLog(Lines& heard) : _heard(heard) {}
    void CallLuaFunction(const std::string& name, const std::string& text) override
    {
        _heard.push_back("lua:" + name + ":" + text);
    }

private:
    Lines& _heard;
};

// The players dialog: a real list box whose items are probes named after
// their values (the active one with a "*"), and the dispatcher.
const char* const SCREEN_XML =
    "<ControlContainer><FixedChildrenListControl><children>"
    "<ListboxControl><messageReceiver name=\"Players listbox\"/>"
    "<templates activeItemTemplate=\"ActiveItem\" normalItemTemplate=\"NormalItem\" scrollTemplate=\"ListScroll\"/>"
    "<dimensions itemDistance=\"-20\" minActiveIndex=\"0\" maxActiveIndex=\"9\"/>"
    "<doubleClickMessage value=\"Players listbox double click\" receiver=\"Players dispatcher\"/>"
    "</ListboxControl>"
    "<PlayersDispatcherControl><messageReceiver name=\"Players dispatcher\"/></PlayersDispatcherControl>"
    "</children></FixedChildrenListControl></ControlContainer>";

// A list item: a probe named after its value, the active one marked.
std::string Item(const std::string& mark)
{
    return "<ProbeControl name=\"" + mark +
           "[value]\"><position x=\"0\" y=\"[y]\"/><list name=\"[listboxId]\"/>"
           "</ProbeControl>";
}

const char* const MOVING = "window_moving";

// The strings the dialog names its player with.
void LoadDialogStrings()
{
    if (GetResourceManager().HasString("RenamePlayerNamed"))
        return;
    static TempDir workbook;
    // The workbook is read in the store's language.
    PermanentStorage::SetGlobalString("temp:locale", "English");
    std::string rows;
    for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
             {"EnterName", "Enter your name"}, {"RenamePlayerNamed", "Rename %s"}, {"DeletePlayerNamed", "Delete %s?"}})
        rows += "<Row><Cell><Data ss:Type=\"String\">" + id +
                "</Data></Cell><Cell ss:Index=\"3\">"
                "<Data ss:Type=\"String\">" +
                text + "</Data></Cell></Row>";
    TempDir::Write(workbook.File("Players.xml"),
                   "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                   "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                       rows + "</Table></Worksheet></Workbook>");
    GetResourceManager().LoadText(workbook.File("Players.xml"));
}
const float FADE_DONE = 1.1f;
const float SOUNDING = 0.05f;

class PlayersDispatcherTest : public ControlsTest {
protected:
    ~PlayersDispatcherTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        RegisterProgressionControls();
        LoadDialogStrings();
        AddTemplate("ListScroll", "<VScrollPanelControl speed=\"1000\" storageMode=\"object\">"
                                  "<position x=\"0\" y=\"[scrollY]\"/><messageReceiver name=\"[vScrollName]\"/>"
                                  "<checkpoints base=\"0\" difference=\"[difference]\" amount=\"[amount]\"/>"
                                  "<children><MutableChildrenListControl><messageReceiver name=\"[mutableListName]\"/>"
                                  "</MutableChildrenListControl></children></VScrollPanelControl>");
        AddTemplate("NormalItem", Item(""));
        AddTemplate("ActiveItem", Item("*"));
        _sounds.reset(new SoundsHeard({MOVING}));
        LoadMenuTracks();
        MessageServer::SetLuaFunctionCaller(&_script);
        for (const char* name : {"Players list mover", "Player name mover", "Players modal dialog",
                                 "Player name edit holder", "Edit name glass", "Screen", "Opener"})
            _receivers.emplace_back(new RecordingReceiver(name, heard));
        _receivers.emplace_back(new NameEdit(heard, typed));
        root = MakeContainer(SCREEN_XML);
    }

    void TearDown() override
    {
        Sound::GetSoundSystem().FadeOutAllTracks(FADE_DONE);
        Sound::GetSoundSystem().Update(FADE_DONE);
        root = ObjectSmartPointer<ControlContainer>();
        _receivers.clear();
        MessageServer::SetLuaFunctionCaller(NULL);
        _sounds.reset();
        ControlsTest::TearDown();
    }

    // Tank 1's menu music sounds, tank 2's is silence: which one plays is
    // heard in the mix.
    static void LoadMenuTracks()
    {
        static TempDir folder;
        static int loadedIn = -1;
        if (!testsound::FirstInThisTest(loadedIn))
            return;
        Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
        sound.LoadTrack("Menu1", "Music", oggtones::WriteTone(folder, "menu1.ogg", 441, 3, 0.5f));
        sound.LoadTrack("Menu2", "Music", oggtones::WriteTone(folder, "menu2.ogg", 441, 3, 0.0f));
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("Players dispatcher", message); }

    // The messages the dispatcher sent since the last call, "window_moving"
    // for each sound of a moving panel heard.
    Lines Sent()
    {
        Lines sent = heard;
        heard.clear();
        for (const std::string& sample : _sounds->Heard())
            sent.push_back(sample);
        return sent;
    }

    // The list box's items in order, the active one with a "*".
    std::string ListShown()
    {
        ProbeLog().clear();
        root->Draw();
        std::string shown;
        for (const std::string& line : ProbeLog())
            shown += (shown.empty() ? "" : " ") + line.substr(0, line.rfind(":draw"));
        return shown;
    }

    static std::string Players()
    {
        std::string players;
        for (const std::string& name : PermanentStorage::GetAllPlayerNames())
            players += (players.empty() ? "" : ",") + name;
        return players + " active " + PermanentStorage::GetActivePlayerName();
    }

    // Whether a menu track is heard once the fades are over.
    bool IsMusicHeard()
    {
        Sound::GetSoundSystem().Update(FADE_DONE);
        std::vector<float> mix(std::size_t(SoundsHeard::WINDOW) * bass::OUTPUT_CHANNELS);
        bass::PullMix(mix.data(), SoundsHeard::WINDOW);
        return oggtones::Rms(mix, 0, 0, SoundsHeard::WINDOW) > SOUNDING;
    }

    // Players "Tester" (active, tank 1), "Bea" (tank 2) and "Cid", the dialog
    // open for the opener.
    void OpenWithPlayers()
    {
        PermanentStorage::SetLocalString("Current Tank", "1");
        for (const char* name : {"Bea", "Cid"}) {
            PermanentStorage::CreatePlayer(name);
            PermanentStorage::SetLocalString("Current Tank", name == std::string("Bea") ? "2" : "1");
        }
        PermanentStorage::SetActivePlayer("Tester");
        Open();
    }

    void Open()
    {
        Send("report finish to Opener");
        Send("set finish message players closed");
        Send("Show dialog");
        Sent();
    }

    void SelectInList(const std::string& name) { MessageServer::SendMessage("Players listbox", "set active " + name); }

    ObjectSmartPointer<ControlContainer> root;
    Lines heard;
    std::string typed;

private:
    std::unique_ptr<SoundsHeard> _sounds;
    ScriptLog _script{heard};
    std::vector<std::unique_ptr<RecordingReceiver>> _receivers;
};

struct Step {
    const char* name;
    std::vector<std::string> before; // messages to the dispatcher that set the scene, unheard
    std::string typed;               // what the name entry holds
    std::string listActive;          // chosen in the list first, when not empty
    std::string message;
    Lines sent;
    std::string players;
    std::string list;
};

const Lines CLOSE_NAME_PANEL = {
    "Player name mover:report arrival to Players dispatcher", "Player name mover:set arrival message Player name out",
    "Player name mover:move to out", "Screen:template ZGlassTemplate", "Screen:create top instance"};

Lines Plus(Lines lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

const char* const ALL = "Bea,Cid,Tester active Tester";
const char* const LIST = "Bea Cid *Tester";

const Step STEPS[] = {
    {"show", {}, "", "", "Show dialog", {"Players list mover:move to in", MOVING}, ALL, LIST},
    {"cancel",
     {},
     "",
     "Bea",
     "Players dialog cancel pressed",
     {"Players list mover:move to out", "Opener:players closed", MOVING},
     ALL,
     "*Bea Cid Tester"},
    {"select",
     {},
     "",
     "Cid",
     "Players dialog select pressed",
     {"Players list mover:move to out", "Opener:players closed", MOVING},
     "Bea,Cid,Tester active Cid",
     "Bea *Cid Tester"},
    {"double click",
     {},
     "",
     "Bea",
     "Players listbox double click",
     {"Players list mover:move to out", "Opener:players closed", MOVING},
     "Bea,Cid,Tester active Bea",
     "*Bea Cid Tester"},
    {"delete the active player",
     {},
     "",
     "",
     "Players dialog delete pressed",
     {"Players modal dialog:instantiate CannotDeleteActivePlayerTemplate"},
     ALL,
     LIST},
    {"cannot delete ok", {}, "", "", "Cannot delete active player ok", {"Players modal dialog:hide"}, ALL, LIST},
    {"delete another",
     {},
     "",
     "Bea",
     "Players dialog delete pressed",
     {"Players modal dialog:template DeletePlayerDialogTemplate",
      "Players modal dialog:defineText [question] Delete {span}Bea{/span}?", "Players modal dialog:create instance"},
     ALL,
     "*Bea Cid Tester"},
    {"delete cancel", {}, "", "Bea", "Delete player cancel", {"Players modal dialog:hide"}, ALL, "*Bea Cid Tester"},
    {"delete ok",
     {"Players dialog delete pressed"},
     "",
     "Bea",
     "Delete player ok",
     {"Players modal dialog:hide"},
     "Cid,Tester active Tester",
     "*Cid Tester"},
    // The question's OK deletes the player it named, once.
    {"delete ok twice",
     {"Players dialog delete pressed", "Delete player ok"},
     "",
     "Bea",
     "Delete player ok",
     {},
     "Cid,Tester active Tester",
     "*Cid Tester"},
    {"delete ok without a question", {}, "", "Bea", "Delete player ok", {}, ALL, "*Bea Cid Tester"},
    // The list's buttons and keys while it leaves: nothing more.
    {"cancel while the list leaves",
     {"Players dialog new pressed"},
     "",
     "",
     "Players dialog cancel pressed",
     {},
     ALL,
     LIST},
    {"select after cancel",
     {"Players dialog cancel pressed"},
     "",
     "Bea",
     "Players dialog select pressed",
     {},
     ALL,
     "*Bea Cid Tester"},
    {"new",
     {},
     "",
     "Bea",
     "Players dialog new pressed",
     {"Players list mover:report arrival to Players dispatcher",
      "Players list mover:set arrival message Players list out", "Players list mover:move to out", MOVING},
     ALL,
     "*Bea Cid Tester"},
    // A second press while the list is on its way would cut its way short
    // (a mover told anything while it moves reports its arrival at once),
    // and the arrival to come would open the name panel a second time.
    {"new again while the list leaves",
     {"Players dialog new pressed"},
     "",
     "Bea",
     "Players dialog new pressed",
     {},
     ALL,
     "*Bea Cid Tester"},
    {"rename while the list leaves",
     {"Players dialog new pressed"},
     "",
     "Cid",
     "Players dialog rename pressed",
     {},
     ALL,
     "Bea *Cid Tester"},
    {"new once the list is back",
     {"Players dialog new pressed", "Players list out", "Enter your name cancel pressed", "Player name out"},
     "",
     "Bea",
     "Players dialog new pressed",
     // What the name panel's way out posted comes after.
     {"Players list mover:report arrival to Players dispatcher",
      "Players list mover:set arrival message Players list out", "Players list mover:move to out",
      "Player name edit holder:clear children list", "Screen:erase top child", MOVING},
     ALL,
     "*Bea Cid Tester"},
    {"list out for a new player",
     {"Players dialog new pressed"},
     "",
     "Bea",
     "Players list out",
     {"Player name edit holder:template PlayerNameEditTemplate",
      "Player name edit holder:defineText [title] Enter your name", "Player name edit holder:create top instance",
      "Player name edit:set value ", "Player name mover:move to in", MOVING},
     ALL,
     "*Bea Cid Tester"},
    {"list out for a rename",
     {"Players dialog rename pressed"},
     "",
     "Cid",
     "Players list out",
     {"Player name edit holder:template PlayerNameEditTemplate",
      "Player name edit holder:defineText [title] Rename {span}Cid{/span}",
      "Player name edit holder:create top instance", "Player name edit:set value Cid", "Player name mover:move to in",
      MOVING},
     ALL,
     "Bea *Cid Tester"},
    {"name cancel",
     {"Players dialog new pressed", "Players list out"},
     "",
     "",
     "Enter your name cancel pressed",
     Plus(CLOSE_NAME_PANEL, {MOVING}),
     ALL,
     LIST},
    {"name panel out",
     {},
     "",
     "",
     "Player name out",
     {"Players list mover:move to in", "Player name edit holder:clear children list", "Screen:erase top child", MOVING},
     ALL,
     LIST},
    // The blanks at the ends go, those inside stay.
    {"new player",
     {"Players dialog new pressed", "Players list out"},
     "  Dee  Ann ",
     "",
     "Enter your name ok pressed",
     {"lua:GameFunc:new player created", "Edit name glass:turn on"},
     "Bea,Cid,Dee  Ann,Tester active Dee  Ann",
     LIST},
    // A name of blanks, or none, is refused with the reason.
    {"blank name",
     {"Players dialog new pressed", "Players list out"},
     "   ",
     "",
     "Enter your name ok pressed",
     {"Players modal dialog:instantiate PlayerNameBlankTemplate", "Player name edit:disable cursor"},
     ALL,
     LIST},
    {"empty name",
     {"Players dialog rename pressed", "Players list out"},
     "",
     "",
     "Enter your name ok pressed",
     {"Players modal dialog:instantiate PlayerNameBlankTemplate", "Player name edit:disable cursor"},
     ALL,
     LIST},
    {"blank name ok",
     {},
     "",
     "",
     "Player name blank ok pressed",
     {"Players modal dialog:hide", "Player name edit:enable cursor"},
     ALL,
     LIST},
    // The name panel's OK or Cancel once it is leaving: nothing more.
    {"name cancel twice",
     {"Players dialog new pressed", "Players list out", "Enter your name cancel pressed"},
     "",
     "",
     "Enter your name cancel pressed",
     {},
     ALL,
     LIST},
    {"name ok after cancel",
     {"Players dialog new pressed", "Players list out", "Enter your name cancel pressed"},
     "Eve",
     "",
     "Enter your name ok pressed",
     {},
     ALL,
     LIST},
    {"existing name",
     {"Players dialog new pressed", "Players list out"},
     "Cid",
     "",
     "Enter your name ok pressed",
     {"Players modal dialog:instantiate PlayerAlreadyExistsTemplate", "Player name edit:disable cursor"},
     ALL,
     LIST},
    // A name that differs from another's by blanks at its ends alone is taken.
    {"existing name with trailing blanks",
     {"Players dialog new pressed", "Players list out"},
     " Cid  ",
     "",
     "Enter your name ok pressed",
     {"Players modal dialog:instantiate PlayerAlreadyExistsTemplate", "Player name edit:disable cursor"},
     ALL,
     LIST},
    {"rename to another's name with a trailing blank",
     {"Players dialog rename pressed", "Players list out"},
     "Cid ",
     "Bea",
     "Enter your name ok pressed",
     {"Players modal dialog:instantiate PlayerAlreadyExistsTemplate", "Player name edit:disable cursor"},
     ALL,
     "*Bea Cid Tester"},
    // Blanks added at the ends of one's own name leave it as it was.
    {"rename adding a trailing blank",
     {"Players dialog rename pressed", "Players list out"},
     "Cid ",
     "Cid",
     "Enter your name ok pressed",
     Plus(CLOSE_NAME_PANEL, {MOVING}),
     ALL,
     "Bea *Cid Tester"},
    {"already exists ok",
     {},
     "",
     "",
     "Player already exists ok pressed",
     {"Players modal dialog:hide", "Player name edit:enable cursor"},
     ALL,
     LIST},
    {"rename unchanged",
     {"Players dialog rename pressed", "Players list out"},
     " Cid",
     "Cid",
     "Enter your name ok pressed",
     Plus(CLOSE_NAME_PANEL, {MOVING}),
     ALL,
     "Bea *Cid Tester"},
    {"rename to a name with quotes and brackets",
     {"Players dialog rename pressed", "Players list out"},
     "Cy \"the\" [value]",
     "Cid",
     "Enter your name ok pressed",
     Plus(CLOSE_NAME_PANEL, {MOVING}),
     "Bea,Cy \"the\" [value],Tester active Tester",
     "Bea Cy \"the\" [value] *Tester"},
    {"rename the active player",
     {"Players dialog rename pressed", "Players list out"},
     "Tess",
     "Tester",
     "Enter your name ok pressed",
     Plus(CLOSE_NAME_PANEL, {MOVING}),
     "Bea,Cid,Tess active Tess",
     "Bea Cid *Tess"},
};

class PlayersDispatcherSteps : public PlayersDispatcherTest, public ::testing::WithParamInterface<Step> {
protected:
    ~PlayersDispatcherSteps() noexcept override {}
};

std::string StepName(const ::testing::TestParamInfo<Step>& info)
{
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// A name typed into the name panel, for a new player or in place of one
// already stored, on a store that holds "Bob " and " Ada" as an earlier
// version of the game or a script stored them.
struct NameCase {
    const char* name;
    std::string renamed; // the player renamed, or "" for a new one
    std::string typed;
    std::string outcome; // "taken", "blank", or "" when the panel took the name
    std::string players;
};

const char* const STORED = " Ada,Bob ,Tester active Tester";

const NameCase NAME_CASES[] = {
    // The field takes letters until it is full, so a long name may end in a blank.
    {"new cut after a blank", "", "Wolfgang Amad ", "", " Ada,Bob ,Tester,Wolfgang Amad active Wolfgang Amad"},
    {"new with blanks at both ends", "", "  Bo b  ", "", " Ada,Bo b,Bob ,Tester active Bo b"},
    {"new of blanks only", "", "   ", "blank", STORED},
    // "Bob", "Bob " and " Bob" read alike in the list: one of them is enough.
    {"new as a stored name without its trailing blank", "", "Bob", "taken", STORED},
    {"new as a stored name with a leading blank", "", " Bob", "taken", STORED},
    {"new as a stored name without its leading blank", "", "Ada", "taken", STORED},
    {"new as a stored name with the blank at the other end", "", "Ada ", "taken", STORED},
    {"rename to another's name with blanks", "Tester", " Bob ", "taken", STORED},
    {"rename to another stored name without its blank", "Bob ", "Ada", "taken", STORED},
    {"rename with blanks at both ends", "Tester", " Tess ", "", " Ada,Bob ,Tess active Tess"},
    {"rename to blanks only", "Bob ", "  ", "blank", STORED},
    // A stored name keeps its blanks until its player is renamed: the
    // rename then stores the name as names are kept.
    {"rename of a stored name left as it was", "Bob ", "Bob ", "", " Ada,Bob,Tester active Tester"},
    {"rename of a stored name to itself without the blank", " Ada", "Ada", "", "Ada,Bob ,Tester active Tester"},
};

// A failing case is named by its name, not its bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class PlayersDispatcherNames : public PlayersDispatcherTest, public ::testing::WithParamInterface<NameCase> {
protected:
    ~PlayersDispatcherNames() noexcept override {}
};

std::string NameCaseName(const ::testing::TestParamInfo<NameCase>& info)
{
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

} // namespace

TEST_P(PlayersDispatcherNames, NamesAreKeptWithoutBlanksAtTheirEnds)
{
    const NameCase& c = GetParam();
    for (const char* name : {"Bob ", " Ada"})
        PermanentStorage::CreatePlayer(name);
    PermanentStorage::SetActivePlayer("Tester");
    Open();
    if (c.renamed.empty()) {
        Send("Players dialog new pressed");
    } else {
        SelectInList(c.renamed);
        Send("Players dialog rename pressed");
    }
    Send("Players list out");
    typed = c.typed;
    Sent();
    Send("Enter your name ok pressed");
    const Lines sent = Sent();
    std::string outcome;
    if (std::find(sent.begin(), sent.end(), "Players modal dialog:instantiate PlayerAlreadyExistsTemplate") !=
        sent.end())
        outcome = "taken";
    if (std::find(sent.begin(), sent.end(), "Players modal dialog:instantiate PlayerNameBlankTemplate") != sent.end())
        outcome += "blank";
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(Players(), c.players);
}

INSTANTIATE_TEST_SUITE_P(Typed, PlayersDispatcherNames, ::testing::ValuesIn(NAME_CASES), NameCaseName);

TEST_P(PlayersDispatcherSteps, MessageChangesTheStoreTheListAndThePanels)
{
    const Step& step = GetParam();
    OpenWithPlayers();
    if (!step.listActive.empty())
        SelectInList(step.listActive);
    for (const std::string& message : step.before)
        Send(message);
    typed = step.typed;
    Sent();
    Send(step.message);
    MessageServer::ProcessPostedMessages();
    EXPECT_EQ(Sent(), step.sent);
    EXPECT_EQ(Players(), step.players);
    EXPECT_EQ(ListShown(), step.list);
}

INSTANTIATE_TEST_SUITE_P(Messages, PlayersDispatcherSteps, ::testing::ValuesIn(STEPS), StepName);

TEST_F(PlayersDispatcherTest, SelectingMovesTheMenuMusicToTheChosenPlayersTank)
{
    OpenWithPlayers();
    Sound::GetSoundSystem().FadeInTrack("Menu1", FADE_DONE, true);
    EXPECT_TRUE(IsMusicHeard());
    SelectInList("Bea");
    Send("Players dialog select pressed");
    Sent();
    EXPECT_FALSE(IsMusicHeard()) << "tank 2's music is silence";
    // Closing left the dialog ready to open again.
    Open();
    SelectInList("Tester");
    Send("Players listbox double click");
    Sent();
    EXPECT_TRUE(IsMusicHeard());
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Tester");
}

TEST_F(PlayersDispatcherTest, NewPlayerGetsTheFirstTanksMusic)
{
    OpenWithPlayers();
    PermanentStorage::SetActivePlayer("Bea");
    Send("Players dialog new pressed");
    Send("Players list out");
    typed = "Eve";
    Send("Enter your name ok pressed");
    Sent();
    EXPECT_TRUE(IsMusicHeard());
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Eve");
}

// The opener gets one finish message per closing, and the dialog is ready
// for it to open again even while that message is being handled.
TEST_F(PlayersDispatcherTest, TheOpenerMayReopenTheDialogWhenToldItClosed)
{
    Reopener opener;
    Send("report finish to Reopener");
    Send("set finish message closed");
    Send("Show dialog");
    EXPECT_EQ(FailureOf([] { Send("Players dialog cancel pressed"); }), "");
    EXPECT_EQ(opener.closings, 1);
    SelectInList("Tester");
    EXPECT_EQ(FailureOf([] { Send("Players dialog select pressed"); }), "");
    EXPECT_EQ(opener.closings, 2);
}

// Deleting every other player is a developer's tool: only a store that says
// "dev" lets it run, and asking does not switch the developer's keys on.
TEST_F(PlayersDispatcherTest, DeleteAllIsForDevelopersOnly)
{
    struct Case {
        const char* dev; // "" when the store does not hold it
        std::string players;
        std::string list;
    };
    const Case cases[] = {
        {"", ALL, LIST},
        {"false", ALL, LIST},
        {"true", "Tester active Tester", "*Tester"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("dev ") + c.dev);
        if (PermanentStorage::IsGlobalNameDefined("dev"))
            PermanentStorage::UndefGlobalName("dev");
        if (*c.dev != 0)
            PermanentStorage::SetGlobalBool("dev", std::string(c.dev) == "true");
        for (const char* name : {"Bea", "Cid"})
            if (PermanentStorage::DoesPlayerExist(name))
                PermanentStorage::DeletePlayer(name);
        OpenWithPlayers();
        Send("Delete all players");
        EXPECT_EQ(Players(), c.players);
        EXPECT_EQ(ListShown(), c.list);
        EXPECT_EQ(PermanentStorage::GetGlobalBool("dev"), std::string(c.dev) == "true");
        Send("Players dialog cancel pressed");
    }
}

// A first start: no player yet. The first player made in the name panel is
// the only one the list shows afterwards, and nothing of the time before it
// turns into a player without a name.
TEST_F(PlayersDispatcherTest, TheFirstPlayerOfAStoreWithoutPlayersIsTheOnlyOneListed)
{
    root = ObjectSmartPointer<ControlContainer>();
    PermanentStorage::Unload();
    LoadEmptyStore();
    PermanentStorage::SetGlobalBool("temp:ScreensaverMode", false);
    root = MakeContainer(SCREEN_XML);
    ASSERT_EQ(PermanentStorage::GetActivePlayerName(), "");
    PermanentStorage::SetLocalBool("first main menu enter", true);

    Send("Players dialog new pressed");
    Send("Players list out");
    typed = "Ann";
    Send("Enter your name ok pressed");
    EXPECT_EQ(Players(), "Ann active Ann");
    EXPECT_EQ(FailureOf([this] { Open(); }), "");
    EXPECT_EQ(ListShown(), "*Ann");
    Send("Players dialog cancel pressed");
    // Also in the next run.
    root = ObjectSmartPointer<ControlContainer>();
    PermanentStorage::Commit();
    PermanentStorage::Unload();
    PermanentStorage::Load();
    EXPECT_EQ(Players(), "Ann active Ann");
}

TEST_F(PlayersDispatcherTest, BrokenOrderOfMessagesIsReported)
{
    OpenWithPlayers();
    const std::string refused = "Assertion failed in PlayersDispatcherControl.cpp";
    EXPECT_EQ(Refusal([] { Send("report finish to Someone else"); }), refused);
    EXPECT_EQ(Refusal([] { Send("set finish message again"); }), refused);
    EXPECT_EQ(FailureOf([] { Send("Players dialog cancel pressed"); }), "");
    EXPECT_EQ(Refusal([] { Send("Show dialog"); }), refused);
    EXPECT_EQ(Refusal([] { Send("report finish to "); }), refused);
    SelectInList("Tester");
    // No question asked, nobody to delete: the active player least of all.
    EXPECT_EQ(FailureOf([] { Send("Delete player ok"); }), "");
    // A message it does not know goes to the receiver's default, which reports it.
    EXPECT_NE(FailureOf([] { Send("Players dialog finish"); }).find("Players dialog finish"), std::string::npos);
    EXPECT_EQ(Players(), ALL);
}

} // namespace CZ_TEST_FILE
