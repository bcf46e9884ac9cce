#include "game/storage/store/PermanentStorage.h"

#include "../StoreTestSupport.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/time/TimePauser.h"
#include "game/storage/store/PlayerChangeListener.h"
#include "game/storage/xml/document/XmlDocument.h"
#include "support/Failures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Writes a per-player counter into the store before every commit, and records
// what it saw.
class CommitWatcher : public PlayerChangeListener {
public:
    std::vector<std::string> events;
    std::string storeFile;
    int counter = 0;

    ~CommitWatcher() noexcept(false) override { AllowDestruction(); }

    void BeforePlayerChange() override
    {
        PermanentStorage::SetLocalInt("Play Time", ++counter);
        events.push_back(std::string("before") + (TimePauser::IsPaused() ? " paused " : " running ") +
                         TempDir::Read(storeFile));
    }
    void AfterPlayerChange() override
    {
        events.push_back(std::string("after") + (TimePauser::IsPaused() ? " paused " : " running ") +
                         TempDir::Read(storeFile));
    }
};

class PermanentStorageTest : public StoreTest {};

// A report of an unreadable store that names the file, once: the reader's own
// failures already name it.
::testing::Matcher<const std::string&> ReportNamingOnce(const std::string& fileName)
{
    return ::testing::Truly([fileName](const std::string& output) {
        std::size_t at = output.find(fileName);
        return output.find("Error: Cannot read the store file") != std::string::npos && at != std::string::npos &&
               output.find(fileName, at + 1) == std::string::npos;
    });
}

} // namespace

TEST_F(PermanentStorageTest, EveryValueTypeSurvivesCommitAndRestartInBothScopes)
{
    LoadStore("<Storage><Globals/><ActivePlayer name=\"Ann\"/></Storage>");
    PermanentStorage::SetGlobalInt("Current Tank", -3);
    PermanentStorage::SetGlobalBool("isFullScreen", true);
    PermanentStorage::SetGlobalFloat("Music Volume", 0.65f);
    PermanentStorage::SetGlobalString("Player Title", "Ann & \"Bo\" <1>\t\xE9");
    PermanentStorage::SetLocalInt("Current Tank", 2);
    PermanentStorage::SetLocalBool("isNew", false);
    PermanentStorage::SetLocalFloat("Money", -81.0f);
    PermanentStorage::SetLocalString("Name", "line one\nline two");
    PermanentStorage::SetLocalXml("Tank State",
                                  ParseXml("<ZOrderControlState><Fish kind=\"guppy\"/></ZOrderControlState>"));

    CommitAndReload();

    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Ann");
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Current Tank"), -3);
    EXPECT_EQ(PermanentStorage::GetGlobalBool("isFullScreen"), true);
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.65f);
    EXPECT_EQ(PermanentStorage::GetGlobalString("Player Title"), "Ann & \"Bo\" <1>\t\xE9");
    EXPECT_EQ(PermanentStorage::GetLocalInt("Current Tank"), 2);
    EXPECT_EQ(PermanentStorage::GetLocalBool("isNew"), false);
    EXPECT_EQ(PermanentStorage::GetLocalFloat("Money"), -81.0f);
    EXPECT_EQ(PermanentStorage::GetLocalString("Name"), "line one\nline two");
    ObjectWeakPointer<XmlElement> tree = PermanentStorage::GetLocalXml("Tank State");
    EXPECT_EQ(tree->GetName(), "ZOrderControlState");
    EXPECT_EQ(tree->GetFirstChildElement("Fish")->GetStringAttribute("kind"), "guppy");
}

TEST_F(PermanentStorageTest, StoreFileHasTheWritersLayout)
{
    LoadStore("<Storage><Globals/><ActivePlayer name=\"Bo\"/></Storage>");
    PermanentStorage::SetGlobalFloat("Music Volume", 0.65f);
    PermanentStorage::SetLocalInt("Current Tank", 2);
    PermanentStorage::CreatePlayer("Ann");
    PermanentStorage::SetActivePlayer("Bo");
    PermanentStorage::Commit();
    EXPECT_EQ(StoreText(), "<Storage>\r\n"
                           "\t<Globals>\r\n"
                           "\t\t<Variable name=\"Music Volume\" type=\"float\" value=\"6.500000e-001/0x3F266666\"/>\r\n"
                           "\t</Globals>\r\n"
                           "\t<Player name=\"Ann\"/>\r\n"
                           "\t<Player name=\"Bo\">\r\n"
                           "\t\t<Variable name=\"Current Tank\" type=\"int\" value=\"2\"/>\r\n"
                           "\t</Player>\r\n"
                           "\t<ActivePlayer name=\"Bo\"/>\r\n"
                           "</Storage>");
}

TEST_F(PermanentStorageTest, TemporaryNamesAreNeverWritten)
{
    LoadEmptyStore();
    PermanentStorage::SetGlobalFloat("temp:Time scale", 2.0f);
    PermanentStorage::SetGlobalString("temp:locale", "English");
    PermanentStorage::SetLocalInt("temp:score", 4);
    PermanentStorage::SetGlobalInt("Music Volume", 60);
    CommitAndReload();
    EXPECT_THAT(StoreText(), Not(HasSubstr("temp:")));
    EXPECT_FALSE(PermanentStorage::IsGlobalNameDefined("temp:Time scale"));
    EXPECT_FALSE(PermanentStorage::IsGlobalNameDefined("temp:locale"));
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("temp:score"));
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Music Volume"), 60);
}

TEST_F(PermanentStorageTest, GlobalAndLocalNamesAreApart)
{
    LoadStore("<Storage><Globals/><Player name=\"Ann\"/><ActivePlayer name=\"Ann\"/></Storage>");
    PermanentStorage::SetGlobalInt("Current Tank", 1);
    PermanentStorage::SetLocalInt("Current Tank", 3);
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Current Tank"), 1);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Current Tank"), 3);
    PermanentStorage::UndefLocalName("Current Tank");
    EXPECT_TRUE(PermanentStorage::IsGlobalNameDefined("Current Tank"));
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("Current Tank"));
}

TEST_F(PermanentStorageTest, OrDefReadsDefineMissingVariablesInTheirScope)
{
    LoadEmptyStore();
    EXPECT_EQ(PermanentStorage::GetGlobalFloatOrDef("Sound Volume", 0.5f), 0.5f);
    EXPECT_EQ(PermanentStorage::GetGlobalIntOrDef("Clock", 24), 24);
    EXPECT_EQ(PermanentStorage::GetGlobalBoolOrDef("showFPS", false), false);
    EXPECT_EQ(PermanentStorage::GetGlobalStringOrDef("Theme", "sea"), "sea");
    EXPECT_EQ(PermanentStorage::GetLocalIntOrDef("Cups", 0), 0);
    EXPECT_EQ(PermanentStorage::GetLocalBoolOrDef("isNew", true), true);
    EXPECT_EQ(PermanentStorage::GetLocalFloatOrDef("Money", 10.0f), 10.0f);
    EXPECT_EQ(PermanentStorage::GetLocalStringOrDef("Tank", "one"), "one");
    ObjectSmartPointer<XmlElement> state(new XmlElement("State"));
    EXPECT_EQ(Address(PermanentStorage::GetLocalXmlOrDef("State", state)), Address(state));
    EXPECT_FALSE(PermanentStorage::IsGlobalNameDefined("Cups"));

    CommitAndReload();
    EXPECT_THAT(StoreText(),
                HasSubstr("<Variable name=\"Sound Volume\" type=\"float\" value=\"5.000000e-001/0x3F000000\"/>"));
    EXPECT_EQ(PermanentStorage::GetGlobalIntOrDef("Clock", 12), 24);
    EXPECT_EQ(PermanentStorage::GetLocalStringOrDef("Tank", "two"), "one");
    EXPECT_EQ(PermanentStorage::GetLocalXml("State")->GetName(), "State");
}

TEST_F(PermanentStorageTest, HandWrittenDefaultsReadAndAreWrittenInStoredForm)
{
    LoadStore("<Storage>\n"
              "    <Globals>\n"
              "        <Variable name=\"Music Volume\" type=\"float\" value=\"0.65\"/>\n"
              "        <Variable name=\"Money\" type=\"float\" value=\"10000.0\"/>\n"
              "    </Globals>\n"
              "</Storage>\n");
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.65f);
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("Money"), 10000.0f);
    PermanentStorage::Commit();
    EXPECT_THAT(StoreText(), HasSubstr("value=\"6.500000e-001/0x3F266666\""));
    EXPECT_THAT(StoreText(), HasSubstr("value=\"1.000000e+004/0x461C4000\""));
}

// Values set while no player is active (a first start) are kept, in the file
// under the empty name as earlier versions wrote them, but make no player.
TEST_F(PermanentStorageTest, WithoutActivePlayerLocalValuesAreKeptApartFromThePlayers)
{
    LoadEmptyStore();
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "");
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("Money"));
    PermanentStorage::Commit();
    EXPECT_THAT(StoreText(), Not(HasSubstr("<Player")));
    EXPECT_THAT(StoreText(), HasSubstr("\t<ActivePlayer name=\"\"/>"));

    PermanentStorage::SetLocalInt("Money", 5);
    EXPECT_FALSE(PermanentStorage::DoesPlayerExist(""));
    EXPECT_TRUE(PermanentStorage::GetAllPlayerNames().empty());
    CommitAndReload();
    EXPECT_THAT(StoreText(),
                HasSubstr("\t<Player name=\"\">\r\n\t\t<Variable name=\"Money\" type=\"int\" value=\"5\"/>"));
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 5);
    EXPECT_FALSE(PermanentStorage::DoesPlayerExist(""));
    EXPECT_TRUE(PermanentStorage::GetAllPlayerNames().empty());
}

TEST_F(PermanentStorageTest, ActivePlayerNeedNotExistInTheFile)
{
    LoadStore("<Storage><Globals/><Player name=\"Ann\"/><ActivePlayer name=\"Bo\"/></Storage>");
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Bo");
    EXPECT_FALSE(PermanentStorage::DoesPlayerExist("Bo"));
    PermanentStorage::SetLocalInt("Money", 5);
    EXPECT_TRUE(PermanentStorage::DoesPlayerExist("Bo"));
}

TEST_F(PermanentStorageTest, OnlyTheFirstGlobalsElementIsRead)
{
    LoadStore("<Storage>"
              "<Globals><Variable name=\"a\" type=\"int\" value=\"1\"/></Globals>"
              "<Globals><Variable name=\"b\" type=\"int\" value=\"2\"/></Globals>"
              "<Other/>"
              "</Storage>");
    EXPECT_TRUE(PermanentStorage::IsGlobalNameDefined("a"));
    EXPECT_FALSE(PermanentStorage::IsGlobalNameDefined("b"));
}

// Elements the store does not read load without a word of their data and the
// next commit drops them from the file; each one is logged with the file's name.
TEST_F(PermanentStorageTest, SkippedElementsAreLoggedWithTheFileName)
{
    const std::string variable = "<Variable name=\"Money\" type=\"int\" value=\"5\"/>";
    struct Case {
        std::string store;
        std::string warning; // "" for none
    } cases[] = {
        {"<Storage><Globals>" + variable + "</Globals><Player name=\"Ann\">" + variable +
             "</Player><ActivePlayer name=\"Ann\"/></Storage>",
         ""},
        // A damaged player.
        {"<Storage><Globals/><Playr name=\"Bo\">" + variable + "</Playr></Storage>",
         "an unknown element &lt;Playr&gt;"},
        // A variable outside its set.
        {"<Storage><Globals/>" + variable + "</Storage>", "an unknown element &lt;Variable&gt;"},
        {"<Storage><Globals/><Globals>" + variable + "</Globals></Storage>", "another &lt;Globals&gt; element"},
        {"<Storage><Globals/><ActivePlayer name=\"Ann\"/><ActivePlayer name=\"Bo\"/></Storage>",
         "another &lt;ActivePlayer&gt; element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        std::filesystem::remove(dir.File("log.htm"));
        LoadStore(c.store);
        std::string log = TempDir::Read(dir.File("log.htm"));
        if (c.warning.empty()) {
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(CountOf(log, "Warning : "), 1) << log;
            EXPECT_THAT(log, HasSubstr(StoreFile() + ": " + c.warning + " in &lt;Storage&gt; was skipped"));
        }
        PermanentStorage::Unload();
    }
    // The loading itself is as before: the damaged player is not there.
    LoadStore(cases[1].store);
    EXPECT_FALSE(PermanentStorage::DoesPlayerExist("Bo"));
}

// Numbers that are not wholly numbers load as they always have, so that a
// store keeps its values, but each is logged with the file, the element, the
// line and the text, so that it can be mended.
TEST_F(PermanentStorageTest, NumbersThatAreNotWhollyNumbersLoadAsEverAndAreLogged)
{
    struct Case {
        const char* name;
        const char* type;
        const char* text;
        float loaded;
        const char* readAs;
    };
    const Case cases[] = {
        {"Letters", "int", "abc", 0, "is not a whole number; it is read as 0"},
        {"Tail", "int", "12abc", 12, "is not a whole number; it is read as 12"},
        {"Large", "int", "99999999999", 0, "is not a whole number; it is read as 0"},
        {"Word", "float", "xyz", 0, "is not a number; it is read as 0"},
        {"Half", "float", "0.5kg", 0.5f, "is not a number; it is read as 0.5"},
    };
    std::string store = "<Storage>\n<Globals>\n";
    // Numbers as the program writes them, and as hands do, pass unlogged.
    store += "<Variable name=\"Fine\" type=\"int\" value=\"-42\"/>\n"
             "<Variable name=\"Stored\" type=\"float\" value=\"1.000000e+004/0x461C4000\"/>\n"
             "<Variable name=\"Hand\" type=\"float\" value=\" 2.5 \"/>\n";
    for (const Case& c : cases)
        store += std::string("<Variable name=\"") + c.name + "\" type=\"" + c.type + "\" value=\"" + c.text + "\"/>\n";
    store += "</Globals>\n</Storage>\n";
    LoadStore(store);
    std::string log = TempDir::Read(dir.File("log.htm"));
    EXPECT_EQ(CountOf(log, "Warning : "), int(std::size(cases))) << log;
    int line = 6;
    for (const Case& c : cases) {
        float loaded = std::string(c.type) == "int" ? float(PermanentStorage::GetGlobalInt(c.name))
                                                    : PermanentStorage::GetGlobalFloat(c.name);
        EXPECT_EQ(loaded, c.loaded) << c.name;
        EXPECT_THAT(log, HasSubstr(std::string("attribute 'value' of element &lt;Variable&gt; has the value \"") +
                                   c.text + "\", which " + c.readAs + "\nin file " + StoreFile() + ", line " +
                                   std::to_string(line++)));
    }
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Fine"), -42);
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("Stored"), 10000.0f);
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("Hand"), 2.5f);
}

// A tree the store keeps as a value (a tank's layout) holds numbers too: one
// that is not wholly a number is logged with the store's file and the line
// of its element, read from the stored tree and from a copy of it, as the
// tank reads its layout.
TEST_F(PermanentStorageTest, ALooseNumberInAStoredTreeNamesTheFileAndLine)
{
    LoadStore("<Storage>\n<Globals>\n<Variable name=\"Layout\" type=\"xml\">\n<State>\n"
              "<InsertWaterPlantControl item=\"plant\" x=\"79x0\" y=\"40\"/>\n"
              "<InsertWaterPlantControl item=\"plant\" x=\"12\" y=\"4.5\"/>\n"
              "</State>\n</Variable>\n</Globals>\n</Storage>\n");
    ObjectWeakPointer<XmlElement> stored = PermanentStorage::GetGlobalXml("Layout");
    ASSERT_TRUE(stored != NULL);
    ObjectSmartPointer<XmlElement> copy(new XmlElement(stored));
    for (ObjectWeakPointer<XmlElement> tree : {stored, ObjectWeakPointer<XmlElement>(copy)}) {
        std::filesystem::remove(dir.File("log.htm"));
        ObjectWeakPointer<XmlElement> first = tree->GetFirstChildElement();
        ASSERT_TRUE(first != NULL);
        EXPECT_EQ(first->GetIntAttribute("x"), 79);
        EXPECT_EQ(first->GetNextElement()->GetIntAttribute("y"), 4);
        std::string log = TempDir::Read(dir.File("log.htm"));
        EXPECT_EQ(CountOf(log, "Warning : "), 2) << log;
        EXPECT_THAT(log, HasSubstr("attribute 'x' of element &lt;InsertWaterPlantControl&gt; has the value \"79x0\", "
                                   "which is not a whole number; it is read as 79\nin file " +
                                   StoreFile() + ", line 5"));
        EXPECT_THAT(log, HasSubstr("attribute 'y' of element &lt;InsertWaterPlantControl&gt; has the value \"4.5\", "
                                   "which is not a whole number; it is read as 4\nin file " +
                                   StoreFile() + ", line 6"));
    }
}

// A byte changed in the name of the active player's <Player> tag leaves the
// active player without its data: the store loads as before (the player
// starts afresh, the other name is kept), and the log says so with the place.
TEST_F(PermanentStorageTest, AnActivePlayerThatTheFileDoesNotListIsLogged)
{
    LoadStore("<Storage>\n<Globals/>\n<Player name=\"Playes\">\n"
              "<Variable name=\"Money\" type=\"int\" value=\"5\"/>\n</Player>\n<ActivePlayer name=\"Player\"/>\n"
              "</Storage>\n");
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Player");
    EXPECT_TRUE(PermanentStorage::DoesPlayerExist("Playes"));
    std::string log = TempDir::Read(dir.File("log.htm"));
    EXPECT_EQ(CountOf(log, "Warning : "), 1) << log;
    EXPECT_THAT(log, HasSubstr(StoreFile() +
                               ": the active player \"Player\" is none of the players the file lists "
                               "(\"Playes\"); it starts without their data\nin file " +
                               StoreFile() + ", line 6"));
}

TEST_F(PermanentStorageTest, AccessBeforeLoadAndSecondLoadFail)
{
    WriteStore("<Storage><Globals/></Storage>");
    EXPECT_REFUSED_IN(PermanentStorage::GetGlobalInt("a"), "PermanentStorage.cpp");
    EXPECT_REFUSED_IN(PermanentStorage::SetLocalInt("a", 1), "PermanentStorage.cpp");
    EXPECT_REFUSED_IN(PermanentStorage::Commit(), "PermanentStorage.cpp");
    PermanentStorage::Load();
    EXPECT_REFUSED_IN(PermanentStorage::Load(), "PermanentStorage.cpp");
}

TEST_F(PermanentStorageTest, CommitLetsListenersWriteBeforeTheFileIsWrittenWithTheTimerPaused)
{
    LoadStore("<Storage><Globals/><Player name=\"Ann\"/><ActivePlayer name=\"Ann\"/></Storage>");
    std::string before = StoreText();
    ObjectSmartPointer<CommitWatcher> watcher(new CommitWatcher);
    watcher->storeFile = StoreFile();

    PermanentStorage::Commit();
    ASSERT_EQ(watcher->events.size(), 2u);
    EXPECT_EQ(watcher->events[0], "before paused " + before);
    EXPECT_EQ(watcher->events[1], "after paused " + StoreText());
    EXPECT_THAT(StoreText(), HasSubstr("<Variable name=\"Play Time\" type=\"int\" value=\"1\"/>"));
    EXPECT_FALSE(TimePauser::IsPaused());
    watcher = ObjectSmartPointer<CommitWatcher>();
}

TEST_F(PermanentStorageTest, BrokenStoreFileIsReportedByNameAndKept)
{
    const std::string cases[] = {
        "<Storage><Globals></Storage>", // unbalanced
        "<Storage><Globals><Variable name=\"a\" type=\"double\" value=\"1\"/></Globals></Storage>",
        "<Store><Globals/></Store>",                                                 // wrong root
        "<Storage/>",                                                                // no globals
        "<Storage><Globals/><Player name=\"A\"/><Player name=\"A\"/></Storage>",     // a player twice
        "",                                                                          // empty (a cut-off write)
        "<Storage><Globals><Variable name=\"a\" type=\"int\"/></Globals></Storage>", // no value
        "<Storage><Globals><Variablf name=\"a\" type=\"int\" value=\"1\"/></Globals></Storage>", // a damaged variable
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        WriteStore(text);
        EXPECT_EXIT(
            {
                PermanentStorage::Load();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), ReportNamingOnce(StoreFile()));
        // Neither the failed load nor the start-up's default copy touch it.
        TempDir::Write(dir.File("StorageDefault.xml"), "<Storage><Globals/></Storage>");
        PermanentStorage::PrepareFile(dir.File("StorageDefault.xml"));
        EXPECT_EQ(StoreText(), text);
    }
}

// The refusal names the store file, what is wrong in it and the line of the
// element at fault, and the file, with every player's values, stays as it was.
TEST_F(PermanentStorageTest, LoadFailuresNameTheirCause)
{
    const std::string money = "<Variable name=\"Money\" type=\"int\" value=\"250\"/>";
    struct Case {
        std::string store;
        const char* named;
        const char* line;
    } cases[] = {
        {"<Storage>\n<Globals/>\n<Player name=\"A\">" + money + "</Player>\n<Player name=\"A\"/>\n</Storage>",
         "the player \"A\" twice", "line 4"},
        {"\n<Store><Globals/><Player name=\"A\">" + money + "</Player></Store>", "is <Store>, not <Storage>", "line 2"},
        {"<Storage><Globals/>\n<Player name=\"\">" + money + "</Player>\n\n<Player name=\"\">" + money +
             "</Player></Storage>",
         "the player without a name twice", "line 4"},
    };
    for (const Case& c : cases) {
        WriteStore(c.store);
        EXPECT_EXIT(
            {
                PermanentStorage::Load();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1),
            ::testing::AllOf(RefusedIn("PermanentStorage.cpp"), HasSubstr(StoreFile()), HasSubstr(c.named),
                             HasSubstr(c.line)))
            << c.store;
        EXPECT_EQ(StoreText(), c.store);
    }
}

TEST_F(PermanentStorageTest, MissingStoreFileIsReportedAndNothingIsCreated)
{
    EXPECT_EXIT(
        {
            PermanentStorage::Load();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), ReportNamingOnce(StoreFile()));
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));
}

TEST_F(PermanentStorageTest, StartUpCopiesTheDefaultOnlyWhenThereIsNoStore)
{
    std::string defaultFile = dir.File("StorageDefault.xml");
    TempDir::Write(defaultFile,
                   "<Storage><Globals><Variable name=\"Money\" type=\"int\" value=\"100\"/></Globals></Storage>");
    PermanentStorage::PrepareFile(defaultFile);
    PermanentStorage::Load();
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Money"), 100);
    PermanentStorage::SetGlobalInt("Money", 250);
    PermanentStorage::Commit();

    PermanentStorage::Unload();
    PermanentStorage::PrepareFile(defaultFile);
    PermanentStorage::Load();
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Money"), 250);
}

// A save cut short after the store file was moved to its backup leaves no store
// file. The start-up must bring the backup back before it copies the default,
// or the next commit deletes the backup and all progress with it.
TEST_F(PermanentStorageTest, InterruptedSaveIsRestoredFromTheBackupBeforeTheDefaultIsCopied)
{
    std::string defaultFile = dir.File("StorageDefault.xml");
    TempDir::Write(defaultFile, "<Storage><Globals/></Storage>");
    const std::string progress =
        "<Storage><Globals><Variable name=\"Money\" type=\"int\" value=\"777\"/></Globals></Storage>";
    TempDir::Write(dir.File("Storage.xml.bak"), progress);
    TempDir::Write(dir.File("Storage.xml.new"), "<Storage><Glo"); // the cut-off new file

    PermanentStorage::PrepareFile(defaultFile);
    EXPECT_EQ(StoreText(), progress);
    PermanentStorage::Load();
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Money"), 777);

    PermanentStorage::Commit();
    PermanentStorage::Unload();
    PermanentStorage::PrepareFile(defaultFile);
    PermanentStorage::Load();
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Money"), 777);
    EXPECT_FALSE(std::filesystem::exists(dir.File("Storage.xml.new")));
}

// The default store is copied through the steps of a save. A first start that
// stops or fails at any of them leaves no store file or a whole one, never a
// short one, and the next start loads the default.
TEST_F(PermanentStorageTest, DefaultCopyStoppedOrFailingAtAnyStepLeavesNoShortStore)
{
    struct Stop {};
    struct Case {
        int step;
        bool stop;         // the process stops before the step; else the step's call fails
        bool stored;       // a store file is there afterwards
        const char* error; // what the start reports
    } cases[] = {
        {XmlDocument::SAVE_WRITE_NEW, false, false, ""},
        {XmlDocument::SAVE_FLUSH_NEW, false, false, "Error: Could not flush "},
        {XmlDocument::SAVE_RENAME_NEW, false, false, ""},
        {XmlDocument::SAVE_FLUSH_FOLDER, false, true, ""},
        {XmlDocument::SAVE_WRITE_NEW, true, false, ""},
        {XmlDocument::SAVE_FLUSH_NEW, true, false, ""},
        {XmlDocument::SAVE_RENAME_NEW, true, false, ""},
        {XmlDocument::SAVE_FLUSH_FOLDER, true, true, ""},
    };
    std::string defaultFile = dir.File("StorageDefault.xml");
    const std::string defaultText =
        "<Storage><Globals><Variable name=\"Money\" type=\"int\" value=\"100\"/></Globals></Storage>";
    TempDir::Write(defaultFile, defaultText);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stop ? "stop before step " : "failure of step ") + std::to_string(c.step));
        std::filesystem::remove(StoreFile());
        std::vector<int> steps;
        XmlDocument::SetSaveStepHook([&](int step) {
            steps.push_back(step);
            if (step == c.step && c.stop)
                throw Stop();
            return step == c.step;
        });
        // Not through FailedCheck: its log folder would become the data folder.
        std::string failure;
        try {
            AssertionThrowScope scope;
            PermanentStorage::PrepareFile(defaultFile);
        } catch (const AssertionFailedException& e) {
            failure = e.GetText();
        } catch (const Stop&) {
        }
        XmlDocument::SetSaveStepHook(nullptr);

        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), c.step);
        EXPECT_EQ(failure.substr(0, std::string(c.error).size()), c.error);
        EXPECT_EQ(std::filesystem::exists(StoreFile()), c.stored);
        if (c.stored) {
            EXPECT_EQ(StoreText(), defaultText);
        }
        // A failed copy leaves nothing behind; only a stopped one may.
        if (!c.stop) {
            EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".new"));
        }

        PermanentStorage::PrepareFile(defaultFile);
        EXPECT_EQ(StoreText(), defaultText);
        EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".new"));
    }
}

TEST_F(PermanentStorageTest, DefaultCopyRunsTheWriteStepsOfASaveInOrder)
{
    std::string defaultFile = dir.File("StorageDefault.xml");
    TempDir::Write(defaultFile, "<Storage><Globals/></Storage>");
    std::vector<int> steps;
    XmlDocument::SetSaveStepHook([&](int step) {
        steps.push_back(step);
        return false;
    });
    PermanentStorage::PrepareFile(defaultFile);
    PermanentStorage::PrepareFile(defaultFile);
    XmlDocument::SetSaveStepHook(nullptr);
    // Once: the second start finds the store file and copies nothing.
    EXPECT_EQ(steps, (std::vector<int>{XmlDocument::SAVE_WRITE_NEW, XmlDocument::SAVE_FLUSH_NEW,
                                       XmlDocument::SAVE_RENAME_NEW, XmlDocument::SAVE_FLUSH_FOLDER}));
}

TEST_F(PermanentStorageTest, LoadRestoresTheBackupByItself)
{
    TempDir::Write(dir.File("Storage.xml.bak"),
                   "<Storage><Globals><Variable name=\"a\" type=\"int\" value=\"1\"/></Globals></Storage>");
    PermanentStorage::Load();
    EXPECT_EQ(PermanentStorage::GetGlobalInt("a"), 1);
    EXPECT_TRUE(std::filesystem::exists(StoreFile()));

    // With the store file in place the backup is left alone.
    TempDir::Write(dir.File("Storage.xml.bak"), "<Storage><Globals/></Storage>");
    EXPECT_FALSE(PermanentStorage::RestoreFromBackup());
    EXPECT_THAT(StoreText(), HasSubstr("value=\"1\""));
}

// A store file that is empty or damaged while its backup is good: the damaged
// file is kept aside under a name no earlier one holds, the backup becomes the
// store, the log says so, and the start goes on with the backup's values.
TEST_F(PermanentStorageTest, ADamagedStoreWithAGoodBackupIsSetAsideAndTheBackupLoaded)
{
    const std::string backup =
        "<Storage><Globals><Variable name=\"Money\" type=\"int\" value=\"777\"/></Globals></Storage>";
    struct Case {
        std::string damaged;
        const char* keptAs;
    } cases[] = {
        {"", "Storage.xml.damaged"},
        {"<Storage><Globals><Variable name=\"Mo", "Storage.xml.damaged.1"},
        {"<Store><Globals/></Store>", "Storage.xml.damaged.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptAs);
        WriteStore(c.damaged);
        TempDir::Write(dir.File("Storage.xml.bak"), backup);
        EXPECT_EQ(FailureText([&] {
                      SetDataFolderPath(dir.Folder());
                      PermanentStorage::Load();
                  }),
                  "");
        SetDataFolderPath(dir.Folder());
        EXPECT_TRUE(PermanentStorage::IsLoaded());
        EXPECT_EQ(PermanentStorage::GetGlobalInt("Money"), 777);
        EXPECT_EQ(StoreText(), backup);
        ASSERT_TRUE(std::filesystem::exists(dir.File(c.keptAs)));
        EXPECT_EQ(TempDir::Read(dir.File(c.keptAs)), c.damaged);
        std::string log = TempDir::Read(dir.File("log.htm"));
        EXPECT_THAT(log, HasSubstr("kept as " + dir.File(c.keptAs) + " and the store was loaded from its backup"));
        // The next save keeps the loaded values and a backup of them.
        PermanentStorage::Commit();
        EXPECT_EQ(TempDir::Read(dir.File("Storage.xml.bak")), backup);
        PermanentStorage::Unload();
    }
}

// Without a good backup nothing is moved: the damaged store is reported as
// before and stays where it is, the bad backup too.
TEST_F(PermanentStorageTest, ADamagedStoreWithoutAGoodBackupIsReportedAndKept)
{
    const std::string damaged = "<Storage><Globals>";
    const char* const backups[] = {"", "<Storage><Glo", nullptr};
    for (const char* backup : backups) {
        SCOPED_TRACE(backup == nullptr ? "no backup" : backup);
        WriteStore(damaged);
        std::filesystem::remove(dir.File("Storage.xml.bak"));
        if (backup != nullptr)
            TempDir::Write(dir.File("Storage.xml.bak"), backup);
        EXPECT_EXIT(
            {
                PermanentStorage::Load();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), ReportNamingOnce(StoreFile()));
        EXPECT_EQ(StoreText(), damaged);
        if (backup != nullptr) {
            EXPECT_EQ(TempDir::Read(dir.File("Storage.xml.bak")), backup);
        }
        EXPECT_FALSE(std::filesystem::exists(dir.File("Storage.xml.damaged")));
    }
}

// A first start whose data folder cannot be written (here a file stands where
// the folder should be): the report gives the real cause, the copy of the
// default store, and the system's reason, before the missing store file.
TEST_F(PermanentStorageTest, ADefaultStoreThatCannotBeCopiedIsTheReportedCause)
{
    std::string defaultFile = dir.File("StorageDefault.xml");
    TempDir::Write(defaultFile, "<Storage><Globals/></Storage>");
    TempDir::Write(dir.File("blocker"), "a file, not a folder");
    SetDataFolderPath(dir.File("blocker") + "/");
    PermanentStorage::PrepareFile(defaultFile);
    std::string expected = "Error: The default store " + defaultFile + " could not be copied to " +
                           dir.File("blocker") + "/Storage.xml.new: Not a directory\n\nCannot read the store file";
    EXPECT_EXIT(
        {
            PermanentStorage::Load();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), HasSubstr(expected));
}

} // namespace CZ_TEST_FILE
