/*
 * Drives ExtendedWaterPlantControl through commands, mouse events and time steps, and reads the
 * results from the messages that others receive. Most fish tests put one plant and a logging
 * client named "fish" into a ZOrderControl tank, then parse the client's log for orders. Others
 * make a plant alone, or restore a tank from a stored layout and save it again. Timing matters: a
 * plant's delays run in its own Update, while its playing effects are advanced by the shared
 * effect observer. Store, templates and window input outlive a single plant, so the tests that
 * change templates or the mouse put them back.
 */
#include "game/app/RecordingReceiver.h"
#include "game/core/text/Float.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/WindowInput.h"
#include "game/media/particles/EffectObserver.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/plants/InsertWaterPlantControl.h"
#include "../PlantFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace CZ_TEST_FILE {

namespace {

// One leaf, 20 x 40, standing on its floor point.
const char* const LEAF = R"(<layers><static textureId="leaf" x="0" y="0"/></layers>)";
// This element is what makes a plant movable: without it the plant ignores the mouse and cannot be
// picked up.
const char* const MOVABLE = R"(<disallowed centerX="10" centerY="30"/>)";

// The five numbers of a fish order.
struct Order {
    // The fields stand in the order of the message text, "x,y,z,speed,angle"; z is the plant's
    // depth slot, and the angle is in degrees.
    int x = 0;
    int y = 0;
    int z = 0;
    int speed = 0;
    int angle = 0;
};

// Supplies the leaf picture, a tank of one fish and one plant, and helpers that turn the fish's
// log into numbers.
class WaterPlantTest : public PlantTest {
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        Picture("leaf", 20, 40);
    }

    // A tank of one fish and the plant (an element), shown without the store.
    ObjectSmartPointer<ZOrderControl> TankWith(const std::string& plant)
    {
        // With storage off the tank is filled from the default layout in its text, so no saved
        // state is needed.
        ObjectSmartPointer<ZOrderControl> tank = MakeTank(
            TankText("useStorage=\"false\"",
                     R"(<defaultLayout><TestClientControl name="fish" kind="Fish1ControlTemplate" depth="0.7" left="320"
                top="110"/>)" +
                         plant + "</defaultLayout>"));
        // Whatever the fish heard while the tank was being built is dropped, so tests can compare
        // the log with exact lists.
        ClientLog().clear();
        return tank;
    }

    // A plant at (300, 100) of the tank, unscaled: its depth slot is 199.
    static std::string PlantAt300(const std::string& inner, const std::string& attributes = "")
    {
        // Switching fog off keeps the scale at 1, so offsets in the plant's XML are also distances
        // in the scene.
        return "<ExtendedWaterPlantControl fog=\"false\" " + attributes + R"(><position x="300" y="100"/>)" + inner +
               "</ExtendedWaterPlantControl>";
    }

    // Returns the first plant among the clients. Finding none records a failure but does not stop
    // the test, and the caller gets an empty pointer.
    static ObjectSmartPointer<ExtendedWaterPlantControl> PlantOf(const ObjectSmartPointer<ZOrderControl>& tank)
    {
        for (const auto& client : tank->GetClients())
            if (client.IsKindOf<ExtendedWaterPlantControl>())
                return client.DynamicCast<ExtendedWaterPlantControl>();
        ADD_FAILURE() << "no plant";
        return ObjectSmartPointer<ExtendedWaterPlantControl>();
    }

    // The orders the fish heard that begin with the prefix.
    static std::vector<Order> OrdersHeard(const std::string& prefix)
    {
        std::vector<Order> orders;
        for (const std::string& line : ClientLog()) {
            // The trailing space ends the prefix, so a longer command that merely starts with the
            // same words is not taken.
            std::string head = "fish:" + prefix + " ";
            if (line.compare(0, head.size(), head) != 0)
                continue;
            Order o;
            // All five numbers must be read: "fish:please to 300,100,199,5,0" gives x 300, y 100,
            // z 199, speed 5 and angle 0.
            EXPECT_EQ(std::sscanf(line.c_str() + head.size(), "%d,%d,%d,%d,%d", &o.x, &o.y, &o.z, &o.speed, &o.angle),
                      5)
                << line;
            orders.push_back(o);
        }
        return orders;
    }

    // Whole degrees counted from the right towards up, as y grows upwards: from (310,120) to
    // (300,100) the offset is (-10,-20), which gives -117.
    static int Facing(int fromX, int fromY, int toX, int toY)
    {
        return Math::round(std::atan2(float(toY - fromY), float(toX - fromX)) * 180.0f / Math::PI);
    }
};

// Goes to the tank and not to the plant, so the tank itself has to find what lies under the mouse.
void Move(const ObjectSmartPointer<ZOrderControl>& tank, int x, int y)
{
    tank->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(x, y, false)));
}

} // namespace

// The fear area's centre is offset from the plant's floor point: (300 + 10, 100 + 20) = (310,
// 120). As the points are random, each case gives 30 orders and checks bounds instead of exact
// places.
TEST_F(WaterPlantTest, FearSendsTheFrontFishToARandomPointOfTheFearArea)
{
    struct Case {
        int angle;
        int arc;
        bool mirrored;
    };
    // Degrees from straight up towards the right.
    const Case cases[] = {{90, 0, false}, {90, 0, true}, {0, 60, false}, {-45, 90, true}};
    for (const Case& c : cases) {
        char fear[96];
        std::snprintf(fear, sizeof fear, R"(<fear x="10" y="20" angle="%d" arc="%d"/>)", c.angle, c.arc);
        ObjectSmartPointer<ZOrderControl> tank =
            TankWith(PlantAt300(std::string(MOVABLE) + fear + LEAF, c.mirrored ? "mirror=\"true\"" : ""));
        ObjectSmartPointer<ExtendedWaterPlantControl> plant = PlantOf(tank);
        // Repeated fear orders do not hold each other off: each of the thirty is accepted with no
        // time passing between them.
        for (int i = 0; i < 30; ++i)
            EXPECT_TRUE(plant->ExecuteCommand("start fear effect"));
        std::vector<Order> orders = OrdersHeard("order to");
        ASSERT_EQ(orders.size(), 30u);
        int spread = 0;
        for (const Order& o : orders) {
            SCOPED_TRACE(std::to_string(c.angle) + " " + std::to_string(o.x) + "," + std::to_string(o.y));
            EXPECT_EQ(o.z, 199);
            EXPECT_EQ(o.speed, 5);
            // The point as the unmirrored plant chose it, from the area's centre.
            int x = c.mirrored ? 600 - o.x : o.x;
            // Mirroring reflects x about the plant's place at 300, hence 600 - x: an order to 290
            // is checked as 310, the centre itself.
            int dx = x - 310;
            int dy = o.y - 120;
            EXPECT_LE(std::hypot(float(dx), float(dy)), 51.5f);
            // Rounding to whole pixels can shift a point by about 0.7. At a distance of 8 that
            // turns its direction by some 5 degrees, within the 8 allowed below; closer in, the
            // direction would say too little.
            if (std::hypot(float(dx), float(dy)) > 8) {
                // The arguments are swapped, dx before dy, because fear angles start at straight
                // up and grow to the right: dx 10, dy 0 gives 90.
                float direction = std::atan2(float(dx), float(dy)) * 180.0f / Math::PI;
                // The arc is split evenly about the angle: 0 with an arc of 60 allows -30 to 30,
                // widened here to -38 to 38.
                EXPECT_GE(direction, float(c.angle) - float(c.arc) / 2 - 8);
                EXPECT_LE(direction, float(c.angle) + float(c.arc) / 2 + 8);
            }
            // The fish faces from the point to the plant.
            int facing = Facing(x, o.y, 300, 100);
            EXPECT_EQ(o.angle, c.mirrored ? 360 - facing : facing);
            spread = std::max(spread, std::abs(dx) + std::abs(dy));
        }
        // Without this a plant that always chose the centre would pass the bounds above.
        EXPECT_GT(spread, 20);
        for (const Order& o : orders) {
            // Both cases without an arc point at 90 degrees, so their points can differ from the
            // centre in x alone.
            if (c.arc == 0) {
                EXPECT_EQ(o.y, 120) << "straight to the right";
            }
        }
    }
}

TEST_F(WaterPlantTest, AShortPressOnAPlantCallsTheFrontFishOverAndALongDragDoesNot)
{
    struct Case {
        // Null stands for the plant with a fear element, whose text is put together at run time.
        const char* inner;
        bool mirrored;
        float held;
        Lines heard;
    };
    const std::string fear = R"(<fear x="10" y="20" angle="90"/>)";
    const Case cases[] = {
        {MOVABLE, false, 0.05f, {"fish:please to 300,100,199,5,0"}},
        {MOVABLE, true, 0.05f, {"fish:please to 300,100,199,5,360"}},
        {MOVABLE, false, 0.15f, {}},
        // A plant that scares sends its fear order instead.
        {nullptr, false, 0.05f, {"order to"}},
    };
    // For a plant without fear the fish is called to the plant's own place at slot 199. The
    // mirrored one sends the angle as 360, not 0, and the whole line is compared as text.
    for (const Case& c : cases) {
        std::string inner = c.inner != nullptr ? std::string(c.inner) : std::string(MOVABLE) + fear;
        ObjectSmartPointer<ZOrderControl> tank = TankWith(
            PlantAt300(inner + LEAF, std::string("canBeMirrored=\"true\"") + (c.mirrored ? " mirror=\"true\"" : "")));
        // The leaf covers x 290 to 309 and y 100 to 139 here, so this point is on a solid pixel
        // and the press picks the plant up.
        Move(tank, 300, 110);
        tank->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
        ASSERT_TRUE(PlantOf(tank)->IsDragging());
        // Held time passes only through Update: 0.05 makes one step and 0.15 three. The limit for
        // a short press lies between them.
        for (float t = 0; t < c.held; t += 0.05f)
            PlantOf(tank)->Update(0.05f);
        tank->OnMouseUp(ObjectSmartPointer<MouseUpEvent>(new MouseUpEvent(false)));
        // A fear order carries a random point, so from it only the eight characters "order to"
        // after "fish:" are kept. Calls are compared whole, and other messages are left out.
        Lines heard;
        for (const std::string& line : ClientLog())
            if (line.rfind("fish:please to", 0) == 0 || line.rfind("fish:order to", 0) == 0)
                heard.push_back(c.inner != nullptr ? line : line.substr(5, 8));
        EXPECT_EQ(heard, c.heard) << inner << " held " << c.held;
        EXPECT_FALSE(PlantOf(tank)->IsDragging());
    }
}

// Plant time runs 0.2, 0.3, 0.4, 0.55 after the effect starts. The action, due at 0.25, shows up
// at 0.3; fear is still refused at 0.4 and accepted at 0.55, once the half second is over.
TEST_F(WaterPlantTest, AnEffectThatReportsNoFearHoldsOffTheNextForHalfASecond)
{
    ObjectSmartPointer<ZOrderControl> tank =
        TankWith(PlantAt300(std::string(MOVABLE) + R"(<fear x="10" y="20" angle="90"/>
           <layers><static textureId="leaf" x="0" y="0"/><onFishEffect name="Bloom" x="5" y="30" actionTime="0.25"/></layers>)"));
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = PlantOf(tank);
    EXPECT_TRUE(plant->ExecuteCommand("is effect?"));
    // No fear order came before: the effect plays, and the plant cools down.
    EXPECT_FALSE(plant->ExecuteCommand("startEffect"));
    // Stops the test here if nothing plays, because the next lines index the first effect.
    ASSERT_EQ(plant->GetEffects().Count(), 1u);
    EXPECT_EQ(plant->GetEffects().GetEffects()[0]->x, 5.0f);
    EXPECT_EQ(plant->GetEffects().GetEffects()[0]->y, 30.0f);
    EXPECT_FALSE(plant->ExecuteCommand("start fear effect"));
    // A refused fear effect must also stay silent: the false result alone would not show that no
    // order went out.
    EXPECT_TRUE(OrdersHeard("order to").empty());
    // The action follows the effect after its time: the fish near the plant run.
    plant->Update(0.2f);
    EXPECT_TRUE(ClientLog().empty());
    plant->Update(0.1f);
    EXPECT_EQ(ClientLog(), (Lines{"fish:run away 300,100"}));
    plant->Update(0.1f);
    EXPECT_FALSE(plant->ExecuteCommand("start fear effect"));
    plant->Update(0.15f);
    EXPECT_TRUE(plant->ExecuteCommand("start fear effect"));
    EXPECT_EQ(OrdersHeard("order to").size(), 1u);
    // The fish came: the next effect answers that the fear order was seen to.
    Core::GetEffectObserver().Update(0.1f);
    // The observer's step has removed the first effect from the plant, so the next start begins
    // with none playing.
    EXPECT_EQ(plant->GetEffects().Count(), 0u);
    EXPECT_TRUE(plant->ExecuteCommand("startEffect"));
    // And only once.
    Core::GetEffectObserver().Update(0.1f);
    // The answer used up the remembered fear order, so a further effect reports false until
    // another order is sent.
    EXPECT_FALSE(plant->ExecuteCommand("startEffect"));
}

TEST_F(WaterPlantTest, ThePlaceOfTheActionGoesToTheTankWithTheDepthInTheStoredForm)
{
    Lines heard;
    // Takes the tank's place under the name the plant sends to, and writes down each message as
    // "name:message".
    RecordingReceiver tank("Aquarium bottom", heard);
    ObjectSmartPointer<ExtendedWaterPlantControl> plant =
        MakePlant(R"(<layers><onFishEffect name="Bloom" x="0" y="0" actionTime="0.1"/></layers>)", 412, 160);
    EXPECT_FALSE(plant->ExecuteCommand("startEffect"));
    plant->Update(0.05f);
    // The two steps add up to 0.11 and pass the action time of 0.1 only on the second; the action
    // must then have been sent exactly once.
    plant->Update(0.06f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "Aquarium bottom:action 412,160," + Float::ToStoredString(plant->GetDepth()));
    // The line above uses the same formatter on both sides, so it would not notice a change in the
    // format. This one pins the literal text for the depth at floor y 160, 139.5 / 280 =
    // 0.4982143.
    EXPECT_NE(heard[0].find("4.982143e-001/0x3EFF"), std::string::npos) << heard[0];
    // A plant without an effect has none to start.
    ObjectSmartPointer<ExtendedWaterPlantControl> plain = MakePlant(LEAF);
    EXPECT_FALSE(plain->ExecuteCommand("is effect?"));
    EXPECT_FALSE(plain->ExecuteCommand("startEffect"));
    // A full second would bring out any action wrongly left waiting; the count must stay at one.
    plain->Update(1.0f);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WaterPlantTest, OnlyAPlantThatMayBeMirroredTurnsOver)
{
    struct Case {
        const char* attributes;
        const char* inner;
        bool turns;
    };
    // Either the attribute or a separate set of mirrored layers is enough to let a plant turn
    // over.
    const Case cases[] = {
        {"canBeMirrored=\"true\"", "", true},
        {"", R"(<mirrored><static textureId="leaf" x="0" y="0"/></mirrored>)", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<ExtendedWaterPlantControl> plant =
            MakePlant(std::string(LEAF) + c.inner, 400, 100, c.attributes);
        // The command returns false even when the plant does turn, so its result cannot be used to
        // tell; IsMirrored can.
        EXPECT_FALSE(plant->ExecuteCommand("mirror"));
        EXPECT_EQ(plant->IsMirrored(), c.turns) << c.attributes << c.inner;
        plant->ExecuteCommand("mirror");
        EXPECT_FALSE(plant->IsMirrored());
    }
}

TEST_F(WaterPlantTest, BoughtPlantsComeBackWithTheirPlaceAndMirroring)
{
    // The stored item "cnw5" is built from the template named after it, so the template must be
    // registered before the first tank is made.
    TemplateLib::RegisterTemplate(
        "cnw5ControlTemplate",
        ParseXml(std::string(
                     R"(<ExtendedWaterPlantControl fog="false" canBeMirrored="true"><shopItem tankItemId="cnw5"/>)") +
                 MOVABLE + LEAF + "</ExtendedWaterPlantControl>"));
    // The key joins the tank's number and the control's name; the tank reads this layout when made
    // and writes it back under the same key.
    PermanentStorage::SetLocalXml("1 Aquarium bottom", ParseXml(R"(<ZOrderControlState>
        <InsertWaterPlantControl item="cnw5" x="65" y="22"/>
        <InsertWaterPlantControl item="cnw5" x="300" y="100" mirror="true"/></ZOrderControlState>)"));
    // Describes each client by its rest place, not its momentary position. The cast result is used
    // unchecked, which holds because these tanks contain plants only.
    auto plants = [](const ObjectSmartPointer<ZOrderControl>& tank) {
        std::vector<std::string> seen;
        for (const auto& client : tank->GetClients()) {
            auto plant = client.DynamicCast<ExtendedWaterPlantControl>();
            seen.push_back(std::to_string(plant->GetRestPosition().x) + "," +
                           std::to_string(plant->GetRestPosition().y) + (plant->IsMirrored() ? " mirrored" : ""));
        }
        return seen;
    };
    {
        ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
        EXPECT_EQ(plants(tank), (Lines{"65,22", "300,100 mirrored"}));
        EXPECT_EQ(tank->GetFishCount(), 0);
        EXPECT_EQ(tank->GetInterestPoints().size(), 2u);
        auto first = tank->GetClients().front().DynamicCast<ExtendedWaterPlantControl>();
        auto second = tank->GetClients().back().DynamicCast<ExtendedWaterPlantControl>();
        EXPECT_EQ(first->GetPosition(), Point(65, 22));
        // The first plant becomes mirrored and the second, stored as mirrored, turns back, so the
        // saved layout has to change in both directions.
        first->ExecuteCommand("mirror");
        second->ExecuteCommand("mirror");
        // Moved by the mouse, held by its floor point, to another place on the floor.
        MoveMouse(second, 300, 100);
        second->ExecuteCommand("dragIn");
        MoveMouse(second, 350, 150);
        second->ExecuteCommand("drop");
        // One just bought is still in the hand: it is not kept.
        tank->ReceiveMessage("add cnw5");
        ASSERT_EQ(tank->GetClients().size(), 3u);
        EXPECT_TRUE(tank->GetClients().back().DynamicCast<ExtendedWaterPlantControl>()->IsDragging());
        // Writes the tank's layout to the store; the text below is read straight from there.
        tank->BeforePlayerChange();
        std::string stored;
        ObjectWeakPointer<XmlElement> layout = PermanentStorage::GetLocalXml("1 Aquarium bottom");
        for (ObjectWeakPointer<XmlElement> child = layout->GetFirstChildElement(); child != NULL;
             child = child->GetNextElement())
            stored += Describe(child);
        // A plant that is not mirrored is saved without the attribute, and the one still being
        // dragged leaves no element at all.
        EXPECT_EQ(stored, "<InsertWaterPlantControl item=[cnw5] x=[65] y=[22] mirror=[true]></>"
                          "<InsertWaterPlantControl item=[cnw5] x=[350] y=[150]></>");
        // Takes the plant in the hand out again before the tank is destroyed at the end of this
        // block.
        tank->ReceiveMessage("remove the chosen one");
    }
    // Built from what the first tank saved, so this checks reading and writing against each other.
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
    EXPECT_EQ(plants(tank), (Lines{"65,22 mirrored", "350,150"}));
    // The tank and its plants are released before their template goes. Unregistering matters
    // because the template registry is not part of this fixture and would carry the entry into
    // later tests.
    tank = ObjectSmartPointer<ZOrderControl>();
    TemplateLib::UnregisterTemplate("cnw5ControlTemplate");
}

// The floor point is set half the drawn height below the mouse: with the mouse at 250 and a height
// of 28, 250 - 14 = 236. At 30 the half height of 20 would give 10, so the floor's front edge at
// 20 takes over, or 20 + 15 = 35 with the ground line.
TEST_F(WaterPlantTest, APlantMadeInTheHandStandsWithItsMiddleUnderTheMouse)
{
    struct Case {
        int mouseY;
        const char* ground;
        Point place;
    };
    // The leaf is 40 high at the front: 40 x 0.7 = 28 at floor y 236.
    const Case cases[] = {
        {250, "", Point(300, 236)},
        // Never in front of the floor's front edge, lifted by the ground line.
        {30, "", Point(300, 20)},
        {30, R"(<ground groundLine="15"/>)", Point(300, 35)},
    };
    for (const Case& c : cases) {
        // Window y runs down from the top and scene y up from the bottom, hence the subtraction.
        // The mouse must be placed before the plant is made, since the plant takes its position
        // from it on creation.
        GetWindowInput().OnMouseMove(300, RenderDevice::SCENE_HEIGHT - 1 - c.mouseY);
        ObjectSmartPointer<ExtendedWaterPlantControl> plant =
            MakePlant(std::string(c.ground) + MOVABLE + "<createInDragging/>" + LEAF, 0, 0);
        EXPECT_EQ(plant->GetPosition(), c.place) << c.mouseY << c.ground;
        EXPECT_EQ(plant->GetLastMousePos(), Point(300, c.mouseY));
    }
    // Returns the shared mouse to the scene's origin, so that later tests do not start from this
    // place.
    GetWindowInput().OnMouseMove(0, RenderDevice::SCENE_HEIGHT - 1);
}

} // namespace CZ_TEST_FILE
