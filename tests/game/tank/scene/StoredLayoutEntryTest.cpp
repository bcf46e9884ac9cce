#include "game/storage/StoreTestSupport.h"
#include "game/tank/scene/StoredLayoutEntry.h"
#include "support/XmlDescribe.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

// A fish's saved way: its start, and where it swims from and to.
std::string Way(const std::string& position = R"(<position x="300" y="400" z="100"/>)",
                const std::string& current = R"(<currentDest x="500" y="400" z="100" angle="0"/>)")
{
    return position + current + R"(<oldDest x="200" y="400" z="100" angle="0"/>)";
}

std::string Fish(const std::string& state, const std::string& way = Way())
{
    return R"(<FishControl name="Fish3"><state fishSize="0.9" )" + state + ">" + way + "</state></FishControl>";
}

} // namespace

// A stored entry of a known kind whose place or state the game cannot take as
// it stands is mended so that what the player paid for stays: a decoration is
// set across the floor at its middle, halfway in depth between the top of the
// shop's game panel (110) and the back of the floor there (tank 1: 305, 2:
// 292, 3: 240, a tank without a floor: 300), and keeps all else; a fish drops
// its saved state and is let into the tank afresh. A sound entry stays as it
// is, whatever its place on the floor of its tank.
TEST(StoredLayoutEntryTest, WhatTheGameCannotTakeOfAnEntryIsMendedAndNamed)
{
    struct Case {
        const char* entry;
        int tank;
        // What the log is told, in part; empty when the entry stays as it is.
        const char* named;
        // The entry afterwards: a decoration's place, or whether a fish keeps its state.
        const char* after;
    };
    const std::string soundFish = Fish(R"(stateId="0")");
    const std::string noStart = Fish(R"(stateId="0")", Way(""));
    const std::string nanStart = Fish(R"(stateId="0")", Way(R"(<position x="nan" y="400" z="100"/>)"));
    const std::string infiniteHeight = Fish(R"(stateId="0")", Way(R"(<position x="300" y="inf" z="100"/>)"));
    const std::string farOff = Fish(R"(stateId="0")", Way(R"(<position x="300" y="1e9" z="100"/>)"));
    const std::string noTurn =
        Fish(R"(stateId="0")", Way(R"(<position x="300" y="400" z="100"/>)", R"(<currentDest x="5" y="4" z="1"/>)"));
    const std::string wordState = Fish(R"(stateId="one")");
    const std::string studyWithoutSpeed = Fish(R"(stateId="1" studyStartDist="3")");
    const std::string study = Fish(R"(stateId="1" studyStartSpeed="2" studyStartDist="3")");
    const std::string notABool = Fish(R"(stateId="0" isObject="perhaps")");
    const Case cases[] = {
        {R"(<InsertWaterPlantControl item="Shell1" x="120" y="100"/>)", 1, "", "120,100"},
        {R"(<InsertWaterPlantControl item="Shell1" x="400" y="305" mirror="true"/>)", 1, "", "400,305 mirrored"},
        {R"(<InsertWaterPlantControl item="Shell1"/>)", 2, "<InsertWaterPlantControl> has no x", "400,201"},
        {R"(<InsertWaterPlantControl item="Shell1" x="120"/>)", 2, "has no y", "400,201"},
        {R"(<InsertWaterPlantControl item="Shell1" x="abc" y="100"/>)", 2, "x \"abc\" is no whole number", "400,201"},
        {R"(<InsertWaterPlantControl item="Shell1" x="12.5" y="100"/>)", 2, "is no whole number", "400,201"},
        {R"(<InsertWaterPlantControl item="Shell1" x="99999" y="-99999"/>)", 2, "\"99999\" lies outside [-2048, 2048)",
         "400,201"},
        // Behind the floor's back edge of that column, and in front of its front edge.
        {R"(<InsertWaterPlantControl item="Shell1" x="400" y="306"/>)", 1, "400,306 is off the floor of tank 1",
         "400,207"},
        {R"(<InsertWaterPlantControl item="Shell1" x="400" y="19"/>)", 3, "off the floor of tank 3", "400,175"},
        {R"(<InsertWaterPlantControl item="Shell1" x="400" y="100" mirror="maybe"/>)", 1,
         "mirror \"maybe\" is neither true nor false", "400,100"},
        // A tank without a floor of its own keeps what lies within the scene.
        {R"(<InsertWaterPlantControl item="Shell1" x="1000" y="500"/>)", 4, "", "1000,500"},
        {R"(<InsertWaterPlantControl item="Shell1" x="5000" y="500"/>)", 4, "lies outside", "400,205"},
        {soundFish.c_str(), 1, "", "state"},
        {R"(<FishControl name="Fish3"/>)", 1, "", "no state"},
        {study.c_str(), 1, "", "state"},
        {noStart.c_str(), 1, "its state has no <position>", "no state"},
        {nanStart.c_str(), 1, "x \"nan\" is no finite number", "no state"},
        {infiniteHeight.c_str(), 1, "y \"inf\" is no finite number", "no state"},
        {farOff.c_str(), 1, "lies outside", "no state"},
        {noTurn.c_str(), 1, "<currentDest> has no angle", "no state"},
        {wordState.c_str(), 1, "stateId \"one\" is no whole number", "no state"},
        {studyWithoutSpeed.c_str(), 1, "has no studyStartSpeed", "no state"},
        {notABool.c_str(), 1, "isObject \"perhaps\" is neither true nor false", "no state"},
        // Other kinds are made as they stand.
        {R"(<TestClientControl name="a" x="abc"/>)", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ObjectSmartPointer<XmlElement> entry = ParseXml(c.entry);
        const std::string named = MendStoredEntry(entry, c.tank);
        if (std::string(c.named).empty())
            EXPECT_EQ(named, "");
        else
            EXPECT_NE(named.find(c.named), std::string::npos) << named;
        std::string after;
        if (entry->NameRef() == "InsertWaterPlantControl") {
            after = entry->GetStringAttribute("x") + "," + entry->GetStringAttribute("y");
            if (entry->HasAttribute("mirror"))
                after += entry->GetStringAttribute("mirror") == "true" ? " mirrored" : " mirror?";
            EXPECT_EQ(entry->GetStringAttribute("item"), "Shell1");
        } else if (entry->NameRef() == "FishControl") {
            after = entry->GetFirstChildElement("state") != NULL ? "state" : "no state";
            EXPECT_EQ(entry->GetStringAttribute("name"), "Fish3");
        }
        EXPECT_EQ(after, c.after);
        // Mended, the entry is sound.
        EXPECT_EQ(MendStoredEntry(entry, c.tank), "");
    }
}

} // namespace CZ_TEST_FILE
