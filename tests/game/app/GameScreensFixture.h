#pragma once
#include "ProgramFixture.h"
#include "ScreenDriver.h"
#include "game/core/time/ControllerManager.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The program started in game mode on the game's test tree (over the
// screensaver's, which brings the fonts, pointers and sounds), driven screen
// by screen through the window's input.
class GameScreensTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(CZ_GAME_DATA_DIR, folder.File("base"), merge);
        fs::copy(CZ_BUILT_GAME_DATA_DIR, folder.File("base"), merge);
        looks = folder.File("looks");
        fs::create_directories(looks);
    }

    // Runs the program through the steps; it must end by itself without a
    // failure and without waiting for ever on a screen. What the test sets
    // up inside the program (a desktop's size) comes first.
    void Play(const std::vector<screendriver::Step>& steps, std::function<void()> beforeStart = nullptr)
    {
        std::string where = looks;
        Outcome outcome = RunInChild([where, steps, beforeStart] {
            if (beforeStart)
                beforeStart();
            StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(new screendriver::Driver(where, steps));
        });
        EXPECT_EQ(outcome.exitCode, 0);
        std::string log = Log();
        EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
        EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "") << "a screen never came";
    }

    // Each step's look is kept as a picture under the folder of the test's
    // name (beside the test's output), drawn, and unlike the screen before.
    std::map<std::string, std::vector<std::uint32_t>> CheckLooks(const std::vector<screendriver::Step>& steps,
                                                                 const std::string& shots)
    {
        using namespace screendriver;
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::map<std::string, std::vector<std::uint32_t>> seen;
        std::vector<std::uint32_t> previous;
        for (const Step& step : steps) {
            std::vector<std::uint32_t> scene = Look(looks, step.name);
            EXPECT_FALSE(scene.empty()) << step.name;
            if (scene.empty())
                continue;
            Keep(scene, shots + "/" + test, step.name);
            EXPECT_GT(Lit(scene), SCENE_WIDTH * SCENE_HEIGHT / 4) << step.name << " is dark";
            if (!previous.empty() && !step.sameScreen) {
                EXPECT_GT(Changed(previous, scene), 2000) << step.name << " looks as the screen before";
            }
            previous = scene;
            seen[step.name] = scene;
        }
        return seen;
    }

    std::string looks;
};

} // namespace
