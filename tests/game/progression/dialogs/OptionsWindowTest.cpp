/*
 * Runs the options dispatcher against the application's real window and checks when a stored full
 * screen wish becomes a change of display mode. Each test starts the application, builds the
 * dispatcher and opens its dialog by messages, then writes the wish and calls Update by hand as
 * the next frame. The outcome is read from the application's window object, from the system's
 * window handle and, in the first test, from the pixels of a drawn frame. The overridden desktop
 * size gives those pixels fixed positions.
 */
#include "game/app/AppFixture.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/core/geometry/Color.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/tree/Control.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/ProgressionControls.h"
#include "game/storage/store/PermanentGlobalLocalVariable.h"
#include "support/FrameReader.h"
#include "support/XmlTree.h"

#include <memory>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const int DESKTOP_WIDTH = 1920;
const int DESKTOP_HEIGHT = 1080;
// The 4:3 scene in the middle of the 16:9 desktop, and the strips either side.
const int SCENE_LEFT = 240;
// The last white column, inclusive: a 4:3 scene 1080 high is 1440 wide, so it starts at (1920 -
// 1440) / 2 = 240 and ends at 240 + 1440 - 1 = 1679.
const int SCENE_RIGHT = 1679;

// The options dispatcher inside the program, its window windowed on a wide desktop.
class OptionsWindowTest : public ApplicationTest {
protected:
    ~OptionsWindowTest() noexcept override {}

    void SetUp() override
    {
        ApplicationTest::SetUp();
        // Set before a test calls Start, so the window is created on the assumed desktop and not
        // on the size of the machine running the test.
        win32::OverrideDisplayResolution(DESKTOP_WIDTH, DESKTOP_HEIGHT);
        RegisterProgressionControls();
        for (const char* name : {"Options mover", "Opener"})
            receivers.emplace_back(new RecordingReceiver(name, heard));
        // The wish is cleared in both the global and the local scope, so neither can bring in full
        // screen from the start.
        PermanentStorage::SetGlobalBool("isFullScreen", false);
        PermanentStorage::SetLocalBool("isFullScreen", false);
        PermanentStorage::SetGlobalFloat("Sound Volume", 0.5f);
        PermanentStorage::SetGlobalFloat("Music Volume", 0.5f);
    }

    void TearDown() override
    {
        // The dispatcher goes first, then the receivers it sends to, and both before the base
        // fixture takes the application down.
        dispatcher = ObjectSmartPointer<Control>();
        receivers.clear();
        ApplicationTest::TearDown();
        win32::OverrideDisplayResolution(0, 0);
    }

    // Call this after Start. The opener and its finish message must be set before "Show dialog",
    // which the dispatcher refuses without them.
    void MakeDispatcher()
    {
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(
            "<OptionsDispatcherControl><messageReceiver name=\"Options dispatcher\"/></OptionsDispatcherControl>");
        dispatcher =
            CreateControl(ObjectWeakPointer<Control>(), ObjectWeakPointer<XmlElement>(document->GetRootElement()));
        for (const char* message : {"report finish to Opener", "set finish message closed", "Show dialog"})
            MessageServer::SendMessage("Options dispatcher", message);
    }

    // The check box's way of changing the wish.
    static void WishFullScreen(bool wish) { PermanentGlobalLocalVariable<bool>("isFullScreen").SetValue(wish); }

    // Asks the system about the window handle, so a test can tell a real switch from a mere change
    // of the application's own flag.
    bool IsWindowFullScreen() { return win32::IsWindowFullScreen(app->GetWindow()->GetHandle()); }

    // A frame whose scene is all white, as presented.
    static Frame WhiteSceneFrame()
    {
        RenderDevice& device = GetRenderDevice();
        device.BeginFrame();
        device.Begin2D();
        device.PushColor(Color(255, 255, 255));
        // The rectangle is in scene units, 800 by 600 in either display mode; scaling to the
        // window is left to the device.
        device.DrawRect(0, 0, 800, 600);
        device.PopColor();
        device.End2D();
        Frame frame = ReadFrame(device.GetD3dDevice());
        device.EndFrame();
        return frame;
    }

    ObjectSmartPointer<Control> dispatcher;
    Lines heard;
    std::vector<std::unique_ptr<RecordingReceiver>> receivers;
};

} // namespace

// A changed wish switches the real window in the next frame, also while the
// dialog is open, and Cancel switches it back; in both modes the whole scene
// shows, in full screen between black strips.
TEST_F(OptionsWindowTest, TheFullScreenWishSwitchesTheWindowAndCancelSwitchesBack)
{
    Start(false);
    MakeDispatcher();
    ASSERT_FALSE(app->GetWindow()->IsFullScreen());
    WishFullScreen(true);
    EXPECT_FALSE(IsWindowFullScreen()) << "not before the frame";
    dispatcher->Update(0);
    EXPECT_TRUE(app->GetWindow()->IsFullScreen());
    EXPECT_TRUE(IsWindowFullScreen());
    Frame full = WhiteSceneFrame();
    ASSERT_EQ(full.width, DESKTOP_WIDTH);
    ASSERT_EQ(full.height, DESKTOP_HEIGHT);
    // First, middle and last row: the strips must run the full height, with the edges exactly
    // between columns 239 and 240 and between 1679 and 1680.
    for (int row : {0, DESKTOP_HEIGHT / 2, DESKTOP_HEIGHT - 1}) {
        EXPECT_EQ(full.Rgb(0, row), 0u);
        EXPECT_EQ(full.Rgb(SCENE_LEFT - 1, row), 0u);
        EXPECT_EQ(full.Rgb(SCENE_LEFT, row), 0xFFFFFFu);
        EXPECT_EQ(full.Rgb(SCENE_RIGHT, row), 0xFFFFFFu);
        EXPECT_EQ(full.Rgb(SCENE_RIGHT + 1, row), 0u);
        EXPECT_EQ(full.Rgb(DESKTOP_WIDTH - 1, row), 0u);
    }

    // Cancel puts the stored wish back at once, but the window follows only with the Update after
    // it.
    MessageServer::SendMessage("Options dispatcher", "Options cancel");
    EXPECT_FALSE(PermanentStorage::GetLocalBool("isFullScreen"));
    dispatcher->Update(0);
    EXPECT_FALSE(app->GetWindow()->IsFullScreen());
    EXPECT_FALSE(IsWindowFullScreen());
    int width = 0, height = 0;
    ASSERT_TRUE(win32::GetWindowClientSize(app->GetWindow()->GetHandle(), width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    Frame windowed = WhiteSceneFrame();
    ASSERT_EQ(windowed.width, 800);
    ASSERT_EQ(windowed.height, 600);
    for (int row : {0, 300, 599})
        for (int column : {0, 400, 799})
            EXPECT_EQ(windowed.Rgb(column, row), 0xFFFFFFu) << column << "," << row;
}

// The screensaver keeps its display mode whatever the wish says.
TEST_F(OptionsWindowTest, InScreensaverModeTheDisplayModeNeverChanges)
{
    Start(true);
    MakeDispatcher();
    bool before = app->GetWindow()->IsFullScreen();
    // Wishing the opposite of the current mode makes any switch visible, whichever mode the
    // screensaver started in.
    WishFullScreen(!before);
    for (int frame = 0; frame < 3; ++frame)
        dispatcher->Update(0);
    EXPECT_EQ(app->GetWindow()->IsFullScreen(), before);
    EXPECT_EQ(IsWindowFullScreen(), before);
}

} // namespace CZ_TEST_FILE
