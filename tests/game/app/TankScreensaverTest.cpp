#include "ProgramFixture.h"
#include "ScreenPixels.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/media/images/JpegDecoder.h"
#include "platform/win32/input/InputInjection.h"

#include <fstream>
#include <iostream>

namespace CZ_TEST_FILE {

namespace {

using Clock = std::chrono::steady_clock;

// The tank has faded in and the fish are well under way.
constexpr float FIRST_LOOK_SECONDS = 10.0f;
constexpr float SECOND_LOOK_SECONDS = 10.5f;

// Inside the program: looks at the screen twice, half a second apart, writes
// both scenes and the time of the first frame, then presses a key.
class TankLooker : public IController {
public:
    explicit TankLooker(std::string report) : IController("tank looker"), _report(std::move(report)) {}

    void Update(float dt) override
    {
        if (_frames++ == 0)
            _firstFrame = Clock::now();
        // What the screen shows now was drawn after the previous update.
        float drawnAt = _seconds;
        _seconds += dt;
        if (_looks == 0 && drawnAt >= FIRST_LOOK_SECONDS) {
            _first = ReadScenePixels();
            ++_looks;
        } else if (_looks == 1 && drawnAt >= SECOND_LOOK_SECONDS) {
            std::ofstream out(_report);
            out << std::chrono::duration_cast<std::chrono::nanoseconds>(_firstFrame.time_since_epoch()).count() << "\n";
            WriteScenePixels(out, _first);
            WriteScenePixels(out, ReadScenePixels());
            ++_looks;
            win32::testhooks::PushKey('Q', true);
        }
    }
    bool IsFinished() override { return false; }

private:
    std::string _report;
    int _frames = 0;
    int _looks = 0;
    float _seconds = 0;
    std::vector<std::uint32_t> _first;
    Clock::time_point _firstFrame;
};

int Channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

// Pixels of a band of scene rows that differ between the scenes by more than
// the tolerance in some channel.
int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int fromY, int toY, int tolerance)
{
    int changed = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < SCENE_WIDTH; ++x)
            changed += Near(ScenePixel(a, x, y), ScenePixel(b, x, y), tolerance) ? 0 : 1;
    return changed;
}

// The screensaver's backdrop, 0xRRGGBB per scene pixel; the tank covers it
// once its layers are drawn.
std::vector<std::uint32_t> Backdrop(const std::string& file)
{
    std::vector<unsigned char> bgra(std::size_t(SCENE_WIDTH) * SCENE_HEIGHT * 4);
    JpegPicture size;
    DecodeJpegFile(file, JpegOutput::BGRA, bgra.data(), size);
    std::vector<std::uint32_t> scene(std::size_t(SCENE_WIDTH) * SCENE_HEIGHT);
    for (std::size_t i = 0; i < scene.size(); ++i)
        scene[i] = (std::uint32_t(bgra[i * 4 + 2]) << 16) | (std::uint32_t(bgra[i * 4 + 1]) << 8) | bgra[i * 4];
    return scene;
}

struct Mean {
    double red = 0, green = 0, blue = 0;
};

Mean MeanColour(const std::vector<std::uint32_t>& scene, int fromY, int toY)
{
    Mean mean;
    double count = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < SCENE_WIDTH; ++x, ++count) {
            std::uint32_t p = ScenePixel(scene, x, y);
            mean.red += Channel(p, 16);
            mean.green += Channel(p, 8);
            mean.blue += Channel(p, 0);
        }
    mean.red /= count;
    mean.green /= count;
    mean.blue /= count;
    return mean;
}

class TankScreensaverTest : public ProgramTest {};

// Fish swim above the floor band; below it only light and plants move.
constexpr int FISH_FROM_Y = 100;
constexpr int FISH_TO_Y = 480;
constexpr int FLOOR_BAND_TO_Y = 40;
constexpr int MOVED = 40;
// Several fish moving half a second cover far more pixels than this.
constexpr int SOME_FISH_PIXELS = 400;
constexpr int SOME_LIGHT_PIXELS = 200;
// The share of the open water that may happen to match the backdrop's colour.
constexpr double HARDLY = 0.5;

} // namespace

// Each of the three tanks, as the program's random choice brings it up: it
// loads without a failure, shows its water with fish that move and caustic
// light that plays over the floor, and a key ends it with exit code 0.
TEST_F(TankScreensaverTest, EachTankComesUpAliveAndAKeyEndsIt)
{
    const std::vector<std::uint32_t> backdrop = Backdrop(folder.File("base/textures/screensaver/background_b.jpg"));
    for (int tank = 1; tank <= 3; ++tank) {
        SCOPED_TRACE("tank " + std::to_string(tank));
        std::string report = folder.File("looked.txt");
        std::filesystem::remove(report);
        int startedBefore = CountOf(Log(), STARTED);
        Clock::time_point start = Clock::now();
        unsigned seed = StartUp::testhooks::SeedShowingTank(tank);
        Outcome outcome = RunInChild([&] {
            StartUp::testhooks::FixSeed(seed);
            Core::GetControllerManager().addController(new TankLooker(report));
        });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.exitCode, 0);
        std::string log = Log();
        EXPECT_EQ(CountOf(log, STARTED), startedBefore + 1);
        EXPECT_NE(log.find(std::string(STARTED) + " tank " + std::to_string(tank)), std::string::npos) << log;
        EXPECT_EQ(CountOf(log, FAILURE), 0) << log;

        std::ifstream looked(report);
        ASSERT_TRUE(looked.good()) << "the program never looked at its screen";
        long long firstFrame = 0;
        looked >> firstFrame;
        std::vector<std::uint32_t> first = ReadScenePixels(looked);
        std::vector<std::uint32_t> second = ReadScenePixels(looked);
        auto toFirstFrame = std::chrono::nanoseconds(firstFrame) - start.time_since_epoch();
        std::cout << "tank " << tank << ": start to first frame "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(toFirstFrame).count() << " ms, peak memory "
                  << outcome.peakKilobytes / 1024 << " MB (this build)" << std::endl;

        EXPECT_GT(Changed(first, second, FISH_FROM_Y, FISH_TO_Y, MOVED), SOME_FISH_PIXELS) << "no fish moved";

        // The water: the tank's layers cover the load screen's backdrop, in
        // the tank's own colour.
        int bare = SCENE_WIDTH * (FISH_TO_Y - FISH_FROM_Y) - Changed(first, backdrop, FISH_FROM_Y, FISH_TO_Y, MOVED);
        EXPECT_LT(bare, HARDLY * SCENE_WIDTH * (FISH_TO_Y - FISH_FROM_Y)) << "the backdrop still shows";
        Mean water = MeanColour(first, FISH_FROM_Y, FISH_TO_Y);
        const bool tankColoured[] = {water.green > water.red && water.blue > water.red,
                                     water.blue > water.green && water.green > water.red,
                                     water.green > water.blue && water.green > water.red};
        EXPECT_TRUE(tankColoured[tank - 1]) << "water " << water.red << " " << water.green << " " << water.blue;
        EXPECT_GT(Changed(first, second, 0, FLOOR_BAND_TO_Y, MOVED / 4), SOME_LIGHT_PIXELS) << "no light moved";
    }
}

} // namespace CZ_TEST_FILE
