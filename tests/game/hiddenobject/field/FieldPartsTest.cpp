/*
 * Plays the item levels straight on a ProgramFieldLevel, with a recorder answering as the field,
 * and checks which clicks find an item and which messages they send. Start has to run first,
 * because the other helpers use the level it builds. ClickWanted takes its aim from FirstWanted,
 * compares the recorded messages with the item found and then reports the group back to the level.
 * FindAll repeats this until no target remains.
 */
#include "game/hiddenobject/items/ItemLevelFixture.h"

#include "game/core/geometry/Random.h"
#include "game/hiddenobject/field/ProgramFieldLevel.h"
#include "game/hiddenobject/field/ProgramFieldParts.h"
#include "support/Failures.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// Plenty for any level of the test data; a loop past it never ends.
const int MOST_CLICKS = 200;

// Whole coordinates as "x:y", for instance "120:45". ClickWanted compares this text with the
// position in the found-item message, so the format must stay the same as there.
std::string PointText(const FPoint& p)
{
    Point rounded = p.GetRounded();
    return std::to_string(rounded.x) + ":" + std::to_string(rounded.y);
}

} // namespace

// The program's level parts over the item levels of the test data.
class FieldPartsTest : public ItemLevelTest {
public:
    ~FieldPartsTest() noexcept override {}

protected:
    void TearDown() override
    {
        // The level is destroyed while the base fixture is still set up; left to the member's
        // destructor, that would happen only after the base TearDown.
        level.reset();
        ItemLevelTest::TearDown();
    }

    // The level of the mode, built as the field builds it, with its targets.
    void Start(const std::string& mode)
    {
        // A fixed seed repeats the same random choices on every run.
        Random::Srand(7);
        PermanentStorage::SetLocalString("CurrentMode", mode);
        Run([&] {
            // The old level goes before the document and the common element it was built from are
            // replaced below.
            level.reset();
            document = std::make_unique<XmlDocumentRead>(Locations::GetCurrentLevelFile());
            itemCommon = ParseXml(COMMON);
            ProgramFieldParts parts;
            std::unique_ptr<FieldLevel> built = parts.BuildLevel(document->GetRootElement(), itemCommon);
            // Ownership moves from the base pointer to the derived one. The cast is unchecked and
            // relies on ProgramFieldParts building a ProgramFieldLevel.
            level.reset(static_cast<ProgramFieldLevel*>(built.release()));
            // A mode that matches none of the names falls through to gold rush.
            if (mode == "submersion")
                level->SetSubmersion();
            else if (mode == "collector")
                level->SetCollector();
            else if (mode == "diver")
                EXPECT_TRUE(level->StartDiver());
            else
                level->SetGoldRush();
        });
        // Drops what was heard during the building, so that the first click is compared with its
        // own messages alone.
        Heard();
    }

    // The first match in the level's item order, or an empty pointer when nothing is left to want.
    ObjectWeakPointer<ISpyItem> FirstWanted()
    {
        for (const auto& item : level->GetItems().GetItems())
            if (item->IsWanted() && !item->IsHint() && !item->IsFound())
                return item;
        return ObjectWeakPointer<ISpyItem>();
    }

    // Clicks the centre of a wanted item; the item found there must report
    // its group and then itself to the field. Answers the found item's id.
    std::string ClickWanted()
    {
        ObjectWeakPointer<ISpyItem> wanted = FirstWanted();
        if (wanted == NULL) {
            ADD_FAILURE() << "nothing wanted although the targets want more";
            return "";
        }
        // The click may land on another item than the one aimed at, so the found one is told by
        // comparing the ids before and after.
        std::set<std::string> foundBefore;
        for (const auto& item : level->GetItems().GetItems())
            if (item->IsFound())
                foundBefore.insert(item->GetId());
        bool hit = false;
        Run([&] { hit = level->HitTest(wanted->GetCenter()); });
        EXPECT_TRUE(hit) << wanted->GetId() << " at " << PointText(wanted->GetCenter());
        for (const auto& item : level->GetItems().GetItems())
            if (item->IsFound() && foundBefore.count(item->GetId()) == 0) {
                // Another member of the same group is a valid find too, hence the group is
                // compared and not the id.
                EXPECT_TRUE(item->GetGroup() == wanted->GetGroup()) << "a click finds only a wanted item";
                EXPECT_EQ(HeardByField(), (Lines{"GameField:Found group #" + item->GetGroup(),
                                                 "GameField:Found item at " + PointText(item->GetCenter())}));
                // The recorder does not answer the report, so the test tells the level in the
                // field's place.
                Run([&] { level->OnGroupFound(item->GetGroup()); });
                return item->GetId();
            }
        ADD_FAILURE() << "the click at " << PointText(wanted->GetCenter()) << " found nothing";
        return "";
    }

    // What the field heard; the targets panel's news aside.
    Lines HeardByField()
    {
        Lines lines;
        // A match at position 0 means that the line begins with the prefix. Heard hands the lines
        // over once, so the other receivers' lines are dropped here too.
        for (const std::string& line : Heard())
            if (line.rfind("GameField:", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Clicks the targets empty; how many items were found.
    int FindAll()
    {
        int found = 0;
        // A failed click ends the loop as well, though it is still counted.
        while (level->HasRemaining() && found < MOST_CLICKS && !HasFailure()) {
            ClickWanted();
            ++found;
        }
        return found;
    }

    std::unique_ptr<ProgramFieldLevel> level;
    // BuildLevel gets only a weak pointer to this element, so the fixture keeps it alive for the
    // level.
    ObjectSmartPointer<XmlElement> itemCommon;
};

TEST_F(FieldPartsTest, EveryModeIsPlayedToItsEndByClickingTheWantedItems)
{
    for (const char* mode : {"submersion", "collector", "goldrush"}) {
        Start(mode);
        ASSERT_TRUE(level->HasRemaining()) << mode;
        EXPECT_GT(FindAll(), 0) << mode;
        EXPECT_FALSE(level->HasRemaining()) << mode;
        std::string id;
        EXPECT_FALSE(level->TakeNotFoundItem(id)) << mode << ": " << id;
    }

    // A diver finds a set, the field clears the marks, and the next set
    // comes, as long as the level has three single items left to want.
    Start("diver");
    int dives = 0;
    bool next = true;
    while (next && !HasFailure()) {
        ++dives;
        ASSERT_TRUE(level->HasRemaining());
        EXPECT_EQ(FindAll(), ISpyTargets::DIVER_TARGETS);
        level->ClearTargetMarks();
        EXPECT_TRUE(FirstWanted() == NULL);
        // SetDiver is asked only while enough single items remain; its own refusal ends the loop
        // too.
        next = level->GetItems().GetSingularGroupVisibility().size() >= std::size_t(ISpyTargets::DIVER_TARGETS);
        if (next)
            Run([&] { next = level->SetDiver(); });
    }
    EXPECT_GT(dives, 1);
    // The set from StartDiver counts as the first: two dives, made by one StartDiver and one
    // SetDiver, must give 2.
    EXPECT_EQ(level->GetTargets().GetDiveCounter(), dives);
}

TEST_F(FieldPartsTest, MissesFindNothingAndAFoundItemIsNotFoundTwice)
{
    Start("collector");
    ObjectWeakPointer<ISpyItem> wanted = FirstWanted();
    ASSERT_TRUE(wanted != NULL);
    const FPoint centre = wanted->GetCenter();
    ObjectWeakPointer<Texture> texture = wanted->GetTexture();
    const float halfHeight = float(texture->GetRect().height / 2) * wanted->GetYZoom();
    // With a height of 40, a zoom of 1 and a radius of 5, the click lands 20 + 5 + 2 = 27 below
    // the centre.
    const float beyond = halfHeight + float(wanted->GetClickRadius()) + 2;
    struct Case {
        const char* what;
        FPoint at;
    };
    const Case misses[] = {
        {"the corner of the field", FPoint(1, 1)},
        {"beyond the click radius below", FPoint(centre._x, centre._y - beyond)},
        {"the disabled weed", FPoint(50, 550)},
    };
    for (const Case& c : misses) {
        // Starts as true, so the check passes only if HitTest really answered false.
        bool hit = true;
        Run([&] { hit = level->HitTest(c.at); });
        EXPECT_FALSE(hit) << c.what;
    }
    EXPECT_EQ(HeardByField(), Lines{});

    std::string id = ClickWanted();
    // Looked up by id, since the item found need not be the one in wanted.
    ObjectWeakPointer<ISpyItem> found = level->GetItems().GetItemById(id);
    bool again = true;
    Run([&] { again = level->HitTest(found->GetCenter()); });
    EXPECT_FALSE(again);
    EXPECT_EQ(HeardByField(), Lines{});
}

TEST_F(FieldPartsTest, AClickNearAnItemWithinItsRadiusFindsIt)
{
    Start("collector");
    ObjectWeakPointer<ISpyItem> wanted = FirstWanted();
    ASSERT_TRUE(wanted != NULL);
    // Walk right from the centre to the first field pixel with no opaque texel under it.
    FPoint p = wanted->GetCenter();
    int steps = 0;
    while (ProgramFieldLevel::IsOpaqueUnder(*wanted.operator->(), p) && steps < 200) {
        p._x += 1;
        ++steps;
    }
    ASSERT_LT(steps, 200);
    bool hit = false;
    // If the first clear pixel is at x 120 and the radius is 5, the click is at 124, which is 5
    // from the last opaque pixel at 119.
    Run([&] { hit = level->HitTest(FPoint(p._x + float(wanted->GetClickRadius()) - 1, p._y)); });
    EXPECT_TRUE(hit) << "within the radius of the edge";
    Heard();
}

TEST_F(FieldPartsTest, AHintLockOfAnItemTheLevelLacksIsRefusedNamingTheItem)
{
    Start("collector");
    // Both calls use an id that the level does not have, and the refusal must name it.
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"lock", [&] { level->LockHint("seastar"); }},
        {"unlock", [&] { level->UnlockHint("seastar"); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Refuses(c.call, "ISpyItems.cpp", {"item \"seastar\""})) << c.what;
}

} // namespace CZ_TEST_FILE
