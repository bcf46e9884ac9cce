#include "ProgramFixture.h"
#include "game/app/StartUp.h"
#include "game/controls/ProgramLibraries.h"
#include "game/core/ControllerManager.h"
#include "game/core/IController.h"
#include "game/media/JpegDecoder.h"
#include "game/media/RenderDevice.h"
#include "platform/win32/InputInjection.h"
#include "support/FrameReader.h"

#include <fstream>
#include <iterator>
#include <map>
#include <iostream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

const int SCENE_WIDTH = 800;
const int SCENE_HEIGHT = 600;
// After the half-second fade-in, with time to spare on a loaded machine.
const float LOOK_AFTER_SECONDS = 2.0f;
const char* const BACKGROUND = "base/textures/screensaver/background_b.jpg";

// Scene points (y up) in the calm parts of the backdrop: open water high and
// low, between the rays, and the sand.
struct ScenePoint {
    int x;
    int y;
};
const ScenePoint SAMPLES[] = {{20, 560}, {400, 580}, {760, 300}, {200, 250}, {560, 200}, {380, 40}, {100, 20}};

// Scene boxes (y up) where the overlays stand: the frame rate right-aligned at
// (790, 565) in "boom", 28 high; the clock right-aligned at (790, 5) in "ss",
// 40 high; and one where nothing is drawn over the backdrop.
struct SceneBox {
    const char* what;
    int x, y, width, height;
};
const SceneBox FRAME_RATE_BOX = {"frame rate", 690, 565, 100, 28};
const SceneBox CLOCK_BOX = {"clock", 590, 5, 200, 40};
const SceneBox CALM_BOX = {"open water", 20, 565, 100, 28};
// A channel this far from the backdrop's is something drawn over it.
const int DRAWN_DIFFERENCE = 96;

// The backdrop's own pixels, BGRA, rows bottom first as the scene counts them.
std::vector<unsigned char> Backdrop(const std::string& file)
{
    std::vector<unsigned char> picture(std::size_t(SCENE_WIDTH) * SCENE_HEIGHT * 4);
    JpegPicture size;
    DecodeJpegFile(file, JpegOutput::BGRA, picture.data(), size);
    return picture;
}

// The backdrop's own colour at a scene point, 0xRRGGBB. The decoder lays the
// rows out bottom first, as the scene counts them.
std::uint32_t PictureColor(const std::vector<unsigned char>& bgra, const ScenePoint& p)
{
    std::size_t at = (std::size_t(p.y) * SCENE_WIDTH + p.x) * 4;
    return (std::uint32_t(bgra[at + 2]) << 16) | (std::uint32_t(bgra[at + 1]) << 8) | bgra[at];
}

// Inside the program: notes when the first frame is drawn, looks at the screen
// after a while, writes what it saw to a file and presses a key. For each box
// it also writes how many of its pixels stand out from the backdrop.
class ScreenLooker : public IController {
public:
    explicit ScreenLooker(std::string report, std::vector<SceneBox> boxes = {}, std::string backdrop = "")
        : IController("screen looker"), _report(std::move(report)), _boxes(std::move(boxes)),
          _backdrop(std::move(backdrop))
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
        _done = true;
        RenderDevice& device = GetRenderDevice();
        Frame frame = ReadFrame(device._d3dDevice);
        Rect area = device.IsWideViewport() ? device.GetScreenArea() : Rect(0, 0, frame.width, frame.height);
        std::ofstream out(_report);
        out << "first " << std::chrono::duration_cast<std::chrono::nanoseconds>(_firstFrame.time_since_epoch()).count()
            << "\n";
        for (const ScenePoint& p : SAMPLES) {
            int column = area.x + p.x * area.width / SCENE_WIDTH;
            int row = area.y + (SCENE_HEIGHT - 1 - p.y) * area.height / SCENE_HEIGHT;
            out << std::hex << frame.Rgb(column, row) << std::dec << "\n";
        }
        std::vector<unsigned char> backdrop = _boxes.empty() ? std::vector<unsigned char>() : Backdrop(_backdrop);
        for (const SceneBox& box : _boxes) {
            int drawn = 0;
            for (int y = box.y; y < box.y + box.height; ++y) {
                for (int x = box.x; x < box.x + box.width; ++x) {
                    int column = area.x + x * area.width / SCENE_WIDTH;
                    int row = area.y + (SCENE_HEIGHT - 1 - y) * area.height / SCENE_HEIGHT;
                    if (!Near(frame.Rgb(column, row), PictureColor(backdrop, {x, y}), DRAWN_DIFFERENCE))
                        ++drawn;
                }
            }
            out << box.what << " " << drawn << "\n";
        }
        out.close();
        win32::testhooks::PushKey('Q', true);
    }
    bool IsFinished() override { return false; }

private:
    std::string _report;
    std::vector<SceneBox> _boxes;
    std::string _backdrop;
    int _frames = 0;
    float _seconds = 0;
    bool _done = false;
    Clock::time_point _firstFrame;
};

class ScreensaverScreenTest : public ProgramTest {
protected:
    // The program's own start in a child process, as the entry point makes it,
    // with the launcher's six values.
    Outcome RunInChild(std::function<void()> beforeStart,
                       std::vector<std::string> arguments = {"0", "0", "false", "false", "false", "24"})
    {
        pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.Path().c_str()) != 0)
                _exit(127);
            beforeStart();
            InstallProgramLibraries();
            _exit(WinMain(arguments));
        }
        Outcome outcome;
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        outcome.peakKilobytes = usage.ru_maxrss;
        outcome.exited = WIFEXITED(status);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return outcome;
    }
};

TEST_F(ScreensaverScreenTest, TheScreensaverShowsItsBackdropAndEndsOnAKey)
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
    std::vector<unsigned char> picture(std::size_t(SCENE_WIDTH) * SCENE_HEIGHT * 4);
    JpegPicture size;
    DecodeJpegFile(folder.File(BACKGROUND), JpegOutput::BGRA, picture.data(), size);
    ASSERT_EQ(size.width, SCENE_WIDTH);
    ASSERT_EQ(size.height, SCENE_HEIGHT);
    for (const ScenePoint& p : SAMPLES) {
        std::uint32_t seen = 0;
        looked >> std::hex >> seen >> std::dec;
        EXPECT_TRUE(Near(seen, PictureColor(picture, p), 12))
            << "at " << p.x << "," << p.y << ": " << std::hex << seen << " on screen, "
            << PictureColor(picture, p) << " in the picture";
    }

    auto toFirstFrame = std::chrono::nanoseconds(firstFrame) - start.time_since_epoch();
    std::cout << "start to first drawn frame: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(toFirstFrame).count() << " ms; peak memory: "
              << outcome.peakKilobytes / 1024 << " MB (this build; Release is leaner)" << std::endl;
    // The same run as the desktop starts it: the program itself, ended from outside.
    Outcome program = Run({}, true);
    EXPECT_EQ(program.exitCode, 0);
    std::cout << "the program's own peak memory: " << program.peakKilobytes / 1024 << " MB" << std::endl;
}

// Started with the launcher's frame-rate and clock options on, the program
// shows both over the backdrop, and nothing where neither stands.
TEST_F(ScreensaverScreenTest, TheFrameRateAndTheClockAreDrawnWhenTheLauncherAsks)
{
    std::string report = folder.File("looked.txt");
    const std::vector<SceneBox> boxes = {FRAME_RATE_BOX, CLOCK_BOX, CALM_BOX};
    Outcome outcome = RunInChild(
        [&] {
            Core::GetControllerManager().addController(new ScreenLooker(report, boxes, folder.File(BACKGROUND)));
        },
        {"0", "0", "false", "true", "true", "24"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();

    std::ifstream looked(report);
    ASSERT_TRUE(looked.good()) << "the program never looked at its screen";
    std::string line;
    std::getline(looked, line);
    for (std::size_t i = 0; i < std::size(SAMPLES); ++i)
        std::getline(looked, line);
    std::map<std::string, int> drawn;
    while (std::getline(looked, line)) {
        std::string::size_type blank = line.rfind(' ');
        drawn[line.substr(0, blank)] = std::stoi(line.substr(blank + 1));
    }
    // A few glyphs cover far more than this; noise in the picture far less.
    const int SOME_TEXT = 40;
    EXPECT_GT(drawn[FRAME_RATE_BOX.what], SOME_TEXT);
    EXPECT_GT(drawn[CLOCK_BOX.what], SOME_TEXT);
    EXPECT_LT(drawn[CALM_BOX.what], SOME_TEXT / 4);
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
         "Assertion failed: false"},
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
