#include "ShopFixture.h"

#include "game/progression/shop/ShopAdvisor.h"
#include "support/Failures.h"

#include "game/core/geometry/Random.h"

namespace CZ_TEST_FILE {

namespace {

using ShopAdvisorTest = ShopTest;

void SetTank(const std::string& cup, float fish, float beauty, float comfort)
{
    PermanentStorage::SetLocalString("1 Cup", cup);
    PermanentStorage::SetLocalFloat("1 FishIndicator", fish);
    PermanentStorage::SetLocalFloat("1 BeautyIndicator", beauty);
    PermanentStorage::SetLocalFloat("1 ComfortIndicator", comfort);
}

} // namespace

// Which remark comes, and at which of a run of checks: a sameness remark at
// the first check, a balance remark at the fifth, the tests in their order,
// none once the stage is complete, none while the gap runs.
TEST_F(ShopAdvisorTest, TheRemarksTheirCountdownsAndTheirOrder)
{
    struct Case {
        const char* name;
        const char* cup;
        float fish, beauty, comfort;
        const char* last;
        int same;
        float timer;
        Lines remarks;
    };
    const Case cases[] = {
        {"the same fish thrice", "None", 0.2f, 0.5f, 0.5f, "fish Fish2", 3, 0, {"1:show sameness_fish"}},
        {"the same beauty thrice", "None", 0.5f, 0.2f, 0.5f, "beauty Shell1", 3, 0, {"1:show sameness_beauty"}},
        {"the same device: no sameness", "None", 0.2f, 0.2f, 0.9f, "comfort 1 Medic", 3, 0, {}},
        {"too many fish", "None", 0.8f, 0.3f, 0.3f, "fish Fish2", 1, 0, {"5:show too_many_fish"}},
        {"too many beauty before too small fish",
         "None",
         0.1f,
         0.8f,
         0.3f,
         "beauty Shell1",
         1,
         0,
         {"5:show too_many_beauty"}},
        {"too many comfort", "None", 0.3f, 0.3f, 0.9f, "comfort 1 Medic", 1, 0, {"5:show too_many_comfort"}},
        {"too small fish", "None", 0.1f, 0.5f, 0.5f, "beauty Shell1", 1, 0, {"5:show too_small_fish"}},
        {"too small beauty", "None", 0.5f, 0.1f, 0.5f, "fish Fish2", 1, 0, {"5:show too_small_beauty"}},
        {"too small comfort", "None", 0.5f, 0.5f, 0.1f, "fish Fish2", 1, 0, {"5:show too_small_comfort"}},
        {"balanced", "None", 0.5f, 0.5f, 0.5f, "fish Fish2", 1, 0, {}},
        {"silver stage counts from 1", "Silver", 1.2f, 1.9f, 1.9f, "beauty Shell1", 1, 0, {"5:show too_small_fish"}},
        {"stage complete", "None", 1.0f, 1.0f, 1.0f, "fish Fish2", 3, 0, {}},
        {"gold: every kind complete", "Gold", 0.0f, 0.0f, 2.0f, "fish Fish2", 3, 0, {}},
        {"within the gap", "None", 0.2f, 0.5f, 0.5f, "fish Fish2", 3, 700, {}},
    };
    for (const Case& c : cases) {
        SetTank(c.cup, c.fish, c.beauty, c.comfort);
        PermanentStorage::SetLocalString("1 LastItemBougth", c.last);
        PermanentStorage::SetLocalInt("1 SameItemsBougthCounter", c.same);
        ShopAdvisor advisor;
        advisor.Tick(-c.timer);
        heard.clear();
        Lines remarks;
        for (int check = 1; check <= 6; ++check) {
            advisor.CheckForDialogs();
            for (const std::string& said : HeardBy("PersDialog"))
                remarks.push_back(std::to_string(check) + ":" + said);
        }
        EXPECT_EQ(remarks, c.remarks) << c.name;
    }
}

// After a remark nothing is said for 600 s; then the same condition needs
// three more checks.
TEST_F(ShopAdvisorTest, TheGapAfterARemarkAndTheShorterCountdown)
{
    SetTank("None", 0.2f, 0.5f, 0.5f);
    PermanentStorage::SetLocalString("1 LastItemBougth", "fish Fish2");
    PermanentStorage::SetLocalInt("1 SameItemsBougthCounter", 3);
    ShopAdvisor advisor;
    advisor.CheckForDialogs();
    EXPECT_EQ(HeardBy("PersDialog"), Lines{"show sameness_fish"});
    EXPECT_EQ(advisor.GetCountdown(ShopAdvisor::SAMENESS_FISH), 3);
    advisor.Tick(599.0f);
    for (int i = 0; i < 4; ++i)
        advisor.CheckForDialogs();
    EXPECT_EQ(HeardBy("PersDialog"), Lines{});
    EXPECT_EQ(advisor.GetCountdown(ShopAdvisor::SAMENESS_FISH), 3);
    advisor.Tick(1.5f);
    advisor.CheckForDialogs();
    advisor.CheckForDialogs();
    EXPECT_EQ(HeardBy("PersDialog"), Lines{});
    advisor.CheckForDialogs();
    EXPECT_EQ(HeardBy("PersDialog"), Lines{"show sameness_fish"});
    // A new shop screen may remark at once again.
    ShopAdvisor next;
    EXPECT_EQ(next.GetMessageTimer(), 0.0f);
}

// A draw of the generator picks the candidate at its share of the count.
TEST_F(ShopAdvisorTest, TheDrawPicksByItsShare)
{
    struct Case {
        int draw;
        std::size_t count;
        std::size_t index;
    };
    const Case cases[] = {{0, 2, 0},     {16384, 2, 0}, {16400, 2, 1}, {32767, 2, 1},
                          {32767, 1, 0}, {32767, 5, 4}, {6554, 5, 0},  {6560, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ShopAdvisor::PickIndex(c.draw, c.count), c.index) << c.draw << " of " << c.count;
    EXPECT_EQ(Refusal([] { ShopAdvisor::HintCandidate(0, 1.0f, 0, "x"); }), "Assertion failed in ShopAdvisor.cpp");
    EXPECT_EQ(Refusal([] { ShopAdvisor::HintCandidate(5, -0.1f, 0, "x"); }), "Assertion failed in ShopAdvisor.cpp");
}

// The wish a fish is told: among the items the player can afford and the
// tank lacks, in the kinds whose stage is not complete, those near the most
// useful; the process-wide generator picks one.
TEST_F(ShopAdvisorTest, TheWishCandidatesAndTheSeededPick)
{
    BuildPanel();
    struct Case {
        const char* name;
        bool tutorial;
        int money;
        const char* cup;
        float beauty;
        bool firstWish;
        Lines candidates;
    };
    // Tank 1 holds two Fish2 and one Fish4; utilities are cost over the
    // tab's first value (second after the first cup).
    const Case cases[] = {
        {"in the tutorial: the first decoration", true, 0, "None", 0, false, {"beauty shop_beauty_shell"}},
        {"the most useful",
         false,
         1000,
         "None",
         0,
         false,
         {"beauty shop_beauty_stone", "comfort shop_comfort_medic", "comfort shop_comfort_thermo"}},
        // The medic and the heater cost 900: neither is in reach, and the
        // feeder is now the most useful.
        {"a cost equal to the money is not affordable",
         false,
         900,
         "None",
         0,
         false,
         {"comfort shop_comfort_filter", "comfort shop_comfort_feeder"}},
        {"beauty complete",
         false,
         1000,
         "None",
         1.0f,
         false,
         {"comfort shop_comfort_medic", "comfort shop_comfort_thermo"}},
        {"nothing affordable", false, 100, "None", 0, false, {}},
        {"too little use", false, 200, "Silver", 1.0f, false, {}},
        {"too little use, but the first wish", false, 200, "Silver", 1.0f, true, {"beauty shop_beauty_shell"}},
        {"gold: nothing", false, 5000, "Gold", 0, false, {}},
    };
    for (const Case& c : cases) {
        PermanentStorage::SetLocalBool("inTutorial", c.tutorial);
        PermanentStorage::SetLocalInt("Money", c.money);
        PermanentStorage::SetLocalBool("FirstFishWish", c.firstWish);
        SetTank(c.cup, c.cup == std::string("Silver") ? 1.0f : 0.0f, c.beauty,
                c.cup == std::string("Silver") ? 1.0f : 0.0f);
        for (unsigned seed : {1u, 7u, 12345u}) {
            Random::Srand(seed);
            std::string expected;
            if (!c.candidates.empty())
                expected = c.tutorial ? c.candidates[0]
                                      : c.candidates[ShopAdvisor::PickIndex(Random::Rand(), c.candidates.size())];
            Random::Srand(seed);
            EXPECT_EQ(Panel().ReceiveMessageReply("get hint icon"), expected) << c.name << ", seed " << seed;
        }
    }
}

} // namespace CZ_TEST_FILE
