/*
 * Runs the level script in the program's Lua state against a small set of test levels and checks
 * what its functions answer. The fixture runs the script file and builds the locations and the
 * visibility cache; the tests then call functions by name or send messages to the script as the
 * screens do. Most steps go through Run, which turns a failed assertion of the program into a test
 * failure. Settings reach the script through the player's store, so mode, hints and exit type are
 * written there before the calls that depend on them.
 */
#include "LevelTextureFixture.h"

#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/hiddenobject/levels/ObjectsVisibilityPicture.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The name goes into the text as it is, so it must not hold characters that XML would need
// escaped.
ObjectSmartPointer<XmlElement> ReceiverElement(const std::string& name)
{
    return ParseXml("<receiver><messageReceiver name=\"" + name + "\"/></receiver>");
}

// The loading screen as the script sees it: what it was told, and whether the
// level's textures were all loaded by then.
class LoadingScreen : public MessageReceiver {
public:
    // Takes the name the script reports to. The vector belongs to the test and must outlive this
    // receiver, so the test declares it first.
    explicit LoadingScreen(std::vector<std::string>& heard)
        : MessageReceiver(ReceiverElement("LevelLoadingControl")), _heard(heard)
    {
    }
    void ReceiveMessage(const std::string& message) override
    {
        // Read at the moment of delivery, so an "animate" sent too early is recorded with the
        // other ending. The comparison is exact: the loading has to end on 1 itself, not near it.
        bool loaded = PermanentStorage::GetLocalFloat("Load level progress") == 1.0f;
        _heard.push_back(message + (loaded ? " when loaded" : " before the end of the loading"));
    }

private:
    std::vector<std::string>& _heard;
};

// The level script of the test levels in the program's Lua state, with the
// locations and the visibility cache of the test levels.
class LevelScriptTest : public LevelTextureTest {
public:
    ~LevelScriptTest() noexcept override {}

protected:
    void SetUp() override
    {
        // First, since the base enters the folder of the test levels and the paths below are
        // relative to it.
        LevelTextureTest::SetUp();
        // Another test may have closed the program's one state since.
        if (!FailureText([] { ScriptMap::GetLuaState(); }).empty()) {
            // Reached when asking for the state fails, that is when there is none. A newly opened
            // state knows none of the program's functions, so the bindings are registered before
            // the script runs in it.
            ScriptMap::OpenLuaState();
            ScriptMap::RegisterLuaBindings();
        }
        // The server is handed the address of a fixture member, which is why TearDown takes it
        // back before the fixture goes.
        MessageServer::SetLuaFunctionCaller(&caller);
        // The Lua state outlives a single test, so the script is run anew for each one.
        Run([] { ScriptMap::RunFile("levels/LevelScript.lua"); });
        locations = MakeLocations("levels/Levels.xml");
        visibility = ObjectSmartPointer<ObjectsVisibility>(new ObjectsVisibility(
            ParseXml("<ObjectsVisibility variable=\"global:ComputeObjectsVisibility\"><CacheFile "
                     "value=\"levels/Visibility.xml\"/><messageReceiver name=\"ObjectsVisibility\"/>"
                     "</ObjectsVisibility>")));
        // The loading calls the pump while it works. There is no screen to draw here, so an empty
        // function stands in; the base's TearDown removes it.
        LevelResourceManager::SetFramePump([] {});
    }

    void TearDown() override
    {
        // Let go while the store and the level folder are still in place; the base's TearDown
        // takes both away.
        visibility = ObjectSmartPointer<ObjectsVisibility>();
        MessageServer::SetLuaFunctionCaller(nullptr);
        LevelTextureTest::TearDown();
    }

    // Runs a step whose every check must pass; a failure becomes the test's.
    static void Run(const std::function<void()>& step)
    {
        // While the scope lives, a failed assertion throws. The step ends at that point, but the
        // test goes on after Run, so a later step must not count on an earlier one having
        // finished.
        AssertionThrowScope scope;
        try {
            step();
        } catch (const AssertionFailedException& failure) {
            ADD_FAILURE() << failure.GetText();
        }
    }

    // Answers are read as floats here, flags and whole numbers too, so a yes is 1.0 and a no is
    // 0.0.
    static float Call(const std::string& name) { return ScriptMap::CallLuaFunction<float>(name); }
    static float Call(const std::string& name, float value) { return ScriptMap::CallLuaFunction<float>(name, value); }

    ScriptMapLuaFunctionCaller caller;
    ObjectSmartPointer<ObjectsVisibility> visibility;
};

} // namespace

TEST_F(LevelScriptTest, TheFunctionsTheLevelsCallAnswerNumbers)
{
    // The order matters, as the clicks add up from Clicks_Init on. The hits at 1.0 and 2.5 lie 1.5
    // apart and earn a bonus of 10; the one at 9.0 comes 6.5 after the second and earns nothing.
    Run([] {
        ScriptMap::CallLuaFunction("Clicks_Init");
        ScriptMap::CallLuaFunction("Clicks_AddHit", 1.0f);
        ScriptMap::CallLuaFunction("Clicks_AddHit", 2.5f);
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("Clicks_GetLastClickSpeedBonus"), 10) << "a quick second hit";
        ScriptMap::CallLuaFunction("Clicks_AddHit", 9.0f);
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("Clicks_GetLastClickSpeedBonus"), 0) << "a slow third hit";
        ScriptMap::CallLuaFunction("Clicks_AddMiss", 10.0f);
        // Three hits and one miss: three clicks of four, or 75 in a hundred.
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("GetAccuracyBonus"), 75);
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("GetMegaBonus"), 0);
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("GetNextPrice", 3), 25);
    });

    // Where a function stands twice, the rows show two sides of it: Clicks_GetTimeToHintFlash
    // answers 20 for 0 but hands 4.5 back unchanged.
    struct Case {
        const char* function;
        float argument;
        float expected;
    };
    const Case cases[] = {
        {"Clicks_GetTimeToHintFlash", 0, 20},       {"Clicks_GetTimeToHintFlash", 4.5f, 4.5f},
        {"GetPenaltyFishSpeed", 5, 1.5f},           {"GetPenaltyFishSpeed", 100, 3},
        {"GetPenaltyFishInScareSpeed", 0.5f, 2.5f}, {"GetSpeedupByDistance", 200, 1.5f},
        {"GetSwimInTimeScale1", 0, 0.5f},           {"GetSwimInTimeScale2", 0.5f, 1.5f},
        {"GetSwimOutTimeScale2", 1, 0.5f},          {"GetSwimOutTimeScale3", 0.5f, 1.5f},
        {"GetSwimOutTimeScale1", 0, 0.25f},         {"GetSwimOutTimeScale4", 10, 1.5f},
    };
    Run([&] {
        for (const Case& c : cases)
            EXPECT_NEAR(Call(c.function, c.argument), c.expected, 1e-5) << c.function << "(" << c.argument << ")";
        EXPECT_EQ(Call("GetVisibilityMin"), 0.2f);
        EXPECT_EQ(Call("GetVisibilityMax"), 1.0f);
        // IsExpensive takes no argument: its answer follows from the last GetNextPrice. That was
        // asked for 3 above, so it says no here, and yes once the price for 5 has been asked.
        EXPECT_EQ(Call("IsExpensive"), 0.0f);
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("GetNextPrice", 5), 35);
        EXPECT_EQ(Call("IsExpensive"), 1.0f) << "the fifth find";
        EXPECT_EQ(Call("GetEtalonBaseMultiplier"), 1.0f);
        EXPECT_EQ(Call("GetBasePrice"), 10.0f);
        EXPECT_EQ(Call("GetBaseMultiplier"), 1.0f);
    });

    // The visibility of a picture of the current level is its seen share.
    Run([] {
        // The cache's key is the level file, a "#" and the thing's id. The script is given the id
        // alone and has to find the current level's file itself, which for a new player is that of
        // location 01.
        const ObjectsVisibility::Picture& cached =
            *ObjectsVisibility::GetPictures().at("levels/01/dive.xml#star").GetUnchecked();
        // A partly hidden thing is needed: for a fully visible one the share is 1, and a script
        // that answers 1 for everything would pass.
        ASSERT_LT(cached.GetVisiblePixels(), cached.GetOpaquePixels()) << "the shell lies over the star";
        float star = ScriptMap::CallLuaFunction<float>("GetVisibilityOfObject", std::string("star"));
        EXPECT_NEAR(star, cached.GetVisiblePixels() / cached.GetOpaquePixels(), 1e-5);
    });

    // The level's money and bonuses from the player's store.
    // The field keeps the level's money as an int.
    PermanentStorage::SetLocalInt("temp:Level money", 13);
    // Three hints are worth 30 below, and a won level brings a time bonus of 50.
    PermanentStorage::SetLocalInt("nHints", 3);
    PermanentStorage::SetLocalString("temp:Exit type", "win");
    Run([] {
        // The amount is whole already, so rounding has to leave it alone.
        ScriptMap::CallLuaFunction("RoundLevelMoney");
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 13);
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("GetHintBonus"), 30);
        EXPECT_EQ(ScriptMap::CallLuaFunction<int>("GetTimeBonus"), 50);
        // Nothing is compared for the music: the two calls just have to run without a failed
        // assertion.
        ScriptMap::CallLuaFunction("StartGameMusic");
        ScriptMap::CallLuaFunction("FinishGameMusic");
    });
}

TEST_F(LevelScriptTest, ISpyFuncLoadsTheLevelBeforeTheScreenOpensAndMovesOnWhenItIsLeft)
{
    std::vector<std::string> heard;
    ObjectSmartPointer<LoadingScreen> screen(new LoadingScreen(heard));
    // Set back to 0, so that a progress of 1 can come from this loading alone.
    PermanentStorage::SetLocalFloat("Load level progress", 0);

    // As the loading screen sends it: posted, so it runs from the GUI's delivery.
    MessageServer::SendMessage("post:lua:ISpyFunc", "Load level start");
    // The posted message waits until here, and the whole loading runs inside this one call.
    // Comparing the full list also refuses a second "animate".
    Run([] { MessageServer::ProcessPostedMessages(); });
    EXPECT_EQ(heard, std::vector<std::string>({"animate when loaded"}));
    EXPECT_TRUE(GetLevelResourceManager().IsUploaded());
    EXPECT_GT(DeviceTextureBytes(), 0);

    MessageServer::SendMessage("post:lua:ISpyFunc", "Load level done");
    Run([] { MessageServer::ProcessPostedMessages(); });
    // The script's flag is not a function, so a small one is defined to answer it as 1 or 0. It
    // stays in the state and is called again after the exit.
    ScriptMap::RunString("function LevelShown() if LevelScript.shown then return 1 end return 0 end");
    EXPECT_EQ(ScriptMap::CallLuaFunction<int>("LevelShown"), 1);

    PermanentStorage::SetLocalString("temp:Exit type", "win");
    // Without "post:" the message is handled before SendMessage returns, so the results can be
    // checked right away. The exit type has to be stored by then, since a won level raises
    // CurrentN.
    Run([] { MessageServer::SendMessage("lua:ISpyFunc", "Exit"); });
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), 1);
    EXPECT_EQ(PermanentStorage::GetLocalString("CurrentLocation"), "02");
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentN"), 1);
    EXPECT_FALSE(GetLevelResourceManager().IsUploaded());
    EXPECT_EQ(DeviceTextureBytes(), 0) << "the level's pictures were let go";
    // Still the one message from the loading: leaving the level tells the loading screen nothing.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(ScriptMap::CallLuaFunction<int>("LevelShown"), 0);
}

// Every number the levels ask the script for, over the arguments a level
// gives, lies in the range its caller can use: times and speeds above 0,
// prices and bonuses whole and not negative, visibilities shares of a picture.
TEST_F(LevelScriptTest, EveryFunctionAnswersANumberInItsRange)
{
    // The upper bound belongs to the range; the lower one does so just where lowIncluded is set.
    // With whole set, the arguments are rounded down and the answers must have no fraction.
    struct Range {
        const char* function;
        float argumentFrom, argumentTo;
        float low, high;
        bool lowIncluded;
        bool whole;
    };
    const Range ranges[] = {
        {"Clicks_GetTimeToHintFlash", 0, 60, 0, 120, false, false},
        {"GetPenaltyFishSpeed", 0, 300, 0, 5, false, false},
        {"GetPenaltyFishInScareSpeed", 0, 10, 0, 20, false, false},
        {"GetSpeedupByDistance", 0, 1200, 0, 5, false, false},
        {"GetSwimInTimeScale1", 0, 1, 0, 3, false, false},
        {"GetSwimInTimeScale2", 0, 1, 0, 3, false, false},
        {"GetSwimOutTimeScale2", 0, 1, 0, 3, false, false},
        {"GetSwimOutTimeScale3", 0, 1, 0, 3, false, false},
        {"GetSwimOutTimeScale1", 0, 30, 0, 3, false, false},
        {"GetSwimOutTimeScale4", 0, 30, 0, 3, false, false},
        {"GetNextPrice", 0, 40, 1, 1000, true, true},
    };
    // Twelve steps give thirteen arguments, both ends included: for 0 to 300 they are 0, 25, 50
    // and so on up to 300.
    const int SAMPLES = 12;
    Run([&] {
        ScriptMap::CallLuaFunction("Clicks_Init");
        for (const Range& r : ranges)
            for (int i = 0; i <= SAMPLES; ++i) {
                float argument = r.argumentFrom + (r.argumentTo - r.argumentFrom) * float(i) / SAMPLES;
                if (r.whole)
                    argument = std::floor(argument);
                float value = Call(r.function, argument);
                EXPECT_TRUE(r.lowIncluded ? value >= r.low : value > r.low)
                    << r.function << "(" << argument << ") = " << value;
                EXPECT_LE(value, r.high) << r.function << "(" << argument << ")";
                if (r.whole) {
                    EXPECT_EQ(value, std::floor(value)) << r.function << "(" << argument << ")";
                }
            }
    });

    // A gold rush pays a coin's twenty and a little more, in fractions.
    PermanentStorage::SetLocalString("CurrentMode", "goldrush");
    Run([&] {
        EXPECT_FLOAT_EQ(Call("GetNextPrice", 0), 20);
        // Read as a float: an int would lose the fraction that is checked here.
        const float later = Call("GetNextPrice", 4);
        EXPECT_GT(later, 20);
        EXPECT_NE(later, std::floor(later));
        for (int found = 1; found <= 12; ++found)
            EXPECT_TRUE(Call("IsExpensive") == 0 || Call("IsExpensive") == 1);
    });
    // Back to the classic mode, because the mode also decides which level file the visibility
    // checks below look up.
    PermanentStorage::SetLocalString("CurrentMode", "submersion");

    // The clicks of a level and the bonuses of its end: whole, not negative.
    PermanentStorage::SetLocalInt("nHints", 2);
    PermanentStorage::SetLocalString("temp:Exit type", "time");
    Run([&] {
        // Hits at 0, 4, 8 up to 20 and misses at 1, 5, 9 up to 21, so the times rise from click to
        // click.
        ScriptMap::CallLuaFunction("Clicks_Init");
        for (int i = 0; i < 6; ++i) {
            ScriptMap::CallLuaFunction("Clicks_AddHit", float(4 * i));
            ScriptMap::CallLuaFunction("Clicks_AddMiss", float(4 * i + 1));
            float bonus = Call("Clicks_GetLastClickSpeedBonus");
            EXPECT_GE(bonus, 0);
            EXPECT_EQ(bonus, std::floor(bonus));
        }
        for (const char* bonus : {"GetHintBonus", "GetTimeBonus", "GetAccuracyBonus", "GetMegaBonus"}) {
            float value = Call(bonus);
            EXPECT_GE(value, 0) << bonus;
            EXPECT_LE(value, 1000) << bonus;
            EXPECT_EQ(value, std::floor(value)) << bonus;
        }
        EXPECT_EQ(Call("GetTimeBonus"), 0) << "no time bonus when the time ran out";
        for (const char* figure : {"GetBaseMultiplier", "GetEtalonBaseMultiplier", "GetBasePrice"}) {
            EXPECT_GT(Call(figure), 0) << figure;
            EXPECT_LE(Call(figure), 1000) << figure;
        }
    });

    // The visibility of every thing of the classic levels is a share, within
    // the bounds for most of them.
    const float low = Call("GetVisibilityMin");
    const float high = Call("GetVisibilityMax");
    EXPECT_GE(low, 0);
    EXPECT_LT(low, high);
    EXPECT_LE(high, 1);
    for (const char* location : {"01", "02", "03"}) {
        PermanentStorage::SetLocalString("CurrentLocation", location);
        // For location 01 this is "levels/01/dive.xml#". The cache holds the pictures of several
        // levels, and the script resolves an id against the current location, so that is stored
        // first.
        const std::string prefix = Locations::GetCurrentLevelFile() + "#";
        int inRange = 0, all = 0;
        for (const auto& entry : ObjectsVisibility::GetPictures()) {
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a test for the prefix.
            if (entry.first.rfind(prefix, 0) != 0)
                continue;
            const std::string id = entry.first.substr(prefix.size());
            float share = 0;
            Run([&] { share = ScriptMap::CallLuaFunction<float>("GetVisibilityOfObject", id); });
            EXPECT_GE(share, 0) << entry.first;
            EXPECT_LE(share, 1) << entry.first;
            ++all;
            if (low <= share && share <= high)
                ++inRange;
        }
        // Keeps the checks above from passing on an empty or nearly empty level. Up to five things
        // of a location may then lie outside the script's bounds.
        EXPECT_GT(all, 60) << location;
        EXPECT_GE(inRange, all - 5) << location << ": the things are seen enough to be asked for";
    }
}

} // namespace CZ_TEST_FILE
