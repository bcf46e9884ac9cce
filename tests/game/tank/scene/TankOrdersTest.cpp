#include "game/core/geometry/Random.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"
#include "../TankFixture.h"
#include "../TankScript.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;
using TankOrdersTest = TankSceneTest;

ObjectSmartPointer<ZOrderControl> TankOf(const std::string& clients)
{
    return MakeTank(TankText("useStorage=\"false\"", "<defaultLayout>" + clients + "</defaultLayout>"));
}

void RunFor(const ObjectSmartPointer<ZOrderControl>& tank, float seconds, float dt = 0.5f)
{
    for (float t = 0; t < seconds; t += dt)
        tank->Update(dt);
}

void PressKey(const ObjectSmartPointer<ZOrderControl>& tank, int key)
{
    ObjectSmartPointer<KeyDownEvent> event(new KeyDownEvent(Point(), false, key));
    tank->OnMouseMove(event);
}

constexpr int KEY_F7 = 118;
constexpr int KEY_F8 = 119;

} // namespace

TEST_F(TankOrdersTest, AMinuteOfOrders)
{
    Random::Srand(1);
    PermanentStorage::SetLocalInt("1 Medic", 1);
    // a is nearer the middle of the front than b; the plant takes no orders but its own.
    ObjectSmartPointer<ZOrderControl> tank =
        TankOf(Client("a", "Fish1ControlTemplate", 0.5f, 400, 100) +
               Client("b", "Fish1ControlTemplate", 0.4f, 300, 100) + Client("p", "WaterPlant", 0.9f, 100, 30));
    RunFor(tank, 60);
    EXPECT_EQ(Orders(),
              (Lines{// 15 s: the first group attempt
                     "a:try create group",
                     // 20 s: a wish for the nearest fish that is ready
                     "a:group ready", "b:group ready", "a:show wish",
                     // 30 s: "eat" without a feeder does nothing; 40 s: a wish
                     "a:group ready", "b:group ready", "a:show wish",
                     // 45 s: groups again, 30 s after the first
                     "a:try create group",
                     // 60 s: a wish, then "medic" with the medic installed
                     "a:group ready", "b:group ready", "a:show wish", "a:medic 3..4", "a:show wish wish_medic"}));
}

TEST_F(TankOrdersTest, TheScriptGoesOnInOrderAndTheDevKeyHurriesIt)
{
    Random::Srand(1);
    PermanentStorage::SetGlobalBool("dev", true);
    ObjectSmartPointer<ZOrderControl> tank =
        TankOf(Client("a", "Fish1ControlTemplate", 0.5f, 400, 100, R"(refuse="|group ready|")") +
               Client("b", "Fish2ControlTemplate", 0.4f, 300, 100, R"(refuse="|group ready|")") +
               Client("p", "WaterPlant", 0.9f, 100, 30, R"(refuse="|start fear effect|")"));
    // "eat" and "medic" without their devices.
    PressKey(tank, KEY_F7);
    tank->Update(0.01f);
    PressKey(tank, KEY_F7);
    tank->Update(0.01f);
    EXPECT_EQ(Orders(), (Lines{"a:group ready", "b:group ready", "a:group ready", "b:group ready"}));
    ClientLog().clear();
    // "effect": the plant refuses the fear, so no effect follows its report.
    PressKey(tank, KEY_F7);
    tank->Update(0.01f);
    tank->ReceiveMessage("start effect on waterplant");
    EXPECT_EQ(Orders(), (Lines{"a:group ready", "b:group ready", "p:is effect?", "p:start fear effect"}));
    ClientLog().clear();
    // "hidingGame": the last fish hides and the one before it seeks.
    PressKey(tank, KEY_F7);
    tank->Update(0.01f);
    EXPECT_EQ(Orders(), (Lines{"a:group ready", "b:group ready", "a:partner none", "b:partner none", "p:partner none",
                               "b:hide 3..4", "a:partner b"}));
    ClientLog().clear();
    // Bubbles on every fish.
    PressKey(tank, KEY_F8);
    EXPECT_EQ(Orders(), (Lines{"a:start_test_bubbles_puf", "b:start_test_bubbles_puf"}));
}

TEST_F(TankOrdersTest, AFearEffectEndsWithTheFishThatWasTold)
{
    Random::Srand(1);
    PermanentStorage::SetGlobalBool("dev", true);
    TempDir::Write(dir.File("all_fishes.s"), "effect\n");
    ObjectSmartPointer<ZOrderControl> tank =
        TankOf(Client("a", "Fish1ControlTemplate", 0.5f, 400, 100) + Client("p", "WaterPlant", 0.9f, 100, 30));
    PressKey(tank, KEY_F7);
    tank->Update(0.01f);
    tank->ReceiveMessage("fish command swim 20");
    ClientLog().clear();
    tank->ReceiveMessage("start effect on waterplant");
    tank->ReceiveMessage("start effect on waterplant");
    EXPECT_EQ(Orders(), (Lines{"p:startEffect", "a:show wish emotion_what"}));
}

TEST_F(TankOrdersTest, TanksWithoutFishKindsMakeNoGroupAttempts)
{
    for (const std::string& clients :
         {std::string(), Client("p", "WaterPlant", 0.5f) + Client("q", "WaterPlant", 0.2f)}) {
        ObjectSmartPointer<ZOrderControl> tank = TankOf(clients);
        ClientLog().clear();
        EXPECT_EQ(FailureOf([&] { RunFor(tank, 16); }), "") << clients;
        // Plants get no wish and find no one to play with.
        for (const std::string& order : Orders())
            EXPECT_EQ(order.find("group"), std::string::npos) << order;
    }
}

TEST_F(TankOrdersTest, GroupAttemptsAndTriesFollowTheNumberOfKinds)
{
    struct Case {
        int kinds;
        int fishPerKind;
        bool accept;
        int asked;
    };
    const Case cases[] = {
        {1, 2, true, 1},  // one attempt
        {3, 2, false, 2}, // 3 / 2 + 1 tries
        {8, 2, false, 5}, // 8 / 2 + 1 tries
        {8, 2, true, 3},  // 8 / 4 + 1 attempts
        {3, 1, true, 0},  // a single fish never forms a group
    };
    for (const Case& c : cases) {
        Random::Srand(7);
        std::string clients;
        for (int kind = 0; kind < c.kinds; ++kind)
            for (int fish = 0; fish < c.fishPerKind; ++fish)
                clients += Client("k" + std::to_string(kind) + "f" + std::to_string(fish),
                                  "Fish" + std::to_string(kind) + "ControlTemplate", 0.5f, 0, 0,
                                  c.accept ? "" : R"(refuse="|try create group|")");
        ObjectSmartPointer<ZOrderControl> tank = TankOf(clients);
        ClientLog().clear();
        tank->RunGroupAttempts();
        int asked = 0;
        for (const std::string& order : Orders()) {
            EXPECT_NE(order.find("f0:try create group"), std::string::npos) << order;
            ++asked;
        }
        EXPECT_EQ(asked, c.asked) << c.kinds << " kinds";
    }
}

} // namespace CZ_TEST_FILE
