/*
 * Draws the startup progress bar through the render device and checks colours along one row
 * against the number of updates made and the stored total. Each case stores its total, builds a
 * new bar, updates it and draws a single frame. The pictures are plain red, green and blue, so a
 * sample tells the start cap, the body and the end cap apart, and black means that nothing was
 * drawn there.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/controls/status/StartupProgressControl.h"
#include "game/media/DeviceFixture.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "PlainTexture.h"
#include "../../gui/GuiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t RED = 0xFF0000u;
const std::uint32_t GREEN = 0x00FF00u;
const std::uint32_t BLUE = 0x0000FFu;
const std::uint32_t BLACK = 0x000000u;

class StartupProgressDrawingTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        PermanentStorage::SetGlobalBool("temp:ScreensaverMode", true);
        // Caps of 10 and a body of 100 make a full bar 120 wide, covering x from 100 to 219.
        AddPicture("red start", 10, Color(255, 0, 0));
        AddPicture("green body", 100, Color(0, 255, 0));
        AddPicture("blue end", 10, Color(0, 0, 255));
    }
    void TearDown() override
    {
        // Drops the fixture's own references to the textures before the base fixture is taken
        // down.
        _pictures.clear();
        DeviceTest::TearDown();
    }

    void AddPicture(const std::string& id, int width, Color color)
    {
        _pictures.push_back(ObjectSmartPointer<Texture>(new PlainTexture(width, 20, color)));
        GetResourceManager().RegisterTexturePath(id, _pictures.back());
    }

    // The bar at (100, 50) after the given updates, with the stored total.
    Frame DrawBar(int total, int updates)
    {
        PermanentStorage::SetGlobalInt("Number of UpdateLoadScreen calls in screensaver", total);
        ObjectSmartPointer<StartupProgressControl> bar(new StartupProgressControl(
            ObjectWeakPointer<Control>(), ParseElement(R"(<StartupProgressControl><position x="100" y="50"/>
                <texture start="red start" body="green body" end="blue end"/></StartupProgressControl>)")));
        // The cases count these calls, not the time passed in: the bar grows by one part of the
        // total for each.
        for (int i = 0; i < updates; ++i)
            bar->Update(0.02f);
        StartFrame();
        bar->Draw();
        return FinishFrame();
    }

    // The colours along the bar's middle row at the given x.
    static std::vector<std::uint32_t> Row(const Frame& frame, const std::vector<int>& xs)
    {
        std::vector<std::uint32_t> colours;
        for (int x : xs)
            colours.push_back(frame.Scene(x, 60));
        return colours;
    }

    std::vector<ObjectSmartPointer<Texture>> _pictures;
};

TEST_F(StartupProgressDrawingTest, TheBarFillsAtItsPositionByTheStoredTotal)
{
    // The filled width is 120 * updates / total, at most 120. 2 of 4 gives 60: two caps of 10 and
    // 40 of body. 1 of 8 gives 15, too little for both caps, so the start shows 8 and the end 7.
    // Neighbouring x values stand on either side of an edge.
    struct Case {
        const char* what;
        int total;
        int updates;
        std::vector<int> xs;
        std::vector<std::uint32_t> colours;
    } cases[] = {
        {"half of 4: caps and 40 of body",
         4,
         2,
         {99, 100, 109, 110, 149, 150, 159, 160},
         {BLACK, RED, RED, GREEN, GREEN, BLUE, BLUE, BLACK}},
        {"full after more updates than the total",
         4,
         9,
         {100, 110, 209, 210, 219, 220},
         {RED, GREEN, GREEN, BLUE, BLUE, BLACK}},
        {"15 of 120: cut caps without body", 8, 1, {100, 107, 108, 114, 115}, {RED, RED, BLUE, BLUE, BLACK}},
        {"nothing before the first update", 4, 0, {100, 105}, {BLACK, BLACK}},
        {"a total of 0 draws a full bar", 0, 1, {100, 110, 219, 220}, {RED, GREEN, BLUE, BLACK}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row(DrawBar(c.total, c.updates), c.xs), c.colours) << c.what;
}

} // namespace

} // namespace CZ_TEST_FILE
