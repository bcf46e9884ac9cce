/*
 * Checks how creating a BackGroundDefinition from XML fills a tank's stored layout. The tests put
 * owned fish, an old layout or a background number into local storage, create the definition with
 * Stock, and read the result back from storage through Content. The fixture's three fish databases
 * supply the kinds and the bounds on their numbers, so they must exist before a definition is
 * created.
 */
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/Random.h"
#include "game/gui/factory/Definition.h"
#include "game/gui/factory/DefinitionFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/scene/FishDatabase.h"
#include "game/tank/scene/TankControls.h"
#include "support/Failures.h"
#include "game/storage/StoreTestSupport.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace CZ_TEST_FILE {

namespace {

ObjectSmartPointer<XmlElement> ReceiverElement(const std::string& name)
{
    // The name goes into the XML unescaped, so it must not hold quotes, ampersands or angle
    // brackets.
    return ParseXml("<database><messageReceiver name=\"" + name + "\"/></database>");
}

// A tank's shop list of fish with their bounds.
class TestDatabase : public MessageReceiver, public FishDatabase {
public:
    TestDatabase(const std::string& name, Stocks stocks)
        : MessageReceiver(ReceiverElement(name)), _stocks(std::move(stocks))
    {
    }
    const Stocks& GetFishStocks() const override { return _stocks; }

private:
    Stocks _stocks;
};

class BackGroundDefinitionTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        RegisterTankControls();
        // Each pair is the least and the most fish of a kind: Fish1 comes as 2 or 3, Fish10 as
        // exactly 1.
        _databases.push_back(std::make_unique<TestDatabase>(
            "1 Fish Database", FishDatabase::Stocks{{"Fish1", {2, 3}}, {"Fish10", {1, 1}}, {"Fish2", {1, 2}}}));
        _databases.push_back(std::make_unique<TestDatabase>(
            "2 Fish Database", FishDatabase::Stocks{{"Fish4", {1, 1}}, {"Fish5", {2, 2}}}));
        _databases.push_back(
            std::make_unique<TestDatabase>("3 Fish Database", FishDatabase::Stocks{{"Fish7", {3, 3}}}));
    }
    void TearDown() override
    {
        // The databases go before the base fixture is torn down, the reverse of the order in
        // SetUp.
        _databases.clear();
        StoreTest::TearDown();
    }

    static void Stock(const std::string& text) { CreateDefinition(ParseXml(text)); }

    // The fish kinds of the layout with their numbers, and the other elements.
    static std::map<std::string, int> Content(const std::string& variable)
    {
        std::map<std::string, int> content;
        ObjectWeakPointer<XmlElement> layout = PermanentStorage::GetLocalXml(variable);
        // A fish counts under its name attribute and anything else under its element name. A new
        // key starts at 0, so three Fish7 elements give {"Fish7", 3}.
        for (ObjectWeakPointer<XmlElement> e = layout->GetFirstChildElement(); e != NULL; e = e->GetNextElement())
            ++content[e->NameRef() == "FishControl" ? e->GetStringAttribute("name") : e->NameRef()];
        return content;
    }

private:
    std::vector<std::unique_ptr<TestDatabase>> _databases;
};

} // namespace

TEST_F(BackGroundDefinitionTest, OnlyOneFishOfOneKind)
{
    PermanentStorage::SetLocalXml("1 Aquarium bottom", ParseXml("<ZOrderControlState><old/></ZOrderControlState>"));
    Stock(
        R"(<BackGroundDefinition><variables zOrder="1 Aquarium bottom"/><options fishKindMin="1" fishKindMax="3" only="Fish5"/></BackGroundDefinition>)");
    // The exact match also proves that the old layout was replaced. Fish5 appears once although
    // its bounds are 2 to 2, so "only" overrides the database's number.
    EXPECT_EQ(Content("1 Aquarium bottom"), (std::map<std::string, int>{{"Fish5", 1}}));
    EXPECT_TRUE(Refuses(
        [] {
            Stock(
                R"(<BackGroundDefinition><variables zOrder="x"/><options fishKindMin="1" fishKindMax="3" only="Fish99"/></BackGroundDefinition>)");
        },
        "BackGroundDefinition.cpp", {"\"Fish99\""}));
}

TEST_F(BackGroundDefinitionTest, OwnedKindsAreKeptBetweenHalfAndTheMost)
{
    // The number before the fish is that of the database listing it. All six kinds are owned, more
    // than the fishKindMax of 4.
    for (const char* owned :
         {"1 Fish1 amount", "1 Fish10 amount", "1 Fish2 amount", "2 Fish4 amount", "2 Fish5 amount", "3 Fish7 amount"})
        PermanentStorage::SetLocalInt(owned, 1);
    // Fixed seeds make a failing draw repeatable. Every round writes the same variable, so a
    // layout that piled up would soon break the bounds below.
    for (unsigned seed = 1; seed < 20; ++seed) {
        Random::Srand(seed);
        Stock(
            R"(<BackGroundDefinition><variables zOrder="layout"/><options fishKindMin="2" fishKindMax="4"/><minimum/></BackGroundDefinition>)");
        std::map<std::string, int> content = Content("layout");
        // Four are kept, then two or three of them.
        EXPECT_GE(content.size(), 2u) << seed;
        EXPECT_LE(content.size(), 3u) << seed;
        const std::map<std::string, std::pair<int, int>> bounds = {{"Fish1", {2, 3}}, {"Fish10", {1, 1}},
                                                                   {"Fish2", {1, 2}}, {"Fish4", {1, 1}},
                                                                   {"Fish5", {2, 2}}, {"Fish7", {3, 3}}};
        for (const auto& kind : content) {
            // A key that is not one of the six kinds makes at() throw, which also fails the test.
            EXPECT_GE(kind.second, bounds.at(kind.first).first) << kind.first;
            EXPECT_LE(kind.second, bounds.at(kind.first).second) << kind.first;
        }
    }
}

TEST_F(BackGroundDefinitionTest, RequiredKindsFillUpTheFewestAndBackgroundsTakeTurns)
{
    TemplateLib::RegisterTemplate("BackGround3Template",
                                  ParseXml("<decorations><InsertWaterPlantControl/><Stone/></decorations>"));
    PermanentStorage::SetLocalString("background", "3");
    Stock(R"(<BackGroundDefinition><variables zOrder="layout" order="background" amount="3"/>
             <options fishKindMin="2" fishKindMax="4"/><minimum fish1="Fish7" fish2="Fish4" fish3="Fish1"/></BackGroundDefinition>)");
    // Nothing is owned, so the required kinds are taken in order until fishKindMin, 2, is reached:
    // Fish7 and Fish4, but not Fish1. Both have equal bounds, which makes the numbers exact
    // without a seed.
    EXPECT_EQ(Content("layout"),
              (std::map<std::string, int>{{"Fish7", 3}, {"Fish4", 1}, {"InsertWaterPlantControl", 1}, {"Stone", 1}}));
    // Background 3 of 3 was used, so the turn wraps round to 1.
    EXPECT_EQ(PermanentStorage::GetLocalString("background"), "1");
    // EXPECT failures do not end the test, so the template is unregistered even after a mismatch.
    TemplateLib::UnregisterTemplate("BackGround3Template");
}

} // namespace CZ_TEST_FILE
