#include "ProgramFixture.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/media/render/RenderDevice.h"
#include "platform/win32/input/InputInjection.h"
#include "ScreenPixels.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace CZ_TEST_FILE {

namespace {

using Clock = std::chrono::steady_clock;

// After the half-second fade-in, with time to spare on a loaded machine.
const float LOOK_AFTER_SECONDS = 2.0f;

// Inside the program: notes when the first frame is drawn, looks at the screen
// after a while, writes what it saw to a file and presses a key. Asked to, it
// empties the screen's list (the tank) the frame before it looks, so that
// only what is drawn over the screen remains.
class ScreenLooker : public IController {
public:
    explicit ScreenLooker(std::string report, bool emptyTheScreen = false)
        : IController("screen looker"), _report(std::move(report)), _emptyTheScreen(emptyTheScreen)
    {
    }

    void Update(float dt) override
    {
        if (_frames++ == 0)
            _firstFrame = Clock::now();
        // What the screen shows now was drawn after the previous update: that
        // one must already lie past the wait, even when a stalled machine
        // hands the first frame after loading a long time step.
        bool waited = _seconds >= LOOK_AFTER_SECONDS;
        _seconds += dt;
        if (!waited || _done)
            return;
        if (_emptyTheScreen && !_emptied) {
            MessageServer::SendMessage("Screen", "clear children list");
            _emptied = true;
            return;
        }
        _done = true;
        std::ofstream out(_report);
        out << "first " << std::chrono::duration_cast<std::chrono::nanoseconds>(_firstFrame.time_since_epoch()).count()
            << "\n";
        WriteScenePixels(out, ReadScenePixels());
        out.close();
        win32::testhooks::PushKey('Q', true);
    }
    bool IsFinished() override { return false; }

private:
    std::string _report;
    bool _emptyTheScreen;
    bool _emptied = false;
    int _frames = 0;
    float _seconds = 0;
    bool _done = false;
    Clock::time_point _firstFrame;
};

// Scene boxes (y up) where the overlays stand: the frame rate right-aligned at
// (790, 565) in "boom", 28 high, and the clock right-aligned at (790, 5) in
// "ss", 40 high.
struct SceneBox {
    int x, y, width, height;
    bool Contains(int px, int py) const { return x <= px && px < x + width && y <= py && py < y + height; }
};
const SceneBox FRAME_RATE_BOX = {690, 565, 100, 28};
const SceneBox CLOCK_BOX = {590, 5, 200, 40};
// An emptied screen is black; a channel this far from it is something drawn.
const std::uint32_t EMPTY_SCREEN = 0x000000;
const int DRAWN_DIFFERENCE = 96;
// A few glyphs cover far more pixels than this.
const int SOME_TEXT = 40;

class ScreensaverScreenTest : public ProgramTest {};

// What the tank shows is checked with the tank; here: the program starts in
// screensaver mode, draws, and a key ends it cleanly, both in a child that
// looks at its screen and as the desktop starts it.
TEST_F(ScreensaverScreenTest, TheScreensaverStartsAndEndsOnAKey)
{
    std::string report = folder.File("looked.txt");
    Clock::time_point start = Clock::now();
    Outcome outcome = RunInChild([&] { Core::GetControllerManager().addController(new ScreenLooker(report)); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), STARTED), 1);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();

    std::ifstream looked(report);
    ASSERT_TRUE(looked.good()) << "the program never looked at its screen";
    long long firstFrame = 0;
    std::string word;
    looked >> word >> firstFrame;

    auto toFirstFrame = std::chrono::nanoseconds(firstFrame) - start.time_since_epoch();
    std::cout << "start to first drawn frame: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(toFirstFrame).count()
              << " ms; peak memory: " << outcome.peakKilobytes / 1024 << " MB (this build; Release is leaner)"
              << std::endl;
    // The same run as the desktop starts it: the program itself, ended from outside.
    Outcome program = Run({}, true);
    EXPECT_EQ(program.exitCode, 0);
    std::cout << "the program's own peak memory: " << program.peakKilobytes / 1024 << " MB" << std::endl;
}

// Started with the launcher's frame-rate and clock options on, the program
// shows both over its screen: with the screen emptied, they are all there is.
TEST_F(ScreensaverScreenTest, TheFrameRateAndTheClockAreDrawnWhenTheLauncherAsks)
{
    std::string report = folder.File("looked.txt");
    Outcome outcome = RunInChild([&] { Core::GetControllerManager().addController(new ScreenLooker(report, true)); },
                                 {"0", "0", "false", "true", "true", "24"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();

    std::ifstream looked(report);
    ASSERT_TRUE(looked.good()) << "the program never looked at its screen";
    std::string word;
    long long firstFrame = 0;
    looked >> word >> firstFrame;
    const std::vector<std::uint32_t> scene = ReadScenePixels(looked);
    ASSERT_FALSE(scene.empty()) << "the program never wrote its look";
    int frameRate = 0, clock = 0, elsewhere = 0;
    for (int y = 0; y < SCENE_HEIGHT; ++y) {
        for (int x = 0; x < SCENE_WIDTH; ++x) {
            const std::uint32_t seen = ScenePixel(scene, x, y);
            if (Near(seen, EMPTY_SCREEN, DRAWN_DIFFERENCE))
                continue;
            int& count = FRAME_RATE_BOX.Contains(x, y) ? frameRate : CLOCK_BOX.Contains(x, y) ? clock : elsewhere;
            ++count;
        }
    }
    EXPECT_GT(frameRate, SOME_TEXT);
    EXPECT_GT(clock, SOME_TEXT);
    EXPECT_LT(elsewhere, SOME_TEXT / 4);
}

// Faults in the screen's file end the program with the failure's exit code,
// a report that names the file, and the store as it was.
TEST_F(ScreensaverScreenTest, ABrokenScreenIsReportedWithItsFileAndTheStoreIsKept)
{
    struct Case {
        std::string screen;
        std::string report;
    };
    const Case cases[] = {
        {"<StaticTextureControl><texture textureId=\"no_such_picture\"/></StaticTextureControl>",
         "Error: Texture 'no_such_picture' not found"},
        {"<TemplateInstanceControl><base templateName=\"NoSuchTemplate\"/><changes/></TemplateInstanceControl>",
         "Error: Template NoSuchTemplate not found"},
        {"<MessageZGlassControl interceptKeyDown=\"yes\"><message receiver=\"null\" value=\"x\"/>"
         "</MessageZGlassControl>",
         "attribute 'interceptKeyDown' of element &lt;MessageZGlassControl&gt; has the value \"yes\"; expected true or "
         "false"},
    };
    std::string screen = folder.File("base/screens/Screensaver.xml");
    std::string shipped = TempDir::Read(screen);
    TempDir::Write(folder.File("base/Storage.xml"), SHIPPED_STORE);
    for (const Case& c : cases) {
        std::string broken = shipped;
        broken.replace(broken.find("<XmlFileControl>"), 0, c.screen);
        TempDir::Write(screen, broken);
        Outcome outcome = Run({}, false);
        EXPECT_EQ(outcome.exitCode, 1) << c.report;
        std::string log = Log();
        EXPECT_NE(log.find(c.report), std::string::npos) << log;
        EXPECT_NE(log.find("while reading screens\\Screensaver.xml"), std::string::npos) << log;
        EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);
    }
}

} // namespace

} // namespace CZ_TEST_FILE
