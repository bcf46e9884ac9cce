/*
 * Checks BottomControl through a stub subclass built from small XML elements: how floor y becomes
 * depth and drawing scale, where an item may stand in each tank, and how dragging ends. The tank
 * comes from the stored "Current Tank" string, so tests that depend on it load an empty store and
 * set that string before making the item. Drag tests go through mouse moves and the commands
 * "dragIn" and "drop", then call Update to let the item glide.
 */
#include "game/gui/events/MouseMoveEvent.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/plants/BottomControl.h"
#include "support/Failures.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

// Fills in the drawing, saving and measuring methods with the least that works. It has no size and
// is opaque at every point, so neither affects the floor logic under test.
class FloorItem : public BottomControl {
public:
    using BottomControl::BottomControl;
    void Draw() override {}
    ObjectSmartPointer<XmlElement> SaveState() override { return ObjectSmartPointer<XmlElement>(); }
    float GetLeft() override { return 0; }
    float GetTop() override { return 0; }
    float GetWidth() override { return 0; }
    float GetHeight() override { return 0; }
    bool IsOpaqueAt(int, int) override { return true; }
};

using BottomControlTest = StoreTest;

// Attributes go into the item's own tag and the extra text after its position element as further
// children. With both empty the item has nothing but a place.
ObjectSmartPointer<FloorItem> ItemAt(int x, int y, const std::string& attributes = "", const std::string& more = "")
{
    ObjectSmartPointer<XmlElement> xml = ParseXml("<item " + attributes + "><position x=\"" + std::to_string(x) +
                                                  "\" y=\"" + std::to_string(y) + "\"/>" + more + "</item>");
    return ObjectSmartPointer<FloorItem>(new FloorItem(ObjectWeakPointer<Control>(), xml));
}

} // namespace

TEST_F(BottomControlTest, DepthAndScaleFollowTheFloorPlace)
{
    LoadEmptyStore();
    struct Case {
        int y;
        float depth;
        float scale;
    };
    // The expected depths fit (299.5 - y) / 280 with y held to 20..299: y 160 gives 139.5 / 280 =
    // 0.498214. The scales fall evenly from 1 at y 20 to 0.6 at y 300, so halfway, at 160, it is
    // 0.8.
    const Case cases[] = {
        {-10, 0.9982143f, 1.0f},    {20, 0.9982143f, 1.0f},     {160, 0.49821429f, 0.8f},
        {300, 0.0017857143f, 0.6f}, {400, 0.0017857143f, 0.6f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ItemAt(5, c.y)->GetDepth(), c.depth, 1e-6) << c.y;
        // The x place does not enter.
        EXPECT_EQ(ItemAt(700, c.y)->GetDepth(), ItemAt(5, c.y)->GetDepth()) << c.y;
        EXPECT_NEAR(ItemAt(5, c.y)->GetDepthScale(), c.scale, 1e-6) << c.y;
        // Without fog the scale stays 1 at each of these depths.
        EXPECT_EQ(ItemAt(5, c.y, "fog=\"false\"")->GetDepthScale(), 1.0f) << c.y;
    }
    EXPECT_EQ(ItemAt(5, 250, "fog=\"false\"")->GetFloorFogRate(250), 0.0f);
    // The two refused coordinates lie one step outside -2048..2047, one on each axis and at
    // opposite ends.
    EXPECT_EQ(Refusal([] { ItemAt(2048, 10)->GetDepth(); }), "Assertion failed in BottomControl.cpp");
    EXPECT_EQ(Refusal([] { ItemAt(0, -2049)->GetDepth(); }), "Assertion failed in BottomControl.cpp");
}

TEST_F(BottomControlTest, WhereItemsMayStand)
{
    struct Case {
        int x;
        int y;
        int tank;
        bool valid;
    };
    // Cases come in pairs around an edge: in tank 1 at x 400 the floor runs from y 20 to 305, so
    // 19 and 306 fail. The back depends on the column and the tank, and columns left or right of
    // the floor still have one.
    const Case cases[] = {
        {400, 305, 1, true},
        {400, 306, 1, false},
        {400, 19, 1, false},
        {400, 20, 1, true},
        {-5, 268, 1, true},
        {-5, 269, 1, false},
        {799, 228, 1, true},
        {5000, 229, 1, false},
        {400, 292, 2, true},
        {400, 293, 2, false},
        {799, 239, 3, true},
        {799, 240, 3, false},
        // A tank the table does not know has no floor.
        {400, 100, 0, false},
        {400, 100, 4, false},
        {400, 100, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BottomControl::IsValidPlace(c.x, c.y, c.tank), c.valid) << c.x << "," << c.y << " in " << c.tank;
    // The back of the floor is the last place an item may stand, column by column.
    for (int tank = 1; tank <= 3; ++tank)
        for (int x = -40; x < BottomControl::FLOOR_WIDTH + 40; x += 16) {
            int back = BottomControl::FloorBackAt(x, tank);
            EXPECT_TRUE(BottomControl::IsValidPlace(x, back, tank)) << x << " in " << tank;
            EXPECT_FALSE(BottomControl::IsValidPlace(x, back + 1, tank)) << x << " in " << tank;
        }
    EXPECT_TRUE(BottomControl::HasFloor(2));
    EXPECT_FALSE(BottomControl::HasFloor(4));
    // An unknown tank still gets a back line, although no place in it is valid, so FloorBackAt
    // alone does not tell whether a floor exists.
    EXPECT_EQ(BottomControl::FloorBackAt(400, 4), BottomControl::FLOOR_BACK);
}

TEST_F(BottomControlTest, ShopIdentityAndIcon)
{
    LoadEmptyStore();
    PermanentStorage::SetLocalString("Current Tank", "2");
    ObjectSmartPointer<FloorItem> plain = ItemAt(1, 1);
    // Without a shopItem element the id is this fixed text, not an empty string.
    EXPECT_EQ(plain->GetShopId(), "not shop's item");
    EXPECT_EQ(plain->GetIconTextureId(), "");
    EXPECT_EQ(plain->GetGroundLine(), 0);
    EXPECT_EQ(plain->GetTank(), 2);
    ObjectSmartPointer<FloorItem> item =
        ItemAt(1, 1, "", R"(<ground groundLine="12"/><shopItem tankItemId="cnw5"/><icon textureId="icon_cnw5"/>)");
    EXPECT_EQ(item->GetShopId(), "cnw5");
    EXPECT_EQ(item->GetIconTextureId(), "icon_cnw5");
    EXPECT_EQ(item->GetGroundLine(), 12);
    // A ground element must carry its groundLine; leaving out the whole element is fine and gives
    // 0.
    EXPECT_NE(FailureOf([] { ItemAt(1, 1, "", "<ground/>"); }), "");
}

TEST_F(BottomControlTest, AnItemInAnUnknownTankCannotBePlaced)
{
    LoadEmptyStore();
    PermanentStorage::SetLocalString("Current Tank", "7");
    ObjectSmartPointer<FloorItem> item = ItemAt(400, 100);
    EXPECT_FALSE(item->ExecuteCommand("valid place"));
    item->ExecuteCommand("dragIn");
    item->ExecuteCommand("drop");
    // With no valid place in tank 7 the drop cannot set a new rest place, so the item keeps the
    // one it was made with.
    EXPECT_EQ(item->GetRestPosition(), Point(400, 100));
}

TEST_F(BottomControlTest, DroppedOffTheFloorItGlidesBackAtItsSpeed)
{
    LoadEmptyStore();
    PermanentStorage::SetLocalString("Current Tank", "1");
    ObjectSmartPointer<FloorItem> item = ItemAt(400, 100);
    // Resting: nothing to do, and no zero-distance check.
    EXPECT_EQ(FailureOf([&] { item->Update(1.0f); }), "");
    // Taken at its own floor point, so that point follows the mouse.
    item->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(400, 100, false)));
    item->ExecuteCommand("dragIn");
    item->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(400, 600, false)));
    EXPECT_EQ(item->GetPosition(), Point(400, 600));
    // No gliding while dragged.
    item->Update(1.0f);
    EXPECT_EQ(item->GetPosition(), Point(400, 600));
    // At x 400 the floor of tank 1 ends at y 305, so 600 is refused and the old rest place stands.
    item->ExecuteCommand("drop");
    EXPECT_FALSE(item->IsDragging());
    EXPECT_EQ(item->GetRestPosition(), Point(400, 100));
    // The glide covers 1000 a second: 0.25 s takes y from 600 to 350. The next step of 0.3 s could
    // cover 300 but only 250 are left, so it must stop at 100 and not overshoot.
    item->Update(0.25f);
    EXPECT_EQ(item->GetPosition(), Point(400, 350));
    item->Update(0.3f);
    EXPECT_EQ(item->GetPosition(), Point(400, 100));
    // A drop on the floor stays there.
    item->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(400, 100, false)));
    item->ExecuteCommand("dragIn");
    item->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(420, 150, false)));
    item->ExecuteCommand("drop");
    // A full second would be enough to glide back, so staying put shows that the rest place itself
    // has moved.
    item->Update(1.0f);
    EXPECT_EQ(item->GetRestPosition(), Point(420, 150));
    EXPECT_EQ(item->GetPosition(), Point(420, 150));
}

} // namespace CZ_TEST_FILE
