#include "LevelPanelFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/hiddenobject/clock/InfoPanelControl.h"
#include "support/Failures.h"

#include <memory>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// The panel at (10, 20): the title centred on (120, 300) of it, the
// description in a box 40 wide from (100, 100), 60 high.
const char* const PANEL = "<InfoPanelControl titleFont='box' descFont='box'><position x='10' y='20'/>"
                          "<messageReceiver name='InfoPanel'/><descRect x='100' y='100' width='40' height='60'/>"
                          "<titlePos x='120' y='300'/></InfoPanelControl>";

class InfoPanelTest : public LevelPanelTest {
protected:
    void TearDown() override
    {
        panel = ObjectSmartPointer<Control>();
        LevelPanelTest::TearDown();
    }

    // Held apart: the fixture's destructor may not throw.
    std::unique_ptr<ObjectSmartPointer<Control>> held{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& panel = *held;
};

TEST_F(InfoPanelTest, TheModesTitleAndItsDescriptionAreDrawnInThePanel)
{
    mode.mode = "collector";
    mode.description = "A A A";
    panel = Build(PANEL);
    Frame frame = DrawFrame([&] { panel->Draw(); });
    // "AA" (20 wide, 16 high) centred on (130, 320).
    EXPECT_EQ(frame.Scene(122, 320), WHITE);
    EXPECT_EQ(frame.Scene(138, 320), WHITE);
    EXPECT_EQ(frame.Scene(118, 320), BLACK);
    EXPECT_EQ(frame.Scene(130, 330), BLACK);
    // The description centred in its box moved with the panel: " A A" from
    // x 114, y 150 over " A" from x 122, y 134.
    EXPECT_EQ(frame.Scene(125, 158), WHITE);
    EXPECT_EQ(frame.Scene(133, 158), BLACK);
    EXPECT_EQ(frame.Scene(141, 158), WHITE);
    EXPECT_EQ(frame.Scene(133, 142), WHITE);
    EXPECT_EQ(frame.Scene(125, 142), BLACK);
}

TEST_F(InfoPanelTest, TitleAndDescriptionAreReadOnceWhenThePanelIsBuilt)
{
    mode.mode = "diver";
    mode.description = "A A A";
    panel = Build(PANEL);
    InfoPanelControl& info = *As<InfoPanelControl>(panel).operator->();
    EXPECT_EQ(info.GetTitle(), "AAA");
    EXPECT_EQ(info.GetDescription().GetLines().size(), 2u);
    mode.mode = "goldrush";
    mode.description = "A";
    // Every message is ignored, none is reported.
    EXPECT_EQ(FailureOf([] {
                  MessageServer::SendMessage("InfoPanel", "Init");
                  MessageServer::SendMessage("InfoPanel", "anything at all");
              }),
              "");
    EXPECT_EQ(info.GetTitle(), "AAA");
    EXPECT_EQ(info.GetDescription().GetText(), "A A A");
}

TEST_F(InfoPanelTest, APanelOutsideAnyModeIsAFailedCheck)
{
    mode.mode = "none";
    EXPECT_TRUE(Refuses([&] { panel = Build(PANEL); }, "ModeLook.cpp", {"mode \"none\""}));
}

} // namespace

} // namespace CZ_TEST_FILE
