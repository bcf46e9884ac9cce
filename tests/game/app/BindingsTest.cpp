#include "LuaFixture.h"
#include "game/core/Ease.h"
#include "game/storage/GameplayConst.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class BindingsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        std::string constants = dir.File("constants.xml");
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
        S::Unload();
        LoadEmptyStore();
        S::SetGlobalInt("a", 41);
        S::SetGlobalBool("bool", true);
        S::SetGlobalFloat("f", 1.5f);
        S::SetGlobalString("s", "text");
        S::CreatePlayer("Anna");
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
    SplinePath<float> spline;
    spline.addKey(0);
    spline.addKey(10);
    spline.addKey(4);
    spline.CalculateGradient(false);
    return spline;
}

} // namespace

// Each script calls bound names as the screen-flow scripts do; the check looks
// at the effect on the C++ side.
TEST_F(BindingsTest, EveryBoundNameReachesItsOperation)
{
    using S = PermanentStorage;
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
             EXPECT_EQ(S::GetGlobalInt("r1"), 41);
             EXPECT_EQ(S::GetGlobalInt("di"), 5);
             EXPECT_TRUE(S::GetGlobalBool("db"));
             EXPECT_EQ(S::GetGlobalFloat("df"), 1.5f);
             EXPECT_EQ(S::GetGlobalString("ds"), "none");
         }},
        {"if PermanentStorage.IsGlobalNameDefined('a') then PermanentStorage.UndefGlobalName('a') end\n"
         "PermanentStorage.SetGlobalBool('still', PermanentStorage.IsGlobalNameDefined('a'))",
         [] {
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
             EXPECT_EQ(S::GetLocalString("ls"), "Annatrue1.5");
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
             EXPECT_TRUE(S::GetGlobalBool("bob"));
             EXPECT_EQ(S::GetActivePlayerName(), "Bob");
             EXPECT_EQ(S::GetGlobalString("active"), "Bob");
         }},
        {"PermanentStorage.BackupActivePlayer('.bak')\n"
         "PermanentStorage.RenamePlayer('Anna', 'Hanna')",
         [] {
             EXPECT_TRUE(S::DoesPlayerExist("Anna.bak"));
             EXPECT_TRUE(S::DoesPlayerExist("Hanna"));
             EXPECT_FALSE(S::DoesPlayerExist("Anna"));
         }},
        {"PermanentStorage.CreatePlayer('Carl')\n"
         "PermanentStorage.SetActivePlayer('Anna')\n"
         "PermanentStorage.DeleteInactivePlayers()",
         [] {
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
             SplinePath<float> expected = ThreeKeys();
             EXPECT_EQ(LuaNumber("values[1]"), expected.getFrame(0, 0.5f));
             EXPECT_EQ(LuaNumber("values[2]"), expected.getGlobalFrame(0.75f));
             EXPECT_EQ(LuaNumber("values[3]"), expected.getGradient(1, 0.25f));
             EXPECT_EQ(LuaNumber("values[4]"), 2.0f);
             EXPECT_EQ(LuaGlobalSpline("s").keys.size(), 3u);
         }},
        {"s = Spline()\ns:addKey(1)\ns:addKey(2)\ns:addKey(3)\nbefore = s:getSectors()\ns:Clear()",
         [] {
             EXPECT_EQ(LuaNumber("before"), 2.0f);
             EXPECT_EQ(LuaNumber("s:getSectors()"), -1.0f);
             EXPECT_TRUE(LuaGlobalSpline("s").keys.empty());
         }},
        {"s = Spline()\ns:addKey(0)\ns:addKey(10)\ns:CalculateGradient(true)",
         [] { EXPECT_EQ(LuaGlobalSpline("s").keys.size(), 3u); }},
        // Number helpers.
        {"Pause()", [] { EXPECT_EQ(LuaStackTop(), 0); }},
        {"", [] {
             EXPECT_EQ(LuaNumber("getPeriod(7.5, 2)"), 1.5f);
             EXPECT_EQ(LuaNumber("getPeriod(-7.5, 2)"), -1.5f);
             EXPECT_EQ(LuaNumber("getPeriod(5, 0)"), 5.0f);
             EXPECT_EQ(LuaNumber("getPeriod(1e30, 3)"), 1e30f - std::trunc(1e30f / 3) * 3);
             EXPECT_EQ(LuaNumber("lerp(10, 20, 0.25)"), 12.5f);
             EXPECT_EQ(LuaNumber("ease(0.1, 0.25, 0.25)"), ease(0.1f, 0.25f, 0.25f));
             EXPECT_EQ(LuaNumber("ease(0.5, 0.25, 0.25)"), 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PrepareStore();
        AssertionThrowScope scope;
        try {
            ScriptMap::RunString(c.script);
        } catch (const AssertionFailedException& failure) {
            ADD_FAILURE() << failure.GetText();
        }
        c.check();
    }
}

TEST_F(BindingsTest, CommitWritesTheStoreFile)
{
    ScriptMap::RunString("PermanentStorage.SetGlobalString('saved', 'pearl')\nPermanentStorage.Commit()");
    EXPECT_NE(StoreText().find("pearl"), std::string::npos);

    PermanentStorage::Unload();
    EXPECT_EQ(FailureOf([] { ScriptMap::RunString("PermanentStorage.Commit()"); }).find("Assertion failed: _isLoaded"),
              0u);
}

TEST_F(BindingsTest, FailuresOfBoundOperationsAreThoseOfTheirClasses)
{
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"GameplayConst.GetInt('Plant Price')", "Int variable Plant Price does not exist"},
        {"PermanentStorage.GetLocalString('nothing')", "String variable nothing does not exist"},
        {"Spline():getGlobalFrame(0.5)", "Assertion failed: !keys.empty()"},
        {"ease(2, 0.25, 0.25)", "Assertion failed: 0.0f <= t && t <= 1.0f"},
        {"Color(1, 2)", "No matching overload found"},
        {"PermanentStorage.SetGlobalBool('b', 1)", "No matching overload found"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(FailureText([&] { ScriptMap::RunString(c.script); }), ::testing::HasSubstr(c.failure))
            << c.script;
}
