/*
 * Checks how ISpyTargets chooses a level's targets for submersion, diver, collector and gold rush,
 * marks the items that belong to them and counts them down as they are found. Apart from the last
 * one, a test loads a level with LoadWithTargets, acts on the targets inside Run, and compares the
 * lines that Heard returns with the messages meant for the panel. The target list, the numbers on
 * the items and those messages all describe the same choice, so they are checked against one
 * another. The last test builds its own unfit levels and expects failures that name the level
 * file.
 */
#include "game/hiddenobject/items/ItemLevelFixture.h"

#include "game/core/geometry/Random.h"
#include "game/hiddenobject/targets/ISpyTargets.h"
#include "support/Failures.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Names = std::vector<std::string>;

// Heard gives a message behind its receiver's name and a colon, so this prefix turns a message
// text into the line to expect.
const char* const PANEL = "ISpyTargetsControl:";

// The groups of a single enabled, unfound item in the classic level.
const std::set<std::string> SINGULAR = {"thing01", "thing02", "thing03", "thing04", "thing05",
                                        "thing06", "thing07", "thing08", "thing09", "thing10",
                                        "thing11", "thing12", "thing13", "thing14", "rocks"};

} // namespace

class TargetsTest : public ItemLevelTest {
public:
    ~TargetsTest() noexcept override {}

protected:
    // Seeding before the load makes the random choice repeatable, which the submersion test relies
    // on when it loads twice. The new ISpyTargets drops the targets of an earlier load before it
    // is given the new level's groups.
    void LoadWithTargets(const std::string& mode)
    {
        Random::Srand(7);
        Load(mode);
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_TRUE(items != NULL && groups != NULL);
        targets = ISpyTargets();
        targets.SetGroups(groups);
        // Throws away what loading sent, so that a test's first Heard starts with the messages of
        // its own calls.
        Heard();
    }

    Names TargetGroups() const
    {
        Names names;
        for (const auto& target : targets.GetTargets())
            names.push_back(target->group);
        return names;
    }

    // The wanted items' ids by target number.
    std::vector<std::set<std::string>> Marked() const
    {
        // One set per target, so a wanted item whose number lies past the last target makes at()
        // throw instead of going unnoticed. Hint items are left out, and the sizes then agree with
        // restItems.
        std::vector<std::set<std::string>> marked(targets.GetTargets().size());
        for (const auto& item : items->GetItems())
            if (item->IsWanted() && !item->IsHint())
                marked.at(std::size_t(item->GetTargetNumber())).insert(item->GetId());
        return marked;
    }

    // Finds every wanted item of the group, as the search field would.
    void Find(const std::string& group)
    {
        Run([&] {
            for (const auto& item : items->GetItems()) {
                if (item->IsWanted() && item->GetGroup() == group) {
                    // The item is reported first and its group after it, once for every wanted
                    // item, so a target of several items counts down by that many.
                    items->OnItemFound(item);
                    targets.OnGroupFound(group);
                }
            }
        });
    }

    ISpyTargets targets;
};

TEST_F(TargetsTest, TheGradedChoiceTakesTheGroupsInRangeThenTheNearestOutside)
{
    LoadWithTargets("submersion");
    Names chosen;
    Run([&] { chosen = targets.SelectGroups(items, items->GetGroupVisibility()); });
    // In [0.2, 1] by ascending visibility (equal ones by name), then the
    // nearest outside: 0.15, 0.1, 0.05 lie nearer below than 1.2 above.
    Names expected = {"shells",  "rocks",   "stars",   "thing04", "thing05", "thing06", "thing07", "thing08", "thing09",
                      "thing10", "thing11", "thing03", "thing02", "thing01", "thing12", "thing13", "thing14"};
    EXPECT_EQ(chosen, expected);

    // A group played recently in the location is never offered again.
    Locations::FindCurrentLocation()->AddLastObject("thing05");
    Locations::FindCurrentLocation()->AddLastObject("thing13");
    Run([&] { chosen = targets.SelectGroups(items, items->GetGroupVisibility()); });
    // Erasing the two names from the earlier list, instead of writing a new one, also shows that
    // the order of the remaining groups does not change.
    expected.erase(std::find(expected.begin(), expected.end(), "thing05"));
    expected.erase(std::find(expected.begin(), expected.end(), "thing13"));
    EXPECT_EQ(chosen, expected);
}

TEST_F(TargetsTest, AnEqualDistanceBelowAndAboveTakesTheOneAbove)
{
    // These numbers are exact in binary: thing03 lies 0.25 - 0.125 = 0.125 below the range and
    // thing12 lies 1.125 - 1 = 0.125 above it, a true tie that rounding cannot tip either way.
    ScriptMap::RunString("ItemVisibility.thing03 = 0.125 ItemVisibility.thing12 = 1.125 "
                         "function GetVisibilityMin() return 0.25 end");
    LoadWithTargets("submersion");
    Names chosen;
    Run([&] { chosen = targets.SelectGroups(items, items->GetGroupVisibility()); });
    ASSERT_EQ(chosen.size(), 17u);
    // The first eleven names are the groups in range. The tail starts with the tie, followed by
    // thing02 at 0.25 - 0.1 = 0.15. The extra parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(Names(chosen.begin() + 11, chosen.end()),
              (Names{"thing12", "thing03", "thing02", "thing01", "thing13", "thing14"}));
}

TEST_F(TargetsTest, TheFirstSubmersionStageStartsWithTheHintGroup)
{
    struct Case {
        int stage;
        bool hintFirst;
    };
    // Stage 0 fixes the first target; for stage 1 the first target is left unchecked, while all
    // the other checks hold for both.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.stage);
        PermanentStorage::SetLocalInt("CurrentStage", c.stage);
        LoadWithTargets("submersion");
        Run([&] { targets.SetSubmersion(items); });
        EXPECT_EQ(targets.GetMode(), ISpyTargets::MODE_SUBMERSION);
        Names chosen = TargetGroups();
        ASSERT_EQ(chosen.size(), 12u);
        EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()).size(), 12u) << "twelve different groups";
        if (c.hintFirst) {
            EXPECT_EQ(chosen[0], "stars");
        }

        // The panel hears the mode, the twelve names in target order, then the sorting.
        Names expected = {std::string(PANEL) + "Set mode to submersion"};
        for (const auto& target : targets.GetTargets())
            expected.push_back(PANEL + ("Add target name " + target->name));
        expected.push_back(std::string(PANEL) + "Sort targets");
        EXPECT_EQ(Heard(), expected);

        // Every item of a target's group is wanted under its number.
        std::vector<std::set<std::string>> marked = Marked();
        // The index is both the target's place in the list and the number on its items, so the
        // marks are compared with the count target by target.
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            EXPECT_EQ(int(marked[i].size()), targets.GetTargets()[i]->restItems) << chosen[i];
            if (chosen[i] == "shells") {
                EXPECT_EQ(targets.GetTargets()[i]->name, "three shells");
            }
            if (chosen[i] == "stars") {
                EXPECT_EQ(targets.GetTargets()[i]->name, "two stars");
            }
        }
        // The same seed chooses the same targets.
        LoadWithTargets("submersion");
        Run([&] { targets.SetSubmersion(items); });
        EXPECT_EQ(TargetGroups(), chosen);
    }
}

TEST_F(TargetsTest, FindingASubmersionTargetCountsItDownToTheEmptyName)
{
    PermanentStorage::SetLocalInt("CurrentStage", 0);
    LoadWithTargets("submersion");
    Run([&] { targets.SetSubmersion(items); });
    Heard();
    Run([&] {
        targets.OnGroupFound("stars");
        targets.FlashTarget("stars");
        targets.FlashTarget("weed");
        EXPECT_TRUE(targets.HasRemaining());
        targets.OnGroupFound("stars");
        targets.OnGroupFound("weed");
    });
    // The two stars go from "two stars" to "a star" to the empty name, always as target 0. No
    // target has the group "weed", so flashing or finding it sends nothing and is no error.
    EXPECT_EQ(Heard(), (Names{"ISpyTargetsControl:Change target#0 name to a star", "ISpyTargetsControl:Flash target#0",
                              "ISpyTargetsControl:Change target#0 name to "}));
    EXPECT_EQ(targets.GetTargets()[0]->restItems, 0);
    // With both stars found, one more find is refused by an assertion, and the count is not
    // lowered before the refusal.
    EXPECT_EQ(Refusal([&] { targets.OnGroupFound("stars"); }), "Assertion failed in ISpyTargets.cpp");
    EXPECT_EQ(targets.GetTargets()[0]->restItems, 0) << "never below 0";
}

TEST_F(TargetsTest, TenDivesOfThreeSingleItemsAndNoEleventh)
{
    LoadWithTargets("diver");
    std::set<std::string> found;
    Run([&] { targets.ResetDiverCounter(); });
    EXPECT_EQ(Heard(), Names{"ISpyTargetsControl:Zero diver counter"});
    for (int dive = 1; dive <= 10; ++dive) {
        SCOPED_TRACE(dive);
        bool set = false;
        Run([&] { set = targets.SetDiver(items); });
        ASSERT_TRUE(set);
        EXPECT_EQ(targets.GetDiveCounter(), dive);
        EXPECT_EQ(targets.GetMode(), ISpyTargets::MODE_DIVER);
        Names chosen = TargetGroups();
        ASSERT_EQ(chosen.size(), 3u);
        Names expected = {"ISpyTargetsControl:Set mode to diver"};
        for (const std::string& group : chosen) {
            EXPECT_EQ(SINGULAR.count(group), 1u) << group;
            // Only the one group found in a dive is barred from later dives; the two that were
            // offered but not found may come back.
            EXPECT_EQ(found.count(group), 0u) << group << " was found before";
            expected.push_back("ISpyTargetsControl:Add target name " + group);
        }
        EXPECT_EQ(Heard(), expected);
        // Only this dive's three items are wanted, one under each number.
        std::vector<std::set<std::string>> marked = Marked();
        for (const auto& one : marked)
            EXPECT_EQ(one.size(), 1u);
        // One of them is found before the next dive.
        Find(chosen[0]);
        found.insert(chosen[0]);
        Heard();
    }
    Run([&] { targets.ShowDiverTargets(); });
    EXPECT_EQ(Heard(), (Names{"ISpyTargetsControl:Set diver cycle to 10", "ISpyTargetsControl:show targets"}));
    // Ten finds leave five of the fifteen groups in SINGULAR, more than the three a dive takes.
    // The eleventh call returns false, leaves the counter at 10 and sends the panel nothing.
    bool eleventh = true;
    Run([&] { eleventh = targets.SetDiver(items); });
    EXPECT_FALSE(eleventh);
    EXPECT_EQ(targets.GetDiveCounter(), 10);
    EXPECT_EQ(Heard(), Names{});
}

TEST_F(TargetsTest, TheCollectorLooksForItsOneCollectionOfTen)
{
    LoadWithTargets("collector");
    Run([&] { targets.SetCollector(items); });
    EXPECT_EQ(targets.GetMode(), ISpyTargets::MODE_COLLECTOR);
    EXPECT_EQ(TargetGroups(), Names{"pearls"});
    EXPECT_EQ(Heard(),
              (Names{"ISpyTargetsControl:Set mode to collect", "ISpyTargetsControl:Add target name 10 pearls"}));
    Run([&] { targets.OnGroupFound("pearls"); });
    EXPECT_EQ(Heard(), Names{"ISpyTargetsControl:Change target#0 name to 9 pearls"});
}

TEST_F(TargetsTest, AGoldRushCountsMoneyOverAllGoldItems)
{
    LoadWithTargets("goldrush");
    Run([&] { targets.SetGoldRush(items); });
    EXPECT_EQ(targets.GetMode(), ISpyTargets::MODE_GOLDRUSH);
    ASSERT_EQ(targets.GetTargets().size(), 1u);
    const auto& target = targets.GetTargets()[0];
    EXPECT_EQ(target->group, "GOLD!!!");
    // Seven items at $20 each make the $140 of the name. The panel is told the number of items, 7,
    // and not the dollars.
    EXPECT_EQ(target->restItems, 7);
    EXPECT_EQ(target->name, "$140 rest");
    EXPECT_EQ(Heard(), (Names{"ISpyTargetsControl:Set mode to goldrush", "ISpyTargetsControl:set overall money to 7"}));
    // Every gold item is its own group, numbered in name order.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Item("gold" + std::to_string(i))->GetTargetNumber(), i - 1);

    // The find names the item's own group, yet it is the single "GOLD!!!" target that counts down:
    // 6 items left at $20 are $120. Since the item numbers run to 6 with only one target, Marked
    // does not suit this mode.
    Run([&] { targets.OnGroupFound("gold3"); });
    EXPECT_EQ(target->name, "$120 rest");
    EXPECT_EQ(Heard(), Names{"ISpyTargetsControl:set rest money to 6"});
    Run([&] {
        for (const char* gold : {"gold1", "gold2", "gold4", "gold5", "gold6", "gold7"})
            targets.OnGroupFound(gold);
    });
    EXPECT_EQ(target->name, "");
    EXPECT_EQ(Heard().back(), "ISpyTargetsControl:set rest money to 0");
    EXPECT_FALSE(targets.HasRemaining());
}

TEST_F(TargetsTest, LevelsTheModesCannotUseAreNamedWithTheirFile)
{
    // The items share one group but get the ids group0, group1 and so on, so count sets the size
    // of the group without repeating an id.
    auto pearls = [](int count, const std::string& group) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<picture x='100' y='100' angle='0' xZoom='1' yZoom='1' enabled='true' color='#FFFFFF' "
                    "alpha='255' group='" +
                    group + "' objectId='" + group + std::to_string(i) + "' textureId='pearl'/>";
        return text;
    };
    struct Case {
        const char* mode;
        std::string objects;
        std::string expected;
    };
    // Each level misses its mode's need by little: 9 pearls instead of 10, a second group beside
    // the full ten, two items in one gold group, 2 groups where 12 are needed, and one single-item
    // group where a dive needs three.
    const Case cases[] = {
        {"collector", pearls(9, "pearls"), "Error: restItems = 9 in level file \"levels/items/collect.xml\""},
        {"collector", pearls(10, "pearls") + pearls(1, "shells"), "Error: groups.size() = 2"},
        {"goldrush", pearls(2, "gold"), "The gold group \"gold\" has 2 items"},
        {"submersion", pearls(1, "star") + pearls(5, "a"), "A submersion level needs 12 groups"},
        {"diver", pearls(2, "a") + pearls(1, "b"), "A dive needs 3 groups of a single item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Stage 1 keeps the hint group out of play, so the submersion case fails on its number of
        // groups and not on a missing star.
        PermanentStorage::SetLocalInt("CurrentStage", 1);
        PermanentStorage::SetLocalString("CurrentMode", c.mode);
        // The level itself must load without complaint, so that the failure caught below comes
        // from choosing the targets.
        ASSERT_EQ(FailureOfLevel(c.objects), "");
        targets = ISpyTargets();
        targets.SetGroups(groups);
        std::string mode = c.mode;
        std::string failure = FailureText([&] {
            if (mode == "collector")
                targets.SetCollector(items);
            else if (mode == "goldrush")
                targets.SetGoldRush(items);
            else if (mode == "submersion")
                targets.SetSubmersion(items);
            else
                targets.SetDiver(items);
        });
        EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
        EXPECT_NE(failure.find(Locations::GetCurrentLevelFile()), std::string::npos) << failure;
    }
    // The first stage's hint group must be a group of enabled items.
    PermanentStorage::SetLocalInt("CurrentStage", 0);
    PermanentStorage::SetLocalString("CurrentMode", "submersion");
    // The ids run from p0 to p11, so there is no "star2" to lead to the hint group. The level also
    // has too few groups, but the missing id is what the failure must name.
    ASSERT_EQ(FailureOfLevel(pearls(12, "p")), "");
    std::string failure = FailureText([&] { targets.SetSubmersion(items); });
    EXPECT_NE(failure.find("No item has the object id \"star2\""), std::string::npos) << failure;
}

} // namespace CZ_TEST_FILE
