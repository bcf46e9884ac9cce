#include "launcher/GameFolder.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts the built launcher with the arguments; its process id.
pid_t StartLauncher(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), CZ_LAUNCHER_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

int ExitStatus(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the built launcher with the arguments to its end; its exit status.
int RunLauncher(std::vector<std::string> arguments) { return ExitStatus(StartLauncher(std::move(arguments))); }

// The real program runs until the user or the host stops it: waits until the
// file exists (the unpack is complete), then stops the launcher as a host does.
int RunLauncherUntil(std::vector<std::string> arguments, const std::string& file)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    pid_t child = StartLauncher(std::move(arguments));
    while (!fs::exists(file) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Give the program a moment to come up, so the stop reaches it running.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(child, SIGTERM);
    return ExitStatus(child);
}

// The launcher as a host starts it, in a fresh home without a display.
class LauncherProgramTest : public ::testing::Test {
protected:
    std::string Registry() const { return TempDir::Read(home.SettingsFile("registry.ini")); }
    bool Unpacked() const { return fs::exists(home.File(".cache/corvale-zintra")); }

    TempHome home;
    ScopedEnv display{"DISPLAY", nullptr};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv cache{"XDG_CACHE_HOME", nullptr};
    ScopedEnv host{"XSCREENSAVER_WINDOW", nullptr};
};

} // namespace

TEST_F(LauncherProgramTest, OtherModesReadTheSettingsAndWriteNothing)
{
    const std::vector<std::vector<std::string>> commands = {
        {"/a", "10"}, {"/p", "4711"}, {"/x", "4711"}, {"/s", "5"}, {"/ss"}, {"/p"}, {"/c:012"}, {"/c: 12"}, {"hello"}};
    for (const auto& command : commands) {
        fs::remove_all(home.File(".config"));
        EXPECT_EQ(RunLauncher(command), 0) << command[0];
        // The key is made when the settings are read; no value is written.
        EXPECT_NE(Registry().find("Corvale Zintra - Screensaver]"), std::string::npos) << command[0];
        EXPECT_EQ(Registry().find("ShowFPS"), std::string::npos) << command[0];
        EXPECT_FALSE(Unpacked()) << command[0];
    }
}

TEST_F(LauncherProgramTest, TheConfigurationModeWritesTheSettingsEvenWithoutADisplay)
{
    EXPECT_EQ(RunLauncher({}), 0);
    EXPECT_NE(Registry().find("\"MusicVolume\"=dword:0000002d"), std::string::npos);
    EXPECT_NE(Registry().find("\"EnvVolume\"=dword:0000004b"), std::string::npos);
    EXPECT_NE(Registry().find("\"TimeStyle\"=dword:0000000c"), std::string::npos);
    EXPECT_FALSE(Unpacked());
}

TEST_F(LauncherProgramTest, TheRunModeUnpacksTheShippedPackageAndStartsTheProgram)
{
    std::string folder = home.File(".cache/corvale-zintra/") + launcher::GAME_FOLDER_NAME + "/";
    EXPECT_EQ(RunLauncherUntil({"/S"}, folder + launcher::COMPLETION_MARKER_NAME), 0);
    EXPECT_TRUE(fs::is_regular_file(folder + launcher::PROGRAM_FILE_NAME));
    EXPECT_TRUE(fs::is_regular_file(folder + launcher::COMPLETION_MARKER_NAME));
    std::string loader = TempDir::Read(folder + "base/loader.jpg");
    ASSERT_GT(loader.size(), 2u);
    EXPECT_EQ(loader.substr(0, 2), "\xFF\xD8");
}
