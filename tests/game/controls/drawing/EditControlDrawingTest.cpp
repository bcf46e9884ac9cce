#include "game/app/messages/MessageServer.h"
#include "game/controls/forms/EditControl.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/BoxFont.h"
#include "game/gui/GuiFixture.h"
#include "game/media/DeviceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t WHITE = 0xFFFFFFu;
const std::uint32_t BLACK = 0x000000u;
const std::uint32_t RED = 0xFF0000u;

// A field at (400, 300) in the font "box" with a red cursor 2 wide: the text
// "AA" (20 wide) covers 390..409 on rows 300..315.
class EditControlDrawingTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        AddBoxFont();
        fields.push_back(ObjectSmartPointer<EditControl>(new EditControl(
            ObjectWeakPointer<Control>(),
            ParseElement(R"(<EditControl><position x="400" y="300"/><messageReceiver name="field"/>)"
                         R"(<width value="100"/><font name="box"/><cursor width="2" color="#FF0000"/>)"
                         R"(<disallowedSymbols template="true" textFormat="true" dos="true"/></EditControl>)"))));
        field = fields.back().operator->();
        MessageServer::SendMessage("field", "set value AA");
    }
    void TearDown() override
    {
        fields.clear();
        DeviceTest::TearDown();
    }

    // The colours along row 305 at the given x.
    std::vector<std::uint32_t> Row(const std::vector<int>& xs)
    {
        StartFrame();
        field->Draw();
        Frame frame = FinishFrame();
        std::vector<std::uint32_t> colours;
        for (int x : xs)
            colours.push_back(frame.Scene(x, 305));
        return colours;
    }

    // Held in a container, so that the fixture's own end cannot throw.
    std::vector<ObjectSmartPointer<EditControl>> fields;
    EditControl* field = nullptr;
};

using Colours = std::vector<std::uint32_t>;

TEST_F(EditControlDrawingTest, TheTextIsCentredAndTheCursorBlinksOnceASecond)
{
    const std::vector<int> xs = {389, 390, 409, 410, 411, 412};
    // At the start of the cycle the cursor is invisible.
    EXPECT_EQ(Row(xs), (Colours{BLACK, WHITE, WHITE, BLACK, BLACK, BLACK}));
    // At its middle it is fully there, after the text.
    field->Update(0.5f);
    EXPECT_EQ(Row(xs), (Colours{BLACK, WHITE, WHITE, RED, RED, BLACK}));
    // A quarter before the cycle's end it is half there.
    field->Update(0.25f);
    Colours half = Row(xs);
    EXPECT_TRUE(Near(half[3], 0x800000u, 2)) << std::hex << half[3];
    // A new cycle: gone again.
    field->Update(0.25f);
    EXPECT_EQ(Row(xs), (Colours{BLACK, WHITE, WHITE, BLACK, BLACK, BLACK}));
    // Rows: from the base line for the font's height.
    field->Update(0.5f);
    StartFrame();
    field->Draw();
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(410, 299), BLACK);
    EXPECT_EQ(frame.Scene(410, 300), RED);
    EXPECT_EQ(frame.Scene(410, 315), RED);
    EXPECT_EQ(frame.Scene(410, 316), BLACK);
}

TEST_F(EditControlDrawingTest, TheCursorStandsAtItsCharacterAndCanBeSwitchedOff)
{
    field->Update(0.5f);
    // Home: over the first "A".
    ObjectSmartPointer<KeyDownEvent> home(new KeyDownEvent(Point(0, 0), false, 36));
    field->OnMouseMove(home);
    EXPECT_EQ(Row({389, 390, 391, 392, 409, 410}), (Colours{BLACK, RED, RED, WHITE, WHITE, BLACK}));
    // A longer text stays centred.
    MessageServer::SendMessage("field", "set value AAAA");
    EXPECT_EQ(Row({379, 380, 419, 420, 421, 422}), (Colours{BLACK, WHITE, WHITE, RED, RED, BLACK}));
    MessageServer::SendMessage("field", "disable cursor");
    EXPECT_EQ(Row({379, 380, 419, 420, 421, 422}), (Colours{BLACK, WHITE, WHITE, BLACK, BLACK, BLACK}));
    MessageServer::SendMessage("field", "enable cursor");
    EXPECT_EQ(Row({420}), (Colours{RED}));
}

} // namespace

} // namespace CZ_TEST_FILE
