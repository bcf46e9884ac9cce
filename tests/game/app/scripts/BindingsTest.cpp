/*
 * Runs short Lua snippets through ScriptMap and checks what they did to the C++ side: the
 * permanent storage, gameplay constants, log, splines, messages, controllers, resources and sound.
 * The tests are mostly tables pairing a script with a C++ check, or with a piece of the expected
 * failure text. BindingsTest supplies the constants file and a store that PrepareStore rebuilds
 * before a case; ServiceBindingsTest adds the global services, with a recording receiver, fake
 * resource builders and a captured sound output. Those services, the store and the Lua state
 * outlive a single case, so the loops and TearDown reset what the next check would otherwise see.
 * ScriptRefusal shortens a failure that travelled back through Lua to the part worth comparing.
 */
#include "game/app/FakeResourceBuilders.h"
#include "game/app/LuaFixture.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/SoundCapture.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/curves/Ease.h"
#include "game/storage/GameplayConst.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <luabind/luabind.hpp>

namespace CZ_TEST_FILE {

namespace {

// What a failure that came back through a script says: for a failed check the
// source file that made it (as RefusalIn gives it), whatever the script put
// before it; for anything else the whole text.
std::string ScriptRefusal(const std::string& text)
{
    // A script failure can carry the Lua place of the call in front of the check's own text. The
    // first refusal found is taken, and text that holds none goes back whole, so a message such as
    // "No matching overload found" can still be searched for.
    std::vector<std::string> refusals = RefusalsWithin(text);
    return refusals.empty() ? text : refusals.front();
}

// Fixture for the bindings that need no running service. PrepareStore is not part of SetUp: a test
// that reads or writes the variables it sets has to call it, once for each case if the cases must
// not see each other's values.
class BindingsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        std::string constants = dir.File("constants.xml");
        // One constant of each type, with spaces in the names, as the getters are asked for them
        // by the full name. The values come back joined as "150 2.5 true tank1" in the constants
        // case. 'Plant Price' is left out on purpose of the list: the failure test asks for it and
        // expects a refusal.
        TempDir::Write(constants, "<GameplayConstants>"
                                  "<Variable name=\"Fish Price\" type=\"int\" value=\"150\"/>"
                                  "<Variable name=\"Hint Delay\" type=\"float\" value=\"2.5\"/>"
                                  "<Variable name=\"Hard Mode\" type=\"bool\" value=\"true\"/>"
                                  "<Variable name=\"First Tank\" type=\"string\" value=\"tank1\"/>"
                                  "</GameplayConstants>");
        GameplayConst::LoadFromFile(constants);
    }

    // A fresh store with the values the scripts read, for the player "Anna".
    void PrepareStore()
    {
        using S = PermanentStorage;
        // The old store goes first, so nothing that an earlier case set, undefined or renamed
        // remains for the next one.
        S::Unload();
        LoadEmptyStore();
        // The checks below are worked out from these values: 41 gives 42 after adding one, and it
        // differs from the default 5, so a default wrongly taken for a defined name would show.
        S::SetGlobalInt("a", 41);
        S::SetGlobalBool("bool", true);
        S::SetGlobalFloat("f", 1.5f);
        S::SetGlobalString("s", "text");
        S::CreatePlayer("Anna");
        // The local variables belong to the active player, so the player has to be created and
        // made active before the SetLocal calls that follow.
        S::SetActivePlayer("Anna");
        S::SetLocalInt("money", 100);
        S::SetLocalString("name", "Anna");
        S::SetLocalBool("flag", true);
        S::SetLocalFloat("speed", 1.5f);
    }
};

// The same keys as the scripts below give their spline.
SplinePath<float> ThreeKeys()
{
    // Three keys make two sectors, 0 to 10 and 10 to 4. One rising and one falling sector give the
    // values and gradients something to differ in.
    SplinePath<float> spline;
    spline.addKey(0);
    spline.addKey(10);
    spline.addKey(4);
    // The gradients must be computed after the last key is added. With false the spline keeps its
    // three keys; with true it gains one, as the two-key case below shows by ending with three.
    spline.CalculateGradient(false);
    return spline;
}

} // namespace

// Each script calls bound names as the screen-flow scripts do; the check looks
// at the effect on the C++ side.
TEST_F(BindingsTest, EveryBoundNameReachesItsOperation)
{
    using S = PermanentStorage;
    // The check runs after the script has ended and reads the result from C++, or from a Lua
    // global the script left behind.
    struct Case {
        const char* script;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Global variables; numbers become ints by truncation toward zero.
        {"PermanentStorage.SetGlobalInt('fish', 7.9)", [] { EXPECT_EQ(S::GetGlobalInt("fish"), 7); }},
        {"PermanentStorage.SetGlobalInt('debt', -2.7)", [] { EXPECT_EQ(S::GetGlobalInt("debt"), -2); }},
        {"PermanentStorage.SetGlobalBool('music', true)", [] { EXPECT_TRUE(S::GetGlobalBool("music")); }},
        {"PermanentStorage.SetGlobalFloat('volume', 0.25)", [] { EXPECT_EQ(S::GetGlobalFloat("volume"), 0.25f); }},
        {"PermanentStorage.SetGlobalString('tank', 'coral')", [] { EXPECT_EQ(S::GetGlobalString("tank"), "coral"); }},
        {"PermanentStorage.SetGlobalInt('b', PermanentStorage.GetGlobalInt('a') + 1)\n"
         "PermanentStorage.SetGlobalBool('nb', not PermanentStorage.GetGlobalBool('bool'))\n"
         "PermanentStorage.SetGlobalFloat('f2', PermanentStorage.GetGlobalFloat('f') * 2)\n"
         "PermanentStorage.SetGlobalString('s2', PermanentStorage.GetGlobalString('s') .. '!')",
         [] {
             // From the prepared values: 41 + 1 = 42, not true = false, 1.5 * 2 = 3 and "text" ..
             // "!" = "text!". Each result is stored under a new name, so the getter and the setter
             // are both exercised.
             EXPECT_EQ(S::GetGlobalInt("b"), 42);
             EXPECT_FALSE(S::GetGlobalBool("nb"));
             EXPECT_EQ(S::GetGlobalFloat("f2"), 3.0f);
             EXPECT_EQ(S::GetGlobalString("s2"), "text!");
         }},
        // A default is stored when the name is undefined, and only then.
        {"PermanentStorage.SetGlobalInt('r1', PermanentStorage.GetGlobalIntOrDef('a', 5))\n"
         "PermanentStorage.GetGlobalIntOrDef('di', 5)\n"
         "PermanentStorage.GetGlobalBoolOrDef('db', true)\n"
         "PermanentStorage.GetGlobalFloatOrDef('df', 1.5)\n"
         "PermanentStorage.GetGlobalStringOrDef('ds', 'none')",
         [] {
             // 'a' already holds 41, so the default 5 is ignored. The other four names are
             // undefined; the script drops what the getters return, so these checks pass only if
             // the getter itself stored the default.
             EXPECT_EQ(S::GetGlobalInt("r1"), 41);
             EXPECT_EQ(S::GetGlobalInt("di"), 5);
             EXPECT_TRUE(S::GetGlobalBool("db"));
             EXPECT_EQ(S::GetGlobalFloat("df"), 1.5f);
             EXPECT_EQ(S::GetGlobalString("ds"), "none");
         }},
        {"if PermanentStorage.IsGlobalNameDefined('a') then PermanentStorage.UndefGlobalName('a') end\n"
         "PermanentStorage.SetGlobalBool('still', PermanentStorage.IsGlobalNameDefined('a'))",
         [] {
             // The script undefines the name, then records what IsGlobalNameDefined says about it,
             // so the answer is checked from both Lua and C++.
             EXPECT_FALSE(S::IsGlobalNameDefined("a"));
             EXPECT_FALSE(S::GetGlobalBool("still"));
         }},
        // The active player's variables.
        {"PermanentStorage.SetLocalInt('cups', 3)\n"
         "PermanentStorage.SetLocalBool('tutorial', false)\n"
         "PermanentStorage.SetLocalFloat('score', 9.5)\n"
         "PermanentStorage.SetLocalString('fish', 'guppy')",
         [] {
             EXPECT_EQ(S::GetLocalInt("cups"), 3);
             EXPECT_FALSE(S::GetLocalBool("tutorial"));
             EXPECT_EQ(S::GetLocalFloat("score"), 9.5f);
             EXPECT_EQ(S::GetLocalString("fish"), "guppy");
             // A player's variable must not appear among the global ones.
             EXPECT_FALSE(S::IsGlobalNameDefined("cups"));
         }},
        {"PermanentStorage.SetLocalInt('li', PermanentStorage.GetLocalInt('money') * 2)\n"
         "PermanentStorage.SetLocalString('ls', PermanentStorage.GetLocalString('name') ..\n"
         "    tostring(PermanentStorage.GetLocalBool('flag')) .. PermanentStorage.GetLocalFloat('speed'))\n"
         "PermanentStorage.SetLocalInt('oi', PermanentStorage.GetLocalIntOrDef('money', 1) +\n"
         "    PermanentStorage.GetLocalIntOrDef('new', 1))\n"
         "PermanentStorage.GetLocalBoolOrDef('nb', true)\n"
         "PermanentStorage.GetLocalFloatOrDef('nf', 0.5)\n"
         "PermanentStorage.GetLocalStringOrDef('ns', 'x')",
         [] {
             EXPECT_EQ(S::GetLocalInt("li"), 200);
             // "Anna" .. "true" .. 1.5. The boolean needs tostring because Lua's concatenation
             // takes strings and numbers but not booleans.
             EXPECT_EQ(S::GetLocalString("ls"), "Annatrue1.5");
             // 'money' exists and gives 100, 'new' does not and gives its default 1, hence 101.
             // The next check shows that the default was stored as well.
             EXPECT_EQ(S::GetLocalInt("oi"), 101);
             EXPECT_EQ(S::GetLocalInt("new"), 1);
             EXPECT_TRUE(S::GetLocalBool("nb"));
             EXPECT_EQ(S::GetLocalFloat("nf"), 0.5f);
             EXPECT_EQ(S::GetLocalString("ns"), "x");
         }},
        {"if PermanentStorage.IsLocalNameDefined('money') then PermanentStorage.UndefLocalName('money') end",
         [] { EXPECT_FALSE(S::IsLocalNameDefined("money")); }},
        // Players.
        {"PermanentStorage.CreatePlayer('Bob')\n"
         "PermanentStorage.SetGlobalBool('bob', PermanentStorage.DoesPlayerExist('Bob'))\n"
         "PermanentStorage.SetActivePlayer('Bob')\n"
         "PermanentStorage.SetGlobalString('active', PermanentStorage.GetActivePlayerName())",
         [] {
             // 'bob' was recorded before the switch of player and 'active' after it, so both had
             // to go to the global variables to be found here.
             EXPECT_TRUE(S::GetGlobalBool("bob"));
             EXPECT_EQ(S::GetActivePlayerName(), "Bob");
             EXPECT_EQ(S::GetGlobalString("active"), "Bob");
         }},
        {"PermanentStorage.BackupActivePlayer('.bak')\n"
         "PermanentStorage.RenamePlayer('Anna', 'Hanna')",
         [] {
             // The backup's name is the active player's name with the suffix added. It is made
             // before the renaming and is not renamed along with the player.
             EXPECT_TRUE(S::DoesPlayerExist("Anna.bak"));
             EXPECT_TRUE(S::DoesPlayerExist("Hanna"));
             EXPECT_FALSE(S::DoesPlayerExist("Anna"));
         }},
        {"PermanentStorage.CreatePlayer('Carl')\n"
         "PermanentStorage.SetActivePlayer('Anna')\n"
         "PermanentStorage.DeleteInactivePlayers()",
         [] {
             // Carl exists but is not active, so he is deleted; Anna, the active player, is kept.
             EXPECT_FALSE(S::DoesPlayerExist("Carl"));
             EXPECT_TRUE(S::DoesPlayerExist("Anna"));
         }},
        // Gameplay constants.
        {"PermanentStorage.SetGlobalString('consts', GameplayConst.GetInt('Fish Price') .. ' ' ..\n"
         "    GameplayConst.GetFloat('Hint Delay') .. ' ' .. tostring(GameplayConst.GetBool('Hard Mode')) ..\n"
         "    ' ' .. GameplayConst.GetString('First Tank'))",
         [] { EXPECT_EQ(S::GetGlobalString("consts"), "150 2.5 true tank1"); }},
        // The log.
        {"WriteToLogColor('tank loaded', 'Green')",
         [this] { EXPECT_EQ(CountOf(LogText(), "Color = Green Face = Verdana>tank loaded</Font>"), 1); }},
        {"WriteToLog('Loading time = 1.25')", [this] { EXPECT_EQ(CountOf(LogText(), "Loading time = 1.25"), 1); }},
        {"counter = TimeCounter('Start time = ')\ncounter:WriteToLog()",
         [this] { EXPECT_THAT(LogText(), ::testing::ContainsRegex("Start time = [0-9]+\\.[0-9][0-9]<")); }},
        // Values.
        {"p = Point(3.9, -2.7)", [] { EXPECT_EQ(LuaGlobalPoint("p"), Point(3, -2)); }},
        {"c = Color(255, 0, 0)", [] { EXPECT_EQ(LuaGlobalColor("c"), Color(255, 0, 0, 255)); }},
        {"c = Color(255, 0, 0, 128.9)", [] { EXPECT_EQ(LuaGlobalColor("c"), Color(255, 0, 0, 128)); }},
        {"s = Spline()\ns:addKey(0)\ns:addKey(10)\ns:addKey(4)\ns:CalculateGradient(false)\n"
         "values = { s:getFrame(0, 0.5), s:getGlobalFrame(0.75), s:getGradient(1, 0.25), s:getSectors() }",
         [] {
             // The expected numbers come from the same spline class used directly, so the
             // comparison can be exact: it tests that the binding passes on the arguments and
             // result, not the curve's mathematics. The arguments 0.5, 0.75 and 0.25 are exact in
             // binary, so nothing is lost between Lua's numbers and float.
             SplinePath<float> expected = ThreeKeys();
             EXPECT_EQ(LuaNumber("values[1]"), expected.getFrame(0, 0.5f));
             EXPECT_EQ(LuaNumber("values[2]"), expected.getGlobalFrame(0.75f));
             EXPECT_EQ(LuaNumber("values[3]"), expected.getGradient(1, 0.25f));
             EXPECT_EQ(LuaNumber("values[4]"), 2.0f);
             EXPECT_EQ(LuaGlobalSpline("s").keys.size(), 3u);
         }},
        {"s = Spline()\ns:addKey(1)\ns:addKey(2)\ns:addKey(3)\nbefore = s:getSectors()\ns:Clear()",
         [] {
             // getSectors is the number of keys less one: 3 - 1 = 2 before Clear, and 0 - 1 = -1
             // for an empty spline. The first value is taken inside the script, as the spline is
             // already empty when the check runs.
             EXPECT_EQ(LuaNumber("before"), 2.0f);
             EXPECT_EQ(LuaNumber("s:getSectors()"), -1.0f);
             EXPECT_TRUE(LuaGlobalSpline("s").keys.empty());
         }},
        {"s = Spline()\ns:addKey(0)\ns:addKey(10)\ns:CalculateGradient(true)",
         [] { EXPECT_EQ(LuaGlobalSpline("s").keys.size(), 3u); }},
        // Number helpers.
        {"Pause()", [] { EXPECT_EQ(LuaStackTop(), 0); }},
        {"",
         [] {
             // The remainder is x - trunc(x / period) * period, so it keeps the sign of x: 7.5 - 3
             // * 2 = 1.5, and -7.5 + 3 * 2 = -1.5. A period of zero gives the value back
             // unchanged.
             EXPECT_EQ(LuaNumber("getPeriod(7.5, 2)"), 1.5f);
             EXPECT_EQ(LuaNumber("getPeriod(-7.5, 2)"), -1.5f);
             EXPECT_EQ(LuaNumber("getPeriod(5, 0)"), 5.0f);
             // The quotient, about 3.3e29, is far beyond the range of an int, so the truncation
             // has to be done in floating point to give this result.
             EXPECT_EQ(LuaNumber("getPeriod(1e30, 3)"), 1e30f - std::trunc(1e30f / 3) * 3);
             EXPECT_EQ(LuaNumber("lerp(10, 20, 0.25)"), 12.5f);
             EXPECT_EQ(LuaNumber("ease(0.1, 0.25, 0.25)"), ease(0.1f, 0.25f, 0.25f));
             // With equal ease-in and ease-out parts the curve is symmetric, so its middle stays
             // at exactly 0.5.
             EXPECT_EQ(LuaNumber("ease(0.5, 0.25, 0.25)"), 0.5f);
         }},
    };
    for (const Case& c : cases) {
        // Names the script in the report of a failed check; the checks are shared lambdas and
        // would not show which row they belong to.
        SCOPED_TRACE(c.script);
        // A new store for each row, so rows can be added, removed or reordered freely as far as
        // the storage goes. The loop does not clear Lua globals, so a script has to assign those
        // that its check reads.
        PrepareStore();
        RunScriptExpectingNoFailure(c.script);
        c.check();
    }
}

TEST_F(BindingsTest, CommitWritesTheStoreFile)
{
    // The value is looked for in the stored text, not through a getter, as a getter would find it
    // in memory even without Commit.
    ScriptMap::RunString("PermanentStorage.SetGlobalString('saved', 'pearl')\nPermanentStorage.Commit()");
    EXPECT_NE(StoreText().find("pearl"), std::string::npos);

    // With the store unloaded there is nothing to commit, so the same call must now fail.
    PermanentStorage::Unload();
    // The failure comes back through the script, after the line of the call.
    std::string failure = FailureOf([] { ScriptMap::RunString("PermanentStorage.Commit()"); });
    EXPECT_EQ(failure.find("[string \"PermanentStorage.Commit()\"]:1: Assertion failed: "), 0u) << failure;
    // The same failure again, this time without the Lua place and reduced to the source file that
    // refused.
    EXPECT_EQ(ScriptRefusal(FailureText([] { ScriptMap::RunString("PermanentStorage.Commit()"); })),
              "Assertion failed in PermanentStorage.cpp");
}

// A failed check inside a bound operation must arrive with its own message, not be swallowed or
// replaced on the way through Lua.
TEST_F(BindingsTest, FailuresOfBoundOperationsAreThoseOfTheirClasses)
{
    struct Case {
        const char* script;
        const char* failure;
    };
    // Three kinds of failure: missing names reported by their storage, checks inside the classes
    // (a spline without keys, an ease position beyond 1), and calls that luabind turns down before
    // the operation runs. Among the last, the number 1 is not accepted where a boolean is wanted.
    const Case cases[] = {
        {"GameplayConst.GetInt('Plant Price')", "Int variable Plant Price does not exist"},
        {"PermanentStorage.GetLocalString('nothing')", "String variable nothing does not exist"},
        {"Spline():getGlobalFrame(0.5)", "Assertion failed in SplinePath.h"},
        {"ease(2, 0.25, 0.25)", "Assertion failed in Ease.h"},
        {"Color(1, 2)", "No matching overload found"},
        {"PermanentStorage.SetGlobalBool('b', 1)", "No matching overload found"},
    };
    // The expected text is matched as a part, since a message that is not a failed check keeps its
    // surroundings, such as the script's place.
    for (const Case& c : cases)
        EXPECT_THAT(ScriptRefusal(FailureText([&] { ScriptMap::RunString(c.script); })),
                    ::testing::HasSubstr(c.failure))
            << c.script;
}

namespace {

// A controller that scripts can make; counts its updates.
class CountingController : public IController {
public:
    // Together with the destructor this counts the living controllers, which shows who destroys an
    // object that a script created.
    CountingController() : IController("counting") { ++alive; }
    ~CountingController() noexcept(false) override { --alive; }
    void Update(float dt) override { updates.push_back(dt); }
    bool IsFinished() override { return finished; }

    // The state is static because the script makes the object and the test never holds a pointer
    // to it. It lasts as long as the process and is not reset between tests.
    static inline int alive = 0;
    static inline std::vector<float> updates;
    static inline bool finished = false;
};

// The services' names: a receiver "Tank", resource lists through stand-in
// builders, and the global sound system on the capture sink with the track
// "music" and the sample "click".
class ServiceBindingsTest : public BindingsTest {
protected:
    void SetUp() override
    {
        BindingsTest::SetUp();
        // The class is added once for the process: the flag is static, so later tests of this
        // fixture skip it. Naming IController as the base is what lets a script pass the object to
        // kernel:addController, and the empty constructor is what lets it write
        // CountingController().
        static bool registered = false;
        if (!registered) {
            luabind::module(
                ScriptMap::GetLuaState())[luabind::class_<CountingController, IController>("CountingController")
                                              .def(luabind::constructor<>())];
            registered = true;
        }
        // Selects the English column of the string workbook. Loading a text file therefore has to
        // come after this line.
        PermanentStorage::SetGlobalString("temp:locale", "English");
        // The global manager now points to a member of this fixture, so TearDown has to take the
        // pointer back before the fixture is destroyed.
        GetResourceManager().SetBuilders(&builders);
    }

    void TearDown() override
    {
        // The resources are dropped while the builders that made them are still set; the manager
        // then forgets the builders, which die with the fixture.
        GetResourceManager().Clear();
        GetResourceManager().SetBuilders(nullptr);
        BindingsTest::TearDown();
    }

    void StartSound()
    {
        // The sink has to be chosen before Init, so that the sound system opens on the capture and
        // the test can measure what it plays.
        bass::SetCaptureSink(true);
        Sound::GetSoundSystem().Init(nullptr);
        // With the sound off, the volume checks would measure silence. The assertion leaves only
        // this helper; the test that called it goes on.
        ASSERT_FALSE(Sound::GetSoundSystem().IsSoundOff());
        Sound::GetSoundSystem().LoadTrack("music", "Common", oggtones::WriteTone(dir, "music.ogg", 441, 2.0));
        Sound::GetSoundSystem().LoadSample("click", oggtones::WriteTone(dir, "click.ogg", 441, 1.0), 2, -1, -101, 1.0f);
    }

    // One frame of sound: the update, then what the next tenth of a second sounds like.
    static double Frame(float dt)
    {
        // Fades and delays move on by dt, while the measured stretch is the same tenth of a second
        // whatever dt is. The update comes first so that the stretch is heard at the new volumes.
        Sound::GetSoundSystem().Update(dt);
        return soundcapture::Heard(soundcapture::Pull(4410));
    }

    // Declared before the receiver that is handed it: members are destroyed in reverse order, so
    // the list is still there if the receiver reports from its destructor.
    Lines heard;
    // Held apart: a receiver may report from its destructor, which the
    // fixture's own destructor may not.
    std::unique_ptr<RecordingReceiver> tank{new RecordingReceiver("Tank", heard)};
    // Records the calls made to it, which lets a test check the order in which a resource was
    // declared and loaded without real pictures.
    FakeResourceBuilders builders;
};

// A string workbook of one string in the English column.
const char* const WORKBOOK =
    "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet><Table>"
    "<Row><Cell><Data>ID</Data></Cell><Cell><Data>Attributes</Data></Cell><Cell><Data>English</Data></Cell></Row>"
    "<Row><Cell><Data>LOADING</Data></Cell><Cell ss:Index=\"3\"><Data>Loading the tank</Data></Cell></Row>"
    "</Table></Worksheet></Workbook>";

} // namespace

TEST_F(ServiceBindingsTest, MessagesControllersAndResourcesReachTheirOperations)
{
    using S = PermanentStorage;
    // Both files have to exist before the loop runs, as the last two scripts load them by path.
    TempDir::Write(dir.File("list.xml"),
                   "<Resources><Textures2D><texture2D id=\"sand\" path=\"sand.png\"/></Textures2D>"
                   "</Resources>");
    TempDir::Write(dir.File("Language.xml"), WORKBOOK);
    struct Case {
        // A string of its own, not a pointer to a literal, because some scripts are put together
        // with the path of the temporary folder.
        std::string script;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"SendMessage('Tank', 'feed')", [&] { EXPECT_EQ(heard, Lines{"Tank:feed"}); }},
        {"SendMessage('post:Tank', 'later')",
         [&] {
             // With the prefix "post:" the message waits in the queue: nothing is heard until the
             // queue is processed, and then it arrives under the plain name "Tank".
             EXPECT_TRUE(heard.empty());
             MessageServer::ProcessPostedMessages();
             EXPECT_EQ(heard, Lines{"Tank:later"});
         }},
        {"function OnFeed(text) SendMessage('Tank', 'lua ' .. text) end\nSendToLua('OnFeed', 'flakes')",
         [&] { EXPECT_EQ(heard, Lines{"Tank:lua flakes"}); }},
        {"PermanentStorage.SetGlobalString('reply', SendMessageReply('Tank', 'get state'))",
         [] { EXPECT_EQ(S::GetGlobalString("reply"), "state of Tank"); }},
        {"PermanentStorage.SetGlobalBool('tank', IsReceiver('Tank'))\n"
         "PermanentStorage.SetGlobalBool('shop', IsReceiver('Shop'))",
         [] {
             EXPECT_TRUE(S::GetGlobalBool("tank"));
             EXPECT_FALSE(S::GetGlobalBool("shop"));
         }},
        // A message's number is truncated; the value is empty unless given.
        {"key = Message('KeyPress', '-27')\nwheel = Message('MouseWheel', 3.9)\nclick = Message('Click')\n"
         "matches = { key:is('KeyPress'), key:is('KeyPress', '-27'), key:is('KeyPress', '27'), key:is('Key') }",
         [] {
             Message key = LuaGlobalMessage("key");
             // The second argument's type decides where it goes: the string '-27' becomes the
             // value and leaves the number 0, while 3.9 below becomes the number 3 and leaves the
             // value empty.
             EXPECT_EQ(key.name + "|" + key.value + "|" + std::to_string(key.number), "KeyPress|-27|0");
             Message wheel = LuaGlobalMessage("wheel");
             EXPECT_EQ(wheel.name + "|" + wheel.value + "|" + std::to_string(wheel.number), "MouseWheel||3");
             EXPECT_EQ(LuaGlobalMessage("click").name, "Click");
             // The name must match in full, so 'Key' does not match 'KeyPress'. A value is
             // compared only when one is given: '-27' matches, '27' does not.
             EXPECT_TRUE(LuaTrue("matches[1] and matches[2] and not matches[3] and not matches[4]"));
         }},
        // The manager owns what it is given: Lua's collection leaves it alone.
        {"kernel:addController(CountingController())\ncollectgarbage()",
         [] {
             Core::ControllerManager& manager = Core::GetControllerManager();
             // The controller is only queued at first and joins the others with AddPending. It is
             // still alive although the script kept no reference and a full collection has run.
             EXPECT_TRUE(manager.HasPending());
             EXPECT_EQ(CountingController::alive, 1);
             manager.AddPending();
             manager.Update(0.5f);
             // The controller gets an update of zero length before the real one of 0.5.
             EXPECT_EQ(CountingController::updates, (std::vector<float>{0.0f, 0.5f}));
             CountingController::finished = true;
             manager.Update(0.5f);
             // Once the controller says it is finished, the next update of the manager destroys
             // it.
             EXPECT_EQ(CountingController::alive, 0);
         }},
        {"LoadResource('" + dir.File("list.xml") + "')",
         [&] {
             EXPECT_NE(GetResourceManager().FindTexture2DRecord("sand"), nullptr);
             // The texture is first declared under its id, then loaded from its path.
             EXPECT_EQ(builders.calls, (Lines{"texture2D sand", "load2D sand.png"}));
         }},
        {"LoadText('" + dir.File("Language.xml") +
             "')\n"
             "PermanentStorage.SetGlobalString('loading', GetResourceString('LOADING'))",
         [] { EXPECT_EQ(S::GetGlobalString("loading"), "Loading the tank"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PrepareStore();
        // PrepareStore has just thrown away the locale that SetUp stored, and the LoadText case
        // needs it to find the English column.
        PermanentStorage::SetGlobalString("temp:locale", "English");
        // The receiver is shared by all the cases, and the checks compare the whole list, so
        // earlier messages must go.
        heard.clear();
        RunScriptExpectingNoFailure(c.script);
        c.check();
    }
}

TEST_F(ServiceBindingsTest, SoundCallsPlayOnTheGlobalSoundSystemWithTheirArgumentsInOrder)
{
    StartSound();
    ScriptMap::RunString("Sound:SetMusicVolume(60)\nSound:FadeInTrack('music', 1.0, true)");
    // Half of the one-second fade toward 60 gives 60 * 0.5 = 30. The tolerances in this test allow
    // for measuring a real signal.
    EXPECT_NEAR(Frame(0.5f), 30, 3) << "half way into the fade";
    // 0.5 + 0.6 = 1.1 seconds is past the end of the fade, so the volume stays at the full 60.
    EXPECT_NEAR(Frame(0.6f), 60, 3);
    ScriptMap::RunString("Sound:SetMusicVolume(40)");
    EXPECT_NEAR(Frame(0.1f), 40, 3);
    ScriptMap::RunString("Sound:FadeOutAllTracks(0.5)");
    // 0.6 seconds outlast the fade of 0.5, so nothing is left to hear.
    EXPECT_NEAR(Frame(0.6f), 0, 1);

    ScriptMap::RunString("Sound:DelayPlayTrack('music', 0.5, 0.2, true)");
    EXPECT_NEAR(Frame(0.3f), 0, 1) << "still waiting";
    // This update brings the total to 0.6 seconds, past the delay of 0.5. The level is not checked
    // here, as the fade-in may be anywhere on its way; the next 0.3 seconds outlast its 0.2.
    Frame(0.3f);
    EXPECT_NEAR(Frame(0.3f), 40, 3) << "started and faded in";
    // The ducking follows one update behind: down over half a second.
    ScriptMap::RunString("Sound:SetLowVolumeTime(3, 0.5)");
    Frame(0.1f);
    Frame(0.5f);
    // 40 * 0.5 = 20: the second argument is the share of the music volume that remains.
    EXPECT_NEAR(Frame(0.1f), 20, 3) << "lowered to half";
    ScriptMap::RunString("Sound:FadeOutTrack('music', 0.2)");
    // The music has to be silent before the sample is measured, since the capture hears everything
    // that plays.
    EXPECT_NEAR(Frame(0.3f), 0, 1);

    ScriptMap::RunString("Sound:SetSoundVolume(30)\nSound:PlaySample('click')");
    // No update comes between the script and the measurement: the sample starts at the sound
    // volume of 30, not at the music volume of 40.
    EXPECT_NEAR(soundcapture::Heard(soundcapture::Pull(4410)), 30, 3) << "centred, at the sound volume";
    ScriptMap::RunString("Sound:SetSoundVolume(10)");
    // The new volume also reaches the sample that is already playing, again without an update.
    EXPECT_NEAR(soundcapture::Heard(soundcapture::Pull(4410)), 10, 2);

    struct Case {
        const char* script;
        const char* failure;
    };
    // Unknown names, a volume above 100, a low-volume share above 1 and fades of zero length are
    // refused by the sound system's own checks. Scripts pass such values straight through, so the
    // failure names SoundSystemImpl.cpp and not the binding.
    const Case failures[] = {
        {"Sound:PlaySample('splash')", "Assertion failed in SoundSystemImpl.cpp"},
        {"Sound:PlayTrack('radio', true)", "Assertion failed in SoundSystemImpl.cpp"},
        {"Sound:SetSoundVolume(101)", "Assertion failed in SoundSystemImpl.cpp"},
        {"Sound:SetLowVolumeTime(3, 2)", "Assertion failed in SoundSystemImpl.cpp"},
        {"Sound:DelayPlayTrack('music', 1, 0, true)", "Assertion failed in SoundSystemImpl.cpp"},
        {"Sound:FadeInTrack('music', 0, true)", "Assertion failed in SoundSystemImpl.cpp"},
    };
    for (const Case& c : failures)
        EXPECT_THAT(ScriptRefusal(FailureText([&] { ScriptMap::RunString(c.script); })),
                    ::testing::HasSubstr(c.failure))
            << c.script;
    // Undoes StartSound, so that later tests do not find the device still open on the capture
    // sink.
    bass::BASS_Free();
    bass::SetCaptureSink(false);
}

TEST_F(ServiceBindingsTest, FailuresOfServiceCallsAreThoseOfTheirClasses)
{
    struct Case {
        const char* script;
        const char* failure;
    };
    TempDir::Write(dir.File("Language.xml"), WORKBOOK);
    // With a text file loaded, the failure for 'NOWHERE' is about that one string and not about an
    // empty set of strings.
    GetResourceManager().LoadText(dir.File("Language.xml"));
    // A receiver that does not exist is reported by name, while 'lua:' without a function and the
    // name 'null' fail a check in the message server. The number 5 is no controller and Message
    // needs at least a name, so luabind turns both calls down before they reach their operation.
    const Case cases[] = {
        {"SendMessage('Shop', 'open')", "Message receiver 'Shop' not found"},
        {"SendMessageReply('Shop', 'get state')", "Message receiver 'Shop' not found"},
        {"SendMessage('lua:', 'x')", "Assertion failed in MessageServer.cpp"},
        {"SendMessage('null', 'x')", "Assertion failed in MessageServer.cpp"},
        {"GetResourceString('NOWHERE')", "String resource 'NOWHERE' not found"},
        {"LoadResource('missing.xml')", "missing.xml"},
        {"kernel:addController(5)", "No matching overload found"},
        {"Message()", "No matching overload found"},
        {"CloseApplication()", "Assertion failed in wrap_Services.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(ScriptRefusal(FailureText([&] { ScriptMap::RunString(c.script); })),
                    ::testing::HasSubstr(c.failure))
            << c.script;
}

} // namespace CZ_TEST_FILE
