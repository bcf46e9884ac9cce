#pragma once
#include "launcher/GameRunner.h"
#include "launcher/ShippedResources.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// A test that runs the launcher's start in its own process, in a home of its
// own (its cache under it, no state folder named, the stand-in program in its
// plain mode), with the package of the stand-in game as the launcher's.
class FakeGameRun : public ::testing::Test {
protected:
    static constexpr const char* LOADER = "\xFF\xD8 a stand-in loader picture \xFF\xD9";

    FakeGameRun()
        : home("HOME", dir.Path().c_str()), cache("XDG_CACHE_HOME", dir.File("cache").c_str()),
          state("XDG_STATE_HOME", nullptr), mode("CZ_FAKE_GAME", nullptr)
    {
        run.package = TempDir::Read(CZ_FAKE_GAME_PACKAGE);
        run.packageFiles = TempDir::Read(CZ_FAKE_GAME_PACKAGE ".files");
        run.loaderPicture = LOADER;
        run.settings = ShippedDefaults();
    }

    std::string Log() const { return TempDir::Read(dir.File(".local/state/corvale-zintra/launcher.log")); }

    TempDir dir;
    ScopedEnv home;
    ScopedEnv cache;
    ScopedEnv state;
    ScopedEnv mode;
    launcher::GameRun run;
};
