/*
 * Checks how shop content is turned from XML into item records, and what happens when that XML is
 * wrong. The star test feeds small sections built in memory straight to ButtonList::ReadSection,
 * while the other two work on the fixture's copy of Shop1.xml, one through ReadContentFile and one
 * through a whole panel build. Because that copy comes from the game's own data, a change of the
 * shipped shop also changes the ids, costs and counts expected here.
 */
#include "ShopFixture.h"

#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

using ShopContentTest = ShopTest;

// Wraps the given pieces in a Comfort root. The utility pair is always put in, since a section
// without one is reported as broken. The local document pointer ends on return, so the root goes
// back under a smart pointer of its own.
ObjectSmartPointer<XmlElement> Section(const std::string& stars, const std::string& items)
{
    ObjectSmartPointer<XmlDocumentRead> document =
        ReadText("<Comfort><utility first=\"1500\" second=\"4000\"/>" + stars + items + "</Comfort>");
    return ObjectSmartPointer<XmlElement>(document->GetRootElement());
}

// The icon is the same for each device but can't be dropped: a comfort element without one is
// refused. The id goes into the XML unescaped, so it must hold no quotes or markup.
std::string Device(const std::string& id, int cost)
{
    return "<comfort id=\"" + id + "\" cost=\"" + std::to_string(cost) + "\" icon=\"shop_comfort_lamp\"/>";
}

} // namespace

// The star level of a cost: the highest threshold it reaches, a missing
// threshold repeating the one before it (the first one 0).
TEST_F(ShopContentTest, StarsFromTheThresholdsOfASection)
{
    struct Case {
        const char* name;
        const char* stars;
        std::vector<std::pair<int, int>> costAndStars;
    };
    // In "without _4" the fourth threshold takes 30 from the third, so cost 30 jumps straight to 4
    // stars and 49 stays there until 50 gives 5. With only _1 at 10, cost 0 has 0 stars and -5 has
    // -1, because level 0 itself starts at cost 0.
    const Case cases[] = {
        {"no thresholds at all", "", {{0, 5}, {300, 5}}},
        {"the shipped fish",
         "<starsPrice _2=\"0\" _3=\"500\" _4=\"650\" _5=\"1300\"/>",
         {{300, 2}, {499, 2}, {500, 3}, {650, 4}, {1299, 4}, {1300, 5}, {1700, 5}}},
        {"without _1", "<starsPrice _2=\"100\"/>", {{50, 1}, {99, 1}, {100, 5}}},
        {"without _4", "<starsPrice _1=\"10\" _2=\"20\" _3=\"30\" _5=\"50\"/>", {{9, 0}, {30, 4}, {49, 4}, {50, 5}}},
        {"equal thresholds",
         "<starsPrice _1=\"100\" _2=\"100\" _3=\"100\" _4=\"100\" _5=\"100\"/>",
         {{99, 0}, {100, 5}}},
        {"a cost below every one", "<starsPrice _1=\"10\"/>", {{-5, -1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        std::string items;
        for (std::size_t i = 0; i < c.costAndStars.size(); ++i)
            items += Device("D" + std::to_string(i), c.costAndStars[i].first);
        // A new content for each case, so the size check counts this case's records alone.
        ShopContent content;
        ButtonList::ReadSection(Section(c.stars, items), SHOP_COMFORT, "comfort", "", content);
        // Fatal on purpose: the loop below indexes the items by the position of their cost, which
        // needs equal sizes.
        ASSERT_EQ(content.items[SHOP_COMFORT].size(), c.costAndStars.size()) << c.name;
        for (std::size_t i = 0; i < c.costAndStars.size(); ++i)
            EXPECT_EQ(content.items[SHOP_COMFORT][i].stars, c.costAndStars[i].second)
                << c.name << ", cost " << c.costAndStars[i].first;
    }
}

// A section's records keep the file's order; the tab's utility pair, the
// icons and the amount variables come with them: a device's own variable,
// a fish's or decoration's id with "Amount", and its icon from its template.
TEST_F(ShopContentTest, RecordsInTheFilesOrderWithTheirVariablesAndIcons)
{
    PermanentStorage::SetLocalInt("1 AquaFilter", 1);
    PermanentStorage::SetLocalInt("Stone1Amount", 4);
    ShopContent content = ButtonList::ReadContentFile(folder.File("Shop1.xml"));
    std::vector<std::string> ids;
    // One string per record, such as "1 AquaFilter/shop_comfort_filter/600/1" for id, icon, cost
    // and amount, lets a single comparison check both order and fields.
    for (const ShopItem& item : content.items[SHOP_COMFORT])
        ids.push_back(item.id + "/" + item.iconName + "/" + std::to_string(item.cost) + "/" +
                      std::to_string(item.GetAmount()));
    EXPECT_EQ(ids,
              (Lines{"1 Sunlight/shop_comfort_lamp/350/0", "1 AquaFilter/shop_comfort_filter/600/1",
                     "1 Medic/shop_comfort_medic/900/0", "1 Feed/shop_comfort_feeder/700/0",
                     "1 Thermoregulator/shop_comfort_thermo/900/0", "1 Compressor1/shop_comfort_compressor1/1000/0",
                     "1 Compressor2/shop_comfort_compressor2/1100/0"}));
    const ShopItem& stone = content.items[SHOP_BEAUTY][1];
    EXPECT_EQ(stone.id, "Stone1");
    EXPECT_EQ(stone.iconName, "shop_beauty_stone");
    EXPECT_EQ(stone.GetAmount(), 4);
    EXPECT_EQ(content.items[SHOP_FISH].size(), 7u);
    EXPECT_EQ(content.items[SHOP_FISH].front().id, "Fish2");
    EXPECT_EQ(content.items[SHOP_FISH].back().id, "Fish8");
    EXPECT_EQ(content.utility[SHOP_FISH].first, 2200);
    EXPECT_EQ(content.utility[SHOP_FISH].second, 10950);
    EXPECT_EQ(content.utility[SHOP_COMFORT].second, 4000);
}

// A broken content file is reported with the file, the element and what is
// wrong; the panel is not built, so nothing is half there: no receiver
// "New Shop", no shop state handed to the tank, no variable left behind.
TEST_F(ShopContentTest, ABrokenContentFileIsReportedAndNoPanelIsBuilt)
{
    std::string good = TempDir::Read(folder.File("Shop1.xml"));
    // The first occurrence of "from" in the file becomes "to", and the failure text must contain
    // each string in "reported".
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"<utility first=\"1800\" second=\"9000\"/>", "", {"<Beauty> has no child <utility>"}},
        {"cost=\"650\"", "cost=\"lots\"", {"'cost' of element <fish>", "\"lots\""}},
        {"<Comfort>", "<Plants/><Comfort>", {"<Plants> is not known inside <ShopContent>"}},
        {"<item id=\"Shell2\" cost=\"400\"/>",
         "<plant id=\"Shell2\" cost=\"400\"/>",
         {"<plant> is not known inside <Beauty>"}},
        {"<item id=\"Shell2\"", "<item id=\"Shell9\"", {"Template Shell9ControlTemplate not found"}},
        {"<comfort id=\"1 Medic\" cost=\"900\" icon=\"shop_comfort_medic\"/>",
         "<comfort id=\"1 Medic\" cost=\"900\"/>",
         {"<comfort> has no attribute 'icon'"}},
    };
    for (const Case& c : cases) {
        // Starts from the intact text each time, so the breaks don't add up and each failure
        // belongs to its own case.
        std::string broken = good;
        std::size_t at = broken.find(c.from);
        // Stops when the shipped file no longer has the text, as replacing at npos would throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        TempDir::Write(folder.File("Shop1.xml"), broken.replace(at, std::string(c.from).size(), c.to));
        std::string failure = FailureText([&] { BuildPanel(); });
        for (const std::string& part : c.reported)
            EXPECT_NE(failure.find(part), std::string::npos) << c.to << "\n" << failure;
        EXPECT_NE(failure.find("Shop1.xml"), std::string::npos) << failure;
        // BuildPanel assigns the panel only once CreateControl has returned, so a failure inside
        // it leaves the pointer null.
        EXPECT_TRUE(panel == NULL);
        EXPECT_FALSE(MessageServer::IsReceiver("New Shop"));
        EXPECT_TRUE(tank->GetShopState() == NULL);
        EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("ShopState"));
        EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("FishesTemporary"));
    }
    TempDir::Write(folder.File("Shop1.xml"), good);
    // With the file restored, the same fixture must still build a panel after all the failed
    // attempts. A fatal check inside BuildPanel only leaves that function, so it is caught here
    // before Strip() dereferences the panel.
    ASSERT_NO_FATAL_FAILURE(BuildPanel());
    EXPECT_EQ(Strip().GetItems(SHOP_BEAUTY).size(), 4u);
}

} // namespace CZ_TEST_FILE
