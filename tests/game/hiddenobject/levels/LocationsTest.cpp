/*
 * Checks how the next location and game mode are chosen, stored and described. A test writes a
 * levels file and a player's state, lets Locations choose, and reads the result back from the
 * store. Because the choice is random, some tests gather the outcomes of many seeds, while others
 * repeat the draws by hand from the same seed and predict the result. The rest cover a restart, a
 * change of player, the script's queries and the refusals, which must name what is wrong.
 */
#include "LevelFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/gui/factory/DefinitionFactory.h"
#include "game/hiddenobject/levels/HiddenObjectLevels.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/levels/LevelModes.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Outcome = std::pair<std::string, std::string>; // location, mode
using Outcomes = std::set<Outcome>;

// These are the texts stored as "CurrentMode"; they also end the "LocationLastIn_" names in the
// store.
const char* const SUB = LevelModes::SUBMERSION;
const char* const DIVER = LevelModes::DIVER;
const char* const COLLECTOR = LevelModes::COLLECTOR;
const char* const GOLD = LevelModes::GOLDRUSH;

// The player's state before "Next": the level just played and what came before.
struct State {
    // Past the end of the default list of stages, so a state made without further settings leads
    // to a random choice. The level chosen next is then stage 5.
    int stage = 4;
    std::string location = "01";
    std::string mode = SUB;
    std::string oldMode = DIVER;
    // "id classic diver collector gold" per location.
    std::vector<std::string> plays;
    // The locations played recently, which the choice leaves out, and for each mode the location
    // it was last played in.
    std::vector<std::string> recent;
    std::map<std::string, std::string> lastIn;
};

// Turns "02 3 1 2 4" into a Location with id 02, classic 3, diver 1, collector 2 and gold 4. An
// empty list gives an empty PlaysCount.
std::string PlaysXml(const std::vector<std::string>& plays)
{
    std::string text = "<PlaysCount>";
    for (const std::string& entry : plays) {
        // Seven characters and the closing zero, matching the %7s below. An entry needs all five
        // fields, since the numbers have no starting value.
        char id[8];
        int classic, diver, collector, gold;
        std::sscanf(entry.c_str(), "%7s %d %d %d %d", id, &classic, &diver, &collector, &gold);
        text += "<Location id=\"" + std::string(id) + "\" classic=\"" + std::to_string(classic) + "\" diver=\"" +
                std::to_string(diver) + "\" collector=\"" + std::to_string(collector) + "\" gold=\"" +
                std::to_string(gold) + "\"/>";
    }
    return text + "</PlaysCount>";
}

// Writes the whole state, so that nothing of an earlier choice remains. Locations must have been
// built before, because Load at the end fills them.
void Apply(const State& state)
{
    PermanentStorage::SetLocalInt("CurrentStage", state.stage);
    PermanentStorage::SetLocalString("CurrentLocation", state.location);
    PermanentStorage::SetLocalString("CurrentMode", state.mode);
    PermanentStorage::SetLocalString("OldMode", state.oldMode);
    PermanentStorage::SetLocalXml("PlaysCount", ParseXml(PlaysXml(state.plays)));
    std::string recent = "<LocationsLast>";
    for (const std::string& id : state.recent)
        recent += "<Location id=\"" + id + "\"/>";
    PermanentStorage::SetLocalXml("LocationsLast", ParseXml(recent + "</LocationsLast>"));
    // The modes that the state does not name must have no entry at all, so the names are removed
    // before the given ones are set.
    for (const char* mode : {SUB, DIVER, COLLECTOR, GOLD})
        if (PermanentStorage::IsLocalNameDefined(std::string("LocationLastIn_") + mode))
            PermanentStorage::UndefLocalName(std::string("LocationLastIn_") + mode);
    for (const auto& entry : state.lastIn)
        PermanentStorage::SetLocalString("LocationLastIn_" + entry.first, entry.second);
    // The plays and recent locations are also held in memory; without this the choice would work
    // on the old ones.
    Locations::Load();
}

Outcome Current()
{
    return {PermanentStorage::GetLocalString("CurrentLocation"), PermanentStorage::GetLocalString("CurrentMode")};
}

// One rule of the choice: the levels file, the state before it and the outcomes it may lead to.
struct ChoiceCase {
    const char* name;
    LevelTest::Settings settings;
    State state;
    // Every outcome that the seeds bring, and nothing else.
    Outcomes expected;
};

// The order differs from that of the plays: gold stands before the two collector weights here, but
// last in a plays entry. The first collector weight holds until that mode has been played in every
// location, the second from then on.
LevelTest::Settings Weights(float classic, float diver, float gold, float collector0, float collector1,
                            const char* lastSize = "1", int minStage3 = 2)
{
    LevelTest::Settings s;
    float weights[5] = {classic, diver, gold, collector0, collector1};
    std::copy(weights, weights + 5, s.weights);
    // The size is text, so that a test can also write one the program must refuse.
    s.lastSize = lastSize;
    // The third entry belongs to location "03", the one that becomes available at a later stage.
    s.minStage[2] = minStage3;
    return s;
}

// Works on its own copy of the state, so the caller's stays as it was.
State With(State s, std::vector<std::string> plays, std::vector<std::string> recent = {})
{
    s.plays = std::move(plays);
    s.recent = std::move(recent);
    return s;
}

// The other fields keep their defaults: location 01 has just been played, at stage 4.
State Modes(const char* mode, const char* oldMode)
{
    State s;
    s.mode = mode;
    s.oldMode = oldMode;
    return s;
}

// Enough for both outcomes of a case to turn up where it has two; one that never came would fail
// the comparison of the sets.
constexpr int SEEDS = 60;
// Multiplied by the number of the run. The largest seed is 400 * 104729 = 41891600, which fits an
// unsigned int.
constexpr unsigned SEED_SPREAD = 104729;

class LocationsTest : public LevelTest {};

} // namespace

TEST_F(LocationsTest, ANewPlayerBeginsWithTheFirstStageAndTheStagesComeInOrder)
{
    BuildLocations();
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), 0);
    EXPECT_EQ(Current(), Outcome("01", SUB));
    EXPECT_EQ(PermanentStorage::GetLocalString("OldMode"), "");
    EXPECT_TRUE(Locations::IsSubmersion());
    EXPECT_EQ(Locations::GetCurrentLevelFile(), "levels/01/dive.xml");

    MessageServer::SendMessage("Locations", "Next");
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), 1);
    EXPECT_EQ(Current(), Outcome("02", SUB));
    // The stages leave the previous mode alone.
    EXPECT_EQ(PermanentStorage::GetLocalString("OldMode"), "");
    // The play is counted for the level that was left, not for the one just entered.
    EXPECT_EQ(Locations::GetLocations().at("01")->GetClassicPlays(), 1);

    // Stage 2 is past the list: a random choice, which brings the location new at stage 2.
    MessageServer::SendMessage("Locations", "Next");
    // Location 01 was not the last one played, yet it cannot come up: a location whose first stage
    // has been reached goes before the draw.
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), 2);
    EXPECT_EQ(Current().first, "03");
    EXPECT_EQ(PermanentStorage::GetLocalString("OldMode"), SUB);
}

TEST_F(LocationsTest, OnlyWonOrTimedOutLevelsCountAsFinishedButEveryLevelCountsAsPlayed)
{
    BuildLocations();
    // The number is CurrentN after the row, a running total, so the rows depend on their order: a
    // win makes it 1, a timeout 2, and giving up leaves it at 2.
    const std::pair<const char*, int> cases[] = {{"none", 0}, {"give up", 0}, {"win", 1}, {"time", 2}, {"give up", 2}};
    int played = 0;
    for (const auto& c : cases) {
        PermanentStorage::SetLocalString("temp:Exit type", c.first);
        MessageServer::SendMessage("Locations", "Next");
        ++played;
        EXPECT_EQ(PermanentStorage::GetLocalIntOrDef("CurrentN", 0), c.second) << c.first;
        EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), played);
    }
    // Summed over the locations and modes, because the choice is random once the stages are used
    // up and the plays may fall anywhere.
    int total = 0;
    for (const auto& entry : Locations::GetLocations())
        total += entry.second->GetTotalPlays();
    EXPECT_EQ(total, played);
}

TEST_F(LocationsTest, TheChoiceKeepsItsRulesForEverySeed)
{
    // The next stage is 1, which the list of two still holds, so its second entry is taken without
    // a draw.
    State stage0;
    stage0.stage = 0;
    LevelTest::Settings twoStages;
    twoStages.stages = "<Stage location=\"01\" mode=\"submersion\"/><Stage location=\"03\" mode=\"goldrush\"/>";
    // The choice is made for stage 5, the very stage at which the case's settings bring in
    // location 03.
    State newAt5 = Modes(SUB, DIVER);
    newAt5.stage = 4;
    // Also new at stage 5, but with a recent size of 2 location 03 stays recent beside 01, and 02
    // is all that is left.
    State newButRecent = With(Modes(SUB, DIVER), {}, {"03"});
    newButRecent.stage = 4;
    // Location 01 has just been played and 02 was the last one in gold rush, which leaves 03.
    State lastInMode = Modes(SUB, DIVER);
    lastInMode.lastIn[GOLD] = "02";

    // Some rows give a weight to a mode that must not come out. After two classic levels the
    // classic weight of 4 counts for nothing and gold rush is certain; a diver weight of 2 is of
    // no use while no location has two classic plays. For collector, 3 plays in 02 against 1 in 03
    // decide for 03.
    const ChoiceCase cases[] = {
        {"the stages come first", twoStages, stage0, {{"03", GOLD}}},
        {"the level just played is recent", Weights(1, 0, 0, 0, 0), Modes(SUB, DIVER), {{"02", SUB}, {"03", SUB}}},
        {"the last location of the new mode is left out", Weights(0, 0, 1, 0, 0), lastInMode, {{"03", GOLD}}},
        {"a location new at this stage is certain", Weights(1, 0, 0, 0, 0, "1", 5), newAt5, {{"03", SUB}}},
        {"unless it is recent", Weights(1, 0, 0, 0, 0, "2", 5), newButRecent, {{"02", SUB}}},
        {"before its stage a location is never chosen",
         Weights(1, 0, 0, 0, 0, "1", 9),
         Modes(SUB, DIVER),
         {{"02", SUB}}},
        {"diver only where the classic mode was played twice",
         Weights(0, 1, 0, 0, 0),
         With(Modes(SUB, SUB), {"02 2 0 0 0", "03 1 0 0 0"}),
         {{"02", DIVER}}},
        {"no location ready for diver: the mode is drawn again",
         Weights(0, 2, 1, 0, 0),
         Modes(SUB, DIVER),
         {{"02", GOLD}, {"03", GOLD}}},
        {"only diver weighed and none ready: the first mode",
         Weights(0, 1, 0, 0, 0),
         Modes(SUB, DIVER),
         {{"02", SUB}, {"03", SUB}}},
        {"collector goes where it was played least",
         Weights(0, 0, 0, 1, 1),
         With(Modes(SUB, DIVER), {"01 0 0 0 0", "02 0 0 3 0", "03 0 0 1 0"}),
         {{"03", COLLECTOR}}},
        {"a mode just played turns into the classic one",
         Weights(0, 1, 0, 0, 0),
         Modes(DIVER, SUB),
         {{"02", SUB}, {"03", SUB}}},
        {"no third classic level running", Weights(4, 0, 1, 0, 0), Modes(SUB, SUB), {{"02", GOLD}, {"03", GOLD}}},
        {"only the classic mode weighed after two: it stays, rather than hang",
         Weights(1, 0, 0, 0, 0),
         Modes(SUB, SUB),
         {{"02", SUB}, {"03", SUB}}},
    };
    for (const ChoiceCase& c : cases) {
        BuildLocations(WriteLevels(c.settings));
        Outcomes seen;
        for (int seed = 1; seed <= SEEDS; ++seed) {
            // Needed for each seed, since the choice before has changed the store. The seeding
            // comes after it, right before the choice, so that the draws begin at the seed.
            Apply(c.state);
            Random::Srand(unsigned(seed));
            Locations::ChooseNext();
            seen.insert(Current());
        }
        // The sets must be equal: an outcome that is missing fails just as a forbidden one does.
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST_F(LocationsTest, TheLocationIsPickedByTheInverseOfItsPlaysInTheMode)
{
    BuildLocations(WriteLevels(Weights(1, 0, 0, 0, 0)));
    // Location 01 has just been played and drops out. A location's weight is 1 / (1 + plays): 1
    // for 02 and 0.5 for 03, together 1.5.
    State state = With(Modes(SUB, DIVER), {"01 0 0 0 0", "02 0 0 0 0", "03 1 0 0 0"});
    int third = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        // The draws in order: the mode, then one per candidate (02 with weight 1, 03 with 0.5).
        Random::Srand(unsigned(seed));
        // Two draws are passed over, that of the mode and that of 02. The third belongs to 03 and
        // decides whether it takes the place of 02.
        Random::Rand();
        Random::Rand();
        int r = Random::Rand();
        // The draw is spread over the total of 1.5, less a little to stay below it, and 03 wins if
        // it falls within its own 0.5. That holds for draws up to 10929 of 32767, a third of them.
        bool expectThird = float(r) * (1.5f - 0.001f) * (1.0f / 32767.0f) <= 0.5f;

        Apply(state);
        // The same seed again, so that the choice meets the very draws looked at above.
        Random::Srand(unsigned(seed));
        Locations::ChooseNext();
        EXPECT_EQ(Current().first, expectThird ? "03" : "02") << "seed " << seed;
        third += expectThird;
    }
    // A third of the picks, as the weights 1 and 0.5 give.
    EXPECT_NEAR(third / 300.0, 1.0 / 3, 0.08);
}

TEST_F(LocationsTest, TheModeIsDrawnByItsWeightWithTheCollectorWeightOfThePlaysSoFar)
{
    // Classic 4, diver 2, gold rush 1, and for collector 2 at first and 1 later.
    BuildLocations(WriteLevels(Weights(4, 2, 1, 2, 1)));
    struct Case {
        const char* name;
        std::vector<std::string> plays;
        float collectorWeight;
    };
    // In the first case location 02 has no collector play yet, so the first weight still counts;
    // in the second all three have one or more.
    const Case cases[] = {
        {"collector not played everywhere", {"01 0 0 1 0", "02 0 0 0 0", "03 0 0 1 0"}, 2},
        {"collector played everywhere", {"01 0 0 1 0", "02 0 0 2 0", "03 0 0 1 0"}, 1},
    };
    for (const Case& c : cases) {
        Apply(With(Modes(SUB, DIVER), c.plays));
        std::map<std::string, int> counts;
        for (int i = 1; i <= 400; ++i) {
            // Seeds far apart: the first values of neighbouring seeds lie close together.
            unsigned seed = unsigned(i) * SEED_SPREAD;
            Random::Srand(seed);
            float total = 4 + 2 + 1 + c.collectorWeight;
            float v = float(Random::Rand()) * (total - 0.001f) * (1.0f / 32767.0f);
            // The modes lie one after another on the scale: classic below 4, diver below 6, gold
            // rush below 7 and collector above. A value of 6.5 is thus gold rush.
            std::string expected = v < 4 ? SUB : v < 6 ? DIVER : v < 7 ? GOLD : COLLECTOR;
            Random::Srand(seed);
            // This is the bare draw: diver is accepted here although no location has the two
            // classic plays it needs. Drawing again for that reason is left to ChooseNext.
            std::string mode = Locations::ChooseMode();
            EXPECT_EQ(mode, expected) << c.name << ", seed " << seed;
            ++counts[mode];
        }
        // The total is 9 in the first case and 8 in the second, so collector should come up in
        // about 2/9 and 1/8 of the draws.
        float total = 7 + c.collectorWeight;
        EXPECT_NEAR(counts[COLLECTOR] / 400.0, c.collectorWeight / total, 0.06) << c.name;
        EXPECT_NEAR(counts[SUB] / 400.0, 4 / total, 0.08) << c.name;
    }
}

TEST_F(LocationsTest, TheStoredStateComesBackAfterARestart)
{
    BuildLocations();
    // Stays set for all five levels, so each counts as finished and CurrentN ends at 5.
    PermanentStorage::SetLocalString("temp:Exit type", "win");
    for (int i = 0; i < 5; ++i) {
        // Added before "Next", while the level just played is still the current one; "found0"
        // therefore goes to location 01.
        Locations::FindCurrentLocation()->AddLastObject("found" + std::to_string(i));
        MessageServer::SendMessage("Locations", "Next");
    }
    // Copies of the state before the restart. The later levels are drawn without a fixed seed, so
    // there are no fixed names to compare with.
    std::map<std::string, std::vector<int>> plays;
    std::map<std::string, std::list<std::string>> objects;
    for (const auto& entry : Locations::GetLocations()) {
        const Location& l = *entry.second.GetUnchecked();
        plays[entry.first] = {l.GetClassicPlays(), l.GetDiverPlays(), l.GetCollectorPlays(), l.GetGoldPlays()};
        objects[entry.first] = l.GetLastObjects();
    }
    std::list<std::string> recent = Locations::GetLastLocations();
    Outcome current = Current();
    ASSERT_EQ(recent.size(), 1u);

    // Stands for the restart: what was not committed is gone after Unload, and Load reads the rest
    // back.
    PermanentStorage::Commit();
    PermanentStorage::Unload();
    PermanentStorage::Load();
    PermanentStorage::SetGlobalString("temp:locale", "English");
    BuildLocations();

    EXPECT_EQ(Current(), current);
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentStage"), 5);
    EXPECT_EQ(PermanentStorage::GetLocalInt("CurrentN"), 5);
    EXPECT_EQ(Locations::GetLastLocations(), recent);
    for (const auto& entry : Locations::GetLocations()) {
        const Location& l = *entry.second.GetUnchecked();
        EXPECT_EQ(plays[entry.first],
                  std::vector<int>({l.GetClassicPlays(), l.GetDiverPlays(), l.GetCollectorPlays(), l.GetGoldPlays()}))
            << entry.first;
        EXPECT_EQ(objects[entry.first], l.GetLastObjects()) << entry.first;
    }
    EXPECT_EQ(objects["01"].front(), "found0");
}

TEST_F(LocationsTest, StoredEntriesOfLocationsTheFileNoLongerHasAreSkipped)
{
    // The test levels have no location "07". In all three stored lists it stands before one they
    // do have, so skipping it must not end the reading.
    PermanentStorage::SetLocalXml("PlaysCount",
                                  ParseXml("<PlaysCount><Location id=\"07\" classic=\"9\" diver=\"9\" "
                                           "collector=\"9\" gold=\"9\"/><Location id=\"02\" classic=\"3\" "
                                           "diver=\"1\" collector=\"2\" gold=\"4\"/></PlaysCount>"));
    PermanentStorage::SetLocalXml("LastObjects",
                                  ParseXml("<LastObjects><Location id=\"07\"><object objectId=\"gone\"/></Location>"
                                           "<Location id=\"01\"><object objectId=\"star\"/></Location></LastObjects>"));
    PermanentStorage::SetLocalXml(
        "LocationsLast", ParseXml("<LocationsLast><Location id=\"07\"/><Location id=\"02\"/></LocationsLast>"));
    // An empty text means that no check failed during the build.
    EXPECT_EQ(FailureText([&] { BuildLocations(); }), "");
    ASSERT_EQ(Locations::GetLocations().size(), 3u);
    const Location& second = *Locations::GetLocations().at("02").GetUnchecked();
    EXPECT_EQ(second.GetClassicPlays(), 3);
    EXPECT_EQ(second.GetDiverPlays(), 1);
    EXPECT_EQ(second.GetCollectorPlays(), 2);
    EXPECT_EQ(second.GetGoldPlays(), 4);
    // The current location is 01, as for a new player, so its stored object is the answer.
    EXPECT_EQ(Locations::GetCurrentLastObjects(), std::list<std::string>({"star"}));
    EXPECT_EQ(Locations::GetLastLocations(), std::list<std::string>({"02"}));
}

TEST_F(LocationsTest, ALevelsFileTheChoiceCannotWorkWithIsRefusedByName)
{
    // The two settings break one rule each: there must be a first stage to begin with, and the
    // number of recent locations cannot be below zero.
    LevelTest::Settings noStage;
    noStage.stages = "";
    LevelTest::Settings negative;
    negative.lastSize = "-1";
    const std::pair<LevelTest::Settings, const char*> cases[] = {
        {noStage, "\"StagesList\" has no \"Stage\""},
        {negative, "\"LastLocationsSize\" value -1 is negative"},
    };
    for (const auto& c : cases) {
        std::string file = WriteLevels(c.first, "refused.xml");
        std::string failure = FailedCheck([&] { BuildLocations(file); });
        // The whole text is compared, so the file's name and the offending value belong to what is
        // checked.
        EXPECT_EQ(failure, "Error: Levels file \"refused.xml\": " + std::string(c.second));
    }
    TempDir::Write(data.folder.File("bare.xml"), "<Levels><LocationsList/></Levels>");
    EXPECT_EQ(FailedCheck([&] { BuildLocations("bare.xml"); }),
              "Error: Levels file \"bare.xml\": element \"Levels\" has no child \"StagesList\"");
}

// A location the levels file or the store names that the levels file does not
// list, a list without locations and a stored mode nothing knows: each refusal
// names what is not there and the levels file.
TEST_F(LocationsTest, WhatIsNotThereIsNamedWithTheLevelsFile)
{
    LevelTest::Settings strayStage;
    strayStage.stages = "<Stage location=\"09\" mode=\"submersion\"/>";
    std::string stray = WriteLevels(strayStage, "stray.xml");
    std::string normal = WriteLevels(LevelTest::Settings(), "normal.xml");
    std::string listless = WriteLevels(LevelTest::Settings(), "listless.xml");
    std::string text = TempDir::Read(data.folder.File(listless));
    // Cuts from the first entry to the end of the list, which leaves an empty LocationsList and
    // the rest of the file as it was. The space after "<Location" keeps the search from stopping
    // at the list's own tag.
    TempDir::Write(data.folder.File(listless),
                   text.substr(0, text.find("<Location ")) + text.substr(text.find("</LocationsList>")));
    const struct {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> named;
    } cases[] = {
        {"a first stage the list lacks",
         [&] {
             // The stray stage may be refused by the build or by the question for the level file,
             // as both are inside the call.
             BuildLocations(stray);
             Locations::GetCurrentLevelFile();
         },
         {"\"09\"", "\"stray.xml\""}},
        {"a stored location the list lacks",
         [&] {
             BuildLocations(normal);
             // Stored after the build, so the refusal has to come from "Next", which cannot count
             // a play for a location it does not find.
             PermanentStorage::SetLocalInt("CurrentStage", 0);
             PermanentStorage::SetLocalString("CurrentLocation", "07");
             MessageServer::SendMessage("Locations", "Next");
         },
         {"\"07\"", "\"normal.xml\""}},
        {"no location at all", [&] { BuildLocations(listless); }, {"\"LocationsList\"", "\"listless.xml\""}},
        {"a stored mode with no description",
         [&] {
             BuildLocations(normal);
             PermanentStorage::SetLocalString("CurrentMode", "swimming");
             Locations::GetModeDescription();
         },
         {"\"swimming\""}},
    };
    for (const auto& c : cases) {
        // Each begins as a new player does.
        for (const char* stored : {"CurrentLocation", "CurrentMode"})
            if (PermanentStorage::IsLocalNameDefined(stored))
                PermanentStorage::UndefLocalName(stored);
        // The failure has to come from the named source file and contain all the given texts.
        EXPECT_TRUE(Refuses(c.call, "Locations.cpp", c.named)) << c.what;
        // A second Locations is refused as long as the first is remembered, so both the object and
        // the record of it go before the next case.
        locations = ObjectSmartPointer<Locations>();
        Locations::ForgetConstructionsForTest();
    }
}

TEST_F(LocationsTest, AStoredModeNoLocationKnowsIsNamedWithTheLocation)
{
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"the level file of the mode", [] { Locations::GetCurrentLevelFile(); }},
        {"counting the play", [] { MessageServer::SendMessage("Locations", "Next"); }},
    };
    for (const auto& c : cases) {
        BuildLocations();
        // The location itself is fine here, so the refusal comes from Location.cpp and names the
        // location along with the mode.
        PermanentStorage::SetLocalString("CurrentMode", "swimming");
        EXPECT_TRUE(Refuses(c.call, "Location.cpp", {"location \"01\"", "level mode \"swimming\""})) << c.what;
        locations = ObjectSmartPointer<Locations>();
        Locations::ForgetConstructionsForTest();
    }
}

TEST_F(LocationsTest, AStoredModeOfNoKnownKindHasNoDescriptionAndIsNamed)
{
    // No Locations are built in this test: the mode source reads the stored mode by itself.
    PermanentStorage::SetLocalString("CurrentMode", "swimming");
    EXPECT_TRUE(Refuses([] { GetLevelMode().GetModeDescription(); }, "LevelModeSource.cpp", {"mode \"swimming\""}));
}

TEST_F(LocationsTest, TheScriptsQueriesAnswerThePlaysOfTheCurrentLocation)
{
    BuildLocations();
    // Stored after the build, so Load has to take the plays up. One classic and two collector
    // plays make the total of 3 in the first row.
    PermanentStorage::SetLocalXml("PlaysCount",
                                  ParseXml("<PlaysCount><Location id=\"01\" classic=\"1\" diver=\"0\" collector=\"2\" "
                                           "gold=\"0\"/></PlaysCount>"));
    Locations::Load();
    const std::pair<const char*, const char*> cases[] = {
        {"Get current location usings", "3"},
        {"Get current location usings in submersion", "1"},
        {"Get current location usings in collector", "2"},
        {"Get current location usings in diver", "0"},
        {"Get current location usings in current mode", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageServer::SendMessageReply("Locations", c.first), c.second) << c.first;
    // An unknown ending is refused with the full query in the text, not answered with 0.
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessageReply("Locations", "Get current location usings in x"); },
                        "Locations.cpp", {"\"Get current location usings in x\""}));
    EXPECT_TRUE(
        Refuses([] { MessageServer::SendMessage("Locations", "Previous"); }, "Locations.cpp", {"\"Previous\""}));
    // The query is a known one this time; what cannot be resolved is the stored mode it refers to.
    PermanentStorage::SetLocalString("CurrentMode", "swimming");
    EXPECT_TRUE(
        Refuses([] { MessageServer::SendMessageReply("Locations", "Get current location usings in current mode"); },
                "Locations.cpp", {"\"swimming\""}));
}

TEST_F(LocationsTest, EveryModeHasItsLevelFile)
{
    BuildLocations();
    // Classic and diver share one level file, while collector and gold rush have their own.
    const std::pair<const char*, const char*> cases[] = {{SUB, "levels/01/dive.xml"},
                                                         {DIVER, "levels/01/dive.xml"},
                                                         {COLLECTOR, "levels/01/collect.xml"},
                                                         {GOLD, "levels/01/gold.xml"}};
    for (const auto& c : cases) {
        PermanentStorage::SetLocalString("CurrentMode", c.first);
        EXPECT_EQ(Locations::GetCurrentLevelFile(), c.second) << c.first;
    }
    // The last row has left gold rush as the current mode.
    EXPECT_TRUE(Locations::IsGoldRush());
}

TEST_F(LocationsTest, ALocationKeepsTheLastTwentyFourFoundObjectsOnce)
{
    BuildLocations();
    ObjectWeakPointer<Location> location = Locations::FindCurrentLocation();
    // Of "o0" to "o29" the oldest six drop out, since 30 - 24 = 6, and "o6" becomes the first.
    for (int i = 0; i < 30; ++i)
        location->AddLastObject("o" + std::to_string(i));
    // Already in the list, so nothing may change: added once more it would stand last in place of
    // "o29", and "o6" would have been pushed out.
    location->AddLastObject("o10");
    std::list<std::string> kept = location->GetLastObjects();
    ASSERT_EQ(kept.size(), 24u);
    EXPECT_EQ(kept.front(), "o6");
    EXPECT_EQ(kept.back(), "o29");
}

TEST_F(LocationsTest, TheDefinitionFactoryBuildsTheLevelDefinitionsByName)
{
    RegisterHiddenObjectLevels();
    // The second call shows that registering may be repeated.
    RegisterHiddenObjectLevels();
    EXPECT_TRUE(GetDefinitionTable(DefinitionFactoryLink::GAME_OBJECTS).Has("ObjectsVisibility"));
    // The factory is to make the first Locations of the run, so the record of earlier ones is
    // cleared.
    Locations::ForgetConstructionsForTest();
    GetLevelResourceManager().ForgetLevels();
    ObjectSmartPointer<Definition> definition = CreateDefinition(
        ParseXml("<Locations path=\"levels/Levels.xml\"><messageReceiver name=\"Locations\"/></Locations>"));
    EXPECT_TRUE(definition.IsKindOf<Locations>());
    EXPECT_EQ(Locations::GetLocations().size(), 3u);
    // One chooser per run: a second one is refused.
    EXPECT_TRUE(Refuses(
        [] {
            // It has another receiver name than the first, so the refusal does not rest on a name
            // used twice.
            CreateDefinition(
                ParseXml("<Locations path=\"levels/Levels.xml\"><messageReceiver name=\"null\"/></Locations>"));
        },
        "Locations.cpp", {"<Locations>"}));
    definition = ObjectSmartPointer<Definition>();
}

TEST_F(LocationsTest, TheModeIsDescribedByItsString)
{
    BuildLocations();
    GetResourceManager().LoadText("levels/LevelStrings.xml");
    const std::pair<const char*, const char*> cases[] = {
        {SUB, "Find the things on the list."},
        {DIVER, "Dive ten times"},
        {GOLD, "Gold lies scattered about"},
        // Each location has its own collection.
        {COLLECTOR, "Collect the ten shells"},
    };
    for (const auto& c : cases) {
        PermanentStorage::SetLocalString("CurrentMode", c.first);
        // A match at position 0 means that the description begins with the given text.
        EXPECT_EQ(Locations::GetModeDescription().rfind(c.second, 0), 0u) << c.first;
    }
    // The mode is still collector from the last row, so the new text comes from the change of
    // location alone.
    PermanentStorage::SetLocalString("CurrentLocation", "03");
    EXPECT_EQ(Locations::GetModeDescription(), "Collect the ten pearls of the deep.");
}

TEST_F(LocationsTest, ChangingThePlayerTakesUpThatPlayersPlays)
{
    // The plays are stored while "Q" is active and so belong to that player. "P" is made active
    // again before the build, which must therefore find no plays for 02.
    PermanentStorage::CreatePlayer("Q");
    PermanentStorage::SetActivePlayer("Q");
    PermanentStorage::SetLocalXml("PlaysCount", ParseXml("<PlaysCount><Location id=\"02\" classic=\"7\" diver=\"0\" "
                                                         "collector=\"0\" gold=\"0\"/></PlaysCount>"));
    PermanentStorage::SetActivePlayer("P");
    BuildLocations();
    EXPECT_EQ(Locations::GetLocations().at("02")->GetClassicPlays(), 0);
    // There is no call to Load here: the change of player alone has to bring in the other plays.
    PermanentStorage::SetActivePlayer("Q");
    EXPECT_EQ(Locations::GetLocations().at("02")->GetClassicPlays(), 7);
    // A new player's current level is the first stage's.
    EXPECT_EQ(Current(), Outcome("01", SUB));
}

} // namespace CZ_TEST_FILE
