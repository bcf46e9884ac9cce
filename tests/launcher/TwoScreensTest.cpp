// xscreensaver runs one launcher per screen, started together, over one home:
// two launchers drawing on the roots of two X servers at one moment.
#include "launcher/GameFolder.h"
#include "launcher/LauncherStarts.h"
#include "launcher/SettingsStore.h"
#include "launcher/ShippedResources.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;

namespace {

// A race shows in some starts only: the pair is started this many times in
// fresh homes.
constexpr int ROUNDS = 3;
constexpr int SCREENS = 2;
// What the stand-in says for the settings a user saved in the dialog.
constexpr char USER_ARGUMENTS[] = "arguments: 20 0 true true false 24\n";

launcher::LauncherSettings UserSettings()
{
    launcher::LauncherSettings settings = ShippedDefaults();
    settings.musicVolume = 20;
    settings.enableEnv = false;
    settings.exitOnMouseMove = true;
    settings.showFps = true;
    settings.showTime = false;
    settings.clock24h = true;
    return settings;
}

class TwoScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const XvfbServer& server : servers)
            if (!server.Available())
                GTEST_SKIP() << "Xvfb cannot start here";
    }

    // Starts a launcher with -root on each server at one moment, waits for
    // both to end and checks each ran the program with the arguments, its
    // standard error holding nothing else: no failed write, no settings
    // passed over. The files they share are the test's to check.
    void RunTogether(const std::string& arguments, const std::string& what)
    {
        LauncherStarts starts;
        starts.ShareOneProcessor();
        pid_t launchers[SCREENS];
        for (int screen = 0; screen < SCREENS; ++screen)
            launchers[screen] = starts.Start(CZ_LAUNCHER_PROGRAM, {"-root"},
                                             LauncherStarts::Environment(Home(), servers[screen].Display()),
                                             ErrorFile(screen), getuid(), getgid());
        starts.Open();
        for (int screen = 0; screen < SCREENS; ++screen) {
            SCOPED_TRACE(what + ", screen " + std::to_string(screen));
            EXPECT_EQ(LauncherStarts::ExitCode(launchers[screen]), 0);
            std::string errors = TempDir::Read(ErrorFile(screen));
            // The program drew on the screen's root, which the launcher found.
            const std::string window = "window: 0x";
            EXPECT_EQ(errors.substr(0, arguments.size() + window.size()), arguments + window) << errors;
            EXPECT_EQ(errors.find('\n', arguments.size()), errors.size() - 1) << errors;
        }
    }

    std::string Home() const { return fs::path(home.File("")).parent_path().string(); }
    std::string ErrorFile(int screen) const { return errors.File("screen-" + std::to_string(screen) + ".txt"); }
    std::string GameFile(const std::string& name) const
    {
        return home.File(".cache/corvale-zintra/") + launcher::GAME_FOLDER_NAME + "/" + name;
    }
    std::string Settings(const std::string& name) const { return home.SettingsFile(name); }

    XvfbServer servers[SCREENS];
    TempDir errors;
    TempHome home;
};

} // namespace

TEST_F(TwoScreensTest, TwoLaunchersStartedTogetherShareTheSettingsTheUnpackAndTheLoaderPicture)
{
    // Each file whole under its name, nothing left beside it.
    auto expectFilesWhole = [this](const std::string& what) {
        EXPECT_EQ(TempDir::Read(GameFile("base/loader.jpg")).substr(0, 2), "\xFF\xD8") << what;
        for (const std::string& left : {GameFile("base/loader.jpg.new"), Settings("registry.ini.new")})
            EXPECT_FALSE(fs::exists(left)) << what << ": " << left;
        EXPECT_NE(TempDir::Read(Settings("registry.ini")).find("Corvale Zintra - Screensaver]"), std::string::npos)
            << what;
    };
    // Each RunTogether also checks what each launcher said (see there).
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(home.File(".cache"));
        fs::remove_all(home.File(".config"));
        fs::remove_all(home.File(".local"));
        PlaceStandInUnpack(Home());
        // A first start: the settings and the loader picture are written by
        // both at once.
        RunTogether(SHIPPED_ARGUMENTS, "a first start");
        expectFilesWhole("a first start");
        // Over what the first start left, with the user's own settings.
        launcher::SaveRegistrySettings(UserSettings());
        RunTogether(USER_ARGUMENTS, "the user's settings");
        expectFilesWhole("the user's settings");
    }
}

} // namespace CZ_TEST_FILE
