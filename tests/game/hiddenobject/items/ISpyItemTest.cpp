/*
 * Takes hidden-object levels from loading to the found item and compares each stage with fixed
 * numbers and texts: item attributes and groups, faults in a level file, effects, the shine, the
 * flight of a found item and the run of hint items. A test loads a level by its mode, or builds
 * one from the snippets of Picture and Effect, then works on the fixture's items and groups. What
 * the items tell other controls is gathered as text lines, and Heard hands out the lines since its
 * previous call. Time passes in the steps given to items->Update, so the size and order of those
 * steps decide the expected values.
 */
#include "ItemLevelFixture.h"

#include "game/core/text/Float.h"
#include "game/core/geometry/Random.h"
#include "game/hiddenobject/items/ISpyItem.h"
#include "support/Failures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Ids = std::vector<std::string>;

// A picture element of the level's objects: a shell at (400, 300) with the
// attributes given over the defaults.
std::string Picture(const std::string& id, std::map<std::string, std::string> given, const std::string& children = "")
{
    // There is no default for "enabled": a test that wants an enabled item must say so.
    std::map<std::string, std::string> attributes = {{"x", "400"},     {"y", "300"},          {"angle", "0"},
                                                     {"xZoom", "1"},   {"yZoom", "1"},        {"color", "#FFFFFF"},
                                                     {"alpha", "255"}, {"textureId", "shell"}};
    // The id goes in last, so it wins over an "objectId" among the given attributes. The map is a
    // copy, and the caller's stays as it was.
    given["objectId"] = id;
    // Assignment replaces a default of the same name and adds the names that have none, so no
    // attribute is written twice.
    for (const auto& a : given)
        attributes[a.first] = a.second;
    std::string text = "<picture";
    for (const auto& a : attributes)
        text += " " + a.first + "='" + a.second + "'";
    return text + ">" + children + "</picture>";
}

std::string Effect(const std::string& extra)
{
    // Unlike in Picture, the extra text is appended as it is. It must not repeat an attribute
    // written here, since XML forbids the same attribute twice in one element.
    return "<effect x='400' y='300' angle='0' xZoom='1' yZoom='1' color='#FFFFFF' alpha='255' " + extra + "/>";
}

} // namespace

class ItemTest : public ItemLevelTest {
public:
    ~ItemTest() noexcept override {}
};

TEST_F(ItemTest, TheItemLevelsComputeToTheirStoredCache)
{
    Run([this] {
        // The pointer is emptied first, so the fixture lets go of its old object before the new
        // one is made.
        visibility = ObjectSmartPointer<ObjectsVisibility>();
        visibility = MakeVisibility(true, "computed.xml");
    });
    // Both files are compared as whole texts, so a change in order or number format fails here
    // just as a changed value does.
    EXPECT_EQ(TempDir::Read(folder.File("computed.xml")), TempDir::Read(folder.File("levels/items/Visibility.xml")));
}

TEST_F(ItemTest, TheLevelFileGivesEveryItemItsGroupFlagsAndVisibility)
{
    Load("submersion");
    ASSERT_TRUE(items != NULL);
    struct Case {
        const char* id;
        const char* group;
        bool enabled, shown, hint;
        float visibility; // < 0: none asked
    };
    const Case cases[] = {
        {"shell2", "shells", true, true, false, 0.3f},    // the group attribute
        {"star1", "stars", true, true, false, 0.5f},      // the name when there is no group
        {"thing01", "thing01", true, true, false, 0.05f}, // the object id when there is neither
        {"rock2", "rocks", false, true, false, -1},       // disabled: no visibility
        {"ghost", "ghost", false, false, false, -1},      // alpha 0 hides it
        {"9", "9", false, false, true, -1},               // a hint item: hidden and disabled
        {"3", "3", false, false, true, -1},               //   whatever its element says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ObjectWeakPointer<ISpyItem> item = Item(c.id);
        ASSERT_TRUE(item != NULL);
        EXPECT_EQ(item->GetGroup(), c.group);
        EXPECT_EQ(item->IsEnabled(), c.enabled);
        EXPECT_EQ(item->IsShown(), c.shown);
        EXPECT_EQ(item->IsHint(), c.hint);
        // A row with -1 expects a refusal: asking such an item for its visibility must fail an
        // assertion, not return some number.
        if (c.visibility >= 0)
            EXPECT_FLOAT_EQ(item->GetVisibility(), c.visibility);
        else
            EXPECT_EQ(Refusal([&] { item->GetVisibility(); }), "Assertion failed in ISpyItem.cpp");
    }
    // Two effect decorations close the list.
    EXPECT_EQ(items->GetItems().back()->GetType(), ISpyItem::TYPE_EFFECT);

    // A group's visibility is its least visible item's.
    std::map<std::string, float> visibility = items->GetGroupVisibility();
    EXPECT_EQ(visibility.size(), 17u);
    EXPECT_FLOAT_EQ(visibility.at("shells"), 0.3f);
    ISpyItems::GroupVisibility sorted = items->GetSortedGroupVisibility();
    // Stops the test on a wrong size, so that front() and back() are not called on an empty list.
    ASSERT_EQ(sorted.size(), 17u);
    // The least visible group comes first: thing01 has 0.05, below the 0.3 of the shells.
    EXPECT_EQ(sorted.front().first, "thing01");
    EXPECT_EQ(sorted.back().first, "thing14");

    // A group with one enabled and one disabled item is singular; the stars and shells are not.
    std::map<std::string, float> singular = items->GetSingularGroupVisibility();
    // The 17 groups less the shells and the stars.
    EXPECT_EQ(singular.size(), 15u);
    EXPECT_EQ(singular.count("rocks"), 1u);
    EXPECT_EQ(singular.count("stars"), 0u);
    EXPECT_EQ(items->GetHintGroup(), "stars");
}

TEST_F(ItemTest, CollectorAndGoldLevelsAskTheScriptForNoVisibility)
{
    for (const char* mode : {"collector", "goldrush"}) {
        SCOPED_TRACE(mode);
        // The script's function is replaced by one that raises an error with the object's id. This
        // happens before Load, so a question asked during loading is caught as well.
        ScriptMap::RunString("function GetVisibilityOfObject(id) error('asked for ' .. id) end");
        Load(mode);
        ASSERT_TRUE(items != NULL);
        EXPECT_TRUE(items->GetSortedGroupVisibility().empty());
    }
    // The loop leaves the goldrush level loaded, so these are the groups of that level alone.
    EXPECT_EQ(items->GetEnabledGroups(), (Ids{"gold1", "gold2", "gold3", "gold4", "gold5", "gold6", "gold7"}));
}

TEST_F(ItemTest, GroupsGiveTheirNumeralsAndSingleItemsTheirOwnName)
{
    Load("submersion");
    ASSERT_TRUE(groups != NULL);
    struct Case {
        const char* group;
        int count;
        const char* name;
    };
    const Case cases[] = {
        {"shells", 1, "a shell"},  {"shells", 2, "two shells"}, {"shells", 3, "three shells"},
        {"stars", 2, "two stars"}, {"thing07", 1, "thing07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groups->GetName(c.group, c.count), c.name) << c.group << " " << c.count;

    // The two failures differ: "shells" is a known group without a name for 4 items, while
    // "thing07" with a count of 10 is not found as a group at all.
    std::string tooMany = FailureOf([&] { groups->GetName("shells", 4); });
    EXPECT_NE(tooMany.find("none for 4 items"), std::string::npos) << tooMany;
    EXPECT_NE(tooMany.find("levels/items/dive.xml"), std::string::npos) << tooMany;
    EXPECT_EQ(FailureOf([&] { groups->GetName("thing07", 10); }),
              "Group not found. Dump: nItems = 10, groupName = thing07, locale = English, filename = "
              "levels/items/dive.xml");
}

TEST_F(ItemTest, FaultsALevelAuthorCanMakeAreNamedWithTheFileAndElement)
{
    PermanentStorage::SetLocalString("CurrentMode", "submersion");
    const std::string fine = Picture("fine", {{"enabled", "true"}});
    struct Case {
        std::string objects;
        std::string groups;
        std::string expected;
    };
    // Each row expects a fragment of the message. Rows about the groups use the faultless item, so
    // that the groups are the one thing wrong. The ids 7 and 07 differ as text but are the same
    // number, and 0 is refused although it is a number. A zoom of 0.001 gets past the check for
    // zero and is stopped by the one for the shine.
    const Case cases[] = {
        {fine + "<sprite/>", "<groups/>", "Unknown item type \"sprite\""},
        {Picture("a", {{"enabled", "true"}, {"visible", "false"}}), "<groups/>",
         "Item \"a\" is enabled but not visible"},
        {Picture("h", {}, "<attributes hint=''/>"), "<groups/>", "Item \"h\" is a hint item, whose objectId must"},
        {Picture("0", {}, "<attributes hint=''/>"), "<groups/>", "Item \"0\" is a hint item"},
        {Picture("z", {{"enabled", "true"}, {"xZoom", "0"}}), "<groups/>", "Item \"z\" has xZoom 0"},
        {Picture("7", {}, "<attributes hint=''/>") + Picture("07", {}, "<attributes hint=''/>"), "<groups/>",
         "Two hint items have the object id 7 in level file \"levels/items/dive.xml\""},
        {Effect("effectName='ItemSwirl' useAddPeriod='true' addPeriod='1'"), "<groups/>",
         "The effect \"ItemSwirl\" must die out"},
        {Effect("effectName='ItemBubbles' enabled='true'"), "<groups/>", "is an enabled effect"},
        {fine, "<groups><group name='g'/><group name='g'/></groups>", "The group \"g\" is named twice"},
        {fine, "", "has no \"groups\""},
        {Picture("tiny", {{"enabled", "true"}, {"xZoom", "0.001"}, {"yZoom", "0.001"}}), "<groups/>",
         "Item \"tiny\" is too small for the shine to cross it"},
        {Picture("left", {{"x", "left"}}), "<groups/>", "attribute 'x' of element <picture> has the value \"left\""},
    };
    for (const Case& c : cases) {
        std::string failure = FailureOfLevel(c.objects, c.groups);
        EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
        EXPECT_NE(failure.find("levels/items/dive.xml"), std::string::npos) << failure;
    }
    // Hidden by its alpha, an enabled item is no fault.
    EXPECT_EQ(FailureOfLevel(Picture("clear", {{"enabled", "true"}, {"alpha", "0"}})), "");
    // Compare the row for item "a": visible='false' on an enabled item is a fault, while alpha 0
    // is accepted and merely leaves the item unshown.
    EXPECT_FALSE(Item("clear")->IsShown());

    // Without its objects the level is named too.
    TempDir::Write(folder.File("levels/items/dive.xml"), "<Level><groups/></Level>");
    std::string noObjects = FailureText([&] { LoadFile("levels/items/dive.xml"); });
    EXPECT_NE(noObjects.find("No \"objects\" element in level file \"levels/items/dive.xml\""), std::string::npos)
        << noObjects;
}

TEST_F(ItemTest, EffectItemsPlayOnceRepeatOrNotAtAll)
{
    PermanentStorage::SetLocalString("CurrentMode", "submersion");
    ASSERT_EQ(FailureOfLevel(Effect("effectName='ItemBubbles'") +
                             Effect("effectName='ItemBubbles' useAddPeriod='true' addPeriod='2' variation='3'") +
                             Effect("effectName='ItemBubbles' useAddPeriod='true' addPeriod='0' variation='0'")),
              "");
    // Copied into a vector so that the three effects can be reached by their position in the level
    // file.
    std::vector<ObjectWeakPointer<ISpyItem>> effects(items->GetItems().begin(), items->GetItems().end());
    // The effect without a period already plays after loading, before the first Update; the other
    // two have not started.
    EXPECT_EQ(effects[0]->CountOwnEffects(), 1u);
    EXPECT_EQ(effects[1]->CountOwnEffects(), 0u);
    EXPECT_EQ(effects[2]->CountOwnEffects(), 0u);
    // The repeating one plays within 0 .. 4.999 s and then again; the one
    // whose period is 0 never plays.
    int starts = 0;
    std::size_t before = 0;
    Run([&] {
        // A hundred steps of 0.1 s make 10 s, room for two waits of less than 5 s each.
        for (int step = 0; step < 100; ++step) {
            items->Update(0.1f);
            if (effects[1]->CountOwnEffects() > before)
                ++starts;
            // A start shows as a rise in the count. The old count must also follow it down when an
            // effect dies out, or the next start would not look like a rise.
            before = effects[1]->CountOwnEffects();
            EXPECT_EQ(effects[2]->CountOwnEffects(), 0u);
        }
    });
    EXPECT_GE(starts, 2);
}

TEST_F(ItemTest, TheShineSweepsOverWantedItemsAndBack)
{
    Load("submersion");
    ASSERT_TRUE(items != NULL);
    Run([&] {
        // The 4 is the target number the items are given, not a limit on how many are marked; the
        // result, 3, counts the marked shells.
        EXPECT_EQ(items->MarkGroupItems("shells", 4), 3);
        // These ten seconds lie before StartShine and must not count: the phases below run from
        // the start of the shine.
        items->Update(10);
        items->StartShine();
        // Phase by time after the start: across in two seconds, back in two.
        const float phases[] = {0.5f, 1.0f, 0.5f, 0.0f};
        for (float phase : phases) {
            items->Update(1);
            EXPECT_FLOAT_EQ(Item("shell1")->GetShinePhase(), phase);
            EXPECT_TRUE(items->IsShineActive());
        }
        // At 4 s the phase is back at 0 but the shine still counts as active; it has ended by 4.5
        // s.
        items->Update(0.5f);
        EXPECT_FALSE(items->IsShineActive());
        EXPECT_FLOAT_EQ(Item("shell3")->GetShinePhase(), 0.0f) << "the last phase stays";
        EXPECT_FALSE(Item("thing01")->IsShining()) << "not wanted";
        EXPECT_EQ(Item("shell2")->GetTargetNumber(), 4);
    });

    // The band crosses shell1 (40 x 40, upright) from its corner (0, 39),
    // nearest the line y = x + 1000, to its corner (39, 0).
    struct Case {
        float phase;
        float corners[4];
    };
    // The corners are (0, 0), (39, 0), (0, 39) and (39, 39) in that order. The band's middle
    // reaches corner (0, 39) at phase 1/3 and corner (39, 0) at 2/3. Shine falls evenly from 1 at
    // the middle to 0 one diagonal away. At 1/3 the corners (0, 0) and (39, 39) are half a
    // diagonal off and get 0.5, while (39, 0) is a whole one off and gets 0.
    const Case cases[] = {
        {0, {0, 0, 0, 0}}, {1.0f / 3, {0.5f, 0, 1, 0.5f}}, {0.5f, {1, 0.5f, 0.5f, 1}}, {2.0f / 3, {0.5f, 1, 0, 0.5f}},
        {1, {0, 0, 0, 0}},
    };
    ObjectWeakPointer<ISpyItem> shell = Item("shell1");
    for (const Case& c : cases) {
        shell->SetShine(c.phase);
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_NEAR(shell->GetCornerShine(corner), c.corners[corner], 1e-4) << c.phase << " corner " << corner;
    }
}

TEST_F(ItemTest, AFoundItemPulsesThenFliesStraightUpAndSurfaces)
{
    Load("submersion");
    ASSERT_TRUE(items != NULL);
    ObjectWeakPointer<ISpyItem> item = Item("thing01");
    Run([&] {
        // Marking comes first, because it makes the item wanted; being found must take that away
        // again.
        items->MarkGroupItems("thing01", 0);
        items->Update(3);
        items->OnItemFound(item);
    });
    Point center = item->GetCenter().GetRounded();
    // The item is the only one of its group, so finding it also completes the group, and the
    // group's line comes before the item's.
    EXPECT_EQ(Heard(), (Lines{"GameField:Found group #thing01",
                              "GameField:Found item at " + std::to_string(center.x) + ":" + std::to_string(center.y)}));
    EXPECT_TRUE(item->IsFound());
    EXPECT_FALSE(item->IsWanted());

    // From (300, 150) toward 900: 750 px at 1000 px/s plus 0.2 s; twelve keys
    // with squares first and even steps after, the last beyond the target.
    EXPECT_FLOAT_EQ(item->GetFlightTime(), 0.95f);
    EXPECT_FLOAT_EQ(item->GetPulseTime(), 0.5f);
    // The first eight shares are (i / 10) squared, up to 0.49; after that each adds 0.14, which is
    // the slope of the square there (2 x 0.7 x 0.1), so the speed does not jump. Key 3 lies at 150
    // + 750 x 0.09 = 217.5, the last at 150 + 750 x 1.05 = 937.5.
    const float shares[] = {0, 0.01f, 0.04f, 0.09f, 0.16f, 0.25f, 0.36f, 0.49f, 0.63f, 0.77f, 0.91f, 1.05f};
    const auto& keys = item->GetFlightPath().keys;
    // Must hold before the loop, which reads one of the twelve shares for each key.
    ASSERT_EQ(keys.size(), 12u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_FLOAT_EQ(keys[i].value._x, 300.0f);
        EXPECT_NEAR(keys[i].value._y, 150.0f + 750.0f * shares[i], 1e-3) << i;
    }
    // The wobble: still at 0, 0.4, 0.8 and 1 of the way, 15..20 degrees to
    // one side at 0.2, 30..40 to the other at 0.6.
    const SplinePath<float>& wobble = item->GetWobble();
    for (float u : {0.0f, 0.4f, 0.8f, 1.0f})
        EXPECT_NEAR(wobble.getGlobalFrame(u), 0.0f, 1e-4) << u;
    float first = wobble.getGlobalFrame(0.2f);
    float second = wobble.getGlobalFrame(0.6f);
    // Sizes are compared without their sign, since the first swing may go to either side; the sign
    // of the product then shows that the second goes the other way.
    EXPECT_GE(std::fabs(first), 15.0f);
    EXPECT_LT(std::fabs(first), 20.0f);
    EXPECT_GE(std::fabs(second), 30.0f);
    EXPECT_LT(std::fabs(second), 40.0f);
    EXPECT_LT(first * second, 0.0f) << "the swings go to both sides";

    // Drawn through pulse and flight, it surfaces once 1.45 s are over.
    float surfaced = -1;
    Run([&] {
        for (int step = 1; step <= 20 && surfaced < 0; ++step) {
            items->Update(0.1f);
            StartFrame();
            items->DrawOverlay();
            FinishFrame();
            // With a single found item, the answer for all items must agree with this one's own
            // state in each frame.
            EXPECT_EQ(items->IsAnyFoundItemShown(), item->IsShown());
            if (!item->IsShown())
                surfaced = 0.1f * step;
        }
    });
    // Pulse and flight take 0.5 + 0.95 = 1.45 s. The item is looked at every 0.1 s, so the
    // fifteenth step is the first to see it gone. Had it never surfaced, the value would still be
    // -1.
    EXPECT_NEAR(surfaced, 1.5f, 1e-3);
    EXPECT_EQ(Heard(), (Lines{"GameField:item surfaced"}));
}

TEST_F(ItemTest, HintItemsShowInACyclicRunFromARandomStart)
{
    // Over the seeds every hint item comes up as the start.
    std::map<std::string, int> starts;
    // Seeds far apart: the generator's first values of neighbouring seeds lie close.
    for (unsigned seed = 1000; seed <= 30000; seed += 1000) {
        // Seeding comes before loading, so random numbers drawn by either the loading or the
        // showing depend on this seed alone.
        Random::Srand(seed);
        Load("submersion");
        ASSERT_TRUE(items != NULL);
        Run([&] { items->ShowHorses(2); });
        Ids shown;
        for (const auto& item : items->GetShownHints())
            shown.push_back(item->GetId());
        ASSERT_EQ(shown.size(), 2u);
        // The first id is repeated at the end so that the successor of "9" can be read at the next
        // index without wrapping round.
        const Ids cycle = {"3", "5", "9", "3"};
        std::size_t at = std::find(cycle.begin(), cycle.end(), shown[0]) - cycle.begin();
        EXPECT_EQ(shown[1], cycle[at + 1]) << "seed " << seed;
        EXPECT_TRUE(Item(shown[0])->IsShown() && Item(shown[0])->IsWanted());
        ++starts[shown[0]];
        // Asked for more than there are, it shows the rest of the run once.
        Run([&] { items->ShowHorses(5); });
        // Two from the first call and three from the second make 5. The list holds a hint item
        // once for each showing, whereas the waiting count of 3 is the number of different items.
        EXPECT_EQ(items->GetShownHints().size(), 5u) << "capped at three a call";
        EXPECT_EQ(items->CountWaitingHints(), 3);
    }
    EXPECT_EQ(starts.size(), 3u);
}

TEST_F(ItemTest, AFoundHintItemSpinsAwayAndBecomesASeahorse)
{
    Load("submersion");
    ASSERT_TRUE(items != NULL);
    PermanentStorage::SetLocalInt("temp:hints to find", 2);
    ObjectWeakPointer<ISpyItem> hint = Item("9");
    int waiting = 0;
    Run([&] {
        // The run starts at random, so seahorses are asked for one at a time until item 9 is up.
        // How many wait by then varies, which is why the count is noted for the comparison below.
        while (!hint->IsShown())
            items->ShowHorses(1);
        waiting = items->CountWaitingHints();
        items->Update(1);
        items->OnItemFound(hint);
    });
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:hints to find"), 1);
    EXPECT_EQ(Heard(), (Lines{"GameField:Found hint at 700:80"}));
    EXPECT_EQ(items->CountWaitingHints(), waiting - 1);

    // Spinning for 1.5 s, growing as a seahorse for 1 s, then gone.
    std::vector<Lines> frames;
    Run([&] {
        for (int step = 0; step < 6; ++step) {
            items->Update(0.5f);
            StartFrame();
            items->DrawOverlay();
            FinishFrame();
            // Lines are taken after each frame, so frames[i] holds what was sent in the half
            // second ending at (i + 1) x 0.5 s: the seahorse is created in frames[2], at 1.5 s,
            // and fully grown in frames[4], at 2.5 s.
            frames.push_back(Heard());
        }
    });
    ASSERT_EQ(frames.size(), 6u);
    auto shape = [](float angle, float scale) {
        return Lines{"FishContainerControl:Set seahorse \"91\" additional angle = " + Float::ToStoredString(angle),
                     "FishContainerControl:Set seahorse \"91\" additional scale = " + Float::ToStoredString(scale)};
    };
    EXPECT_EQ(frames[0], Lines{});
    EXPECT_EQ(frames[1], Lines{});
    Lines created = {"FishContainerControl:Create seahorse \"91\" at 700:80"};
    // The growth begins at a tenth of the size and -1800 degrees, five full turns before the
    // upright end at angle 0 and scale 1.
    Lines start = shape(-1800, 0.1f);
    created.insert(created.end(), start.begin(), start.end());
    EXPECT_EQ(frames[2], created);
    // Just the number of lines is checked here, one for the angle and one for the scale; their
    // values half way are left open.
    ASSERT_EQ(frames[3].size(), 2u) << "half grown";
    Lines done = shape(0, 1);
    // The cover is told to open in the same frame as the final shape and after it.
    done.push_back("HintVesselCoverControl:open");
    EXPECT_EQ(frames[4], done);
    EXPECT_EQ(frames[5], Lines{});
    EXPECT_FALSE(hint->IsShown());
    Run([&] { EXPECT_FALSE(items->IsAnyFoundItemShown()); });
}

} // namespace CZ_TEST_FILE
