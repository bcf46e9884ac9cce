#pragma once
#include "game/app/startup/Settings.h"

#include <string>
#include <vector>

// The steps of the program's start before the application is built.
namespace StartUp {

constexpr const char* STORE_FOLDER = "Brelont Entertainment\\Corvale Zintra Final";

// A dotted version text ("4.09.00.0904") of DirectX 8.0 (4.8) or later.
bool IsDirectXVersionSufficient(const std::string& version);
bool CheckDirectXVersion();

// The user's application-data folder, without a trailing separator.
std::string GetAppDataFolder();
// Creates every folder of the path up to its last separator; errors (a folder
// that is there already) are ignored.
void CreateDirectoryPath(const std::string& path);
// Where the store and the log live when they go to the application-data folder.
std::string DataFolderFor(const std::string& appDataFolder, const std::string& locale);

// Data folder, store file (an interrupted save restored first, the default
// copied only when there is none), log and store; logPlaced, when given, runs
// once the log's place is known, before the store file is touched.
void PrepareStore(const Settings& settings, void (*logPlaced)() = nullptr);
// The settings and the launcher's values (arguments after the program name)
// as global variables, and the tank the screensaver shows.
void StoreStartValues(const Settings& settings, const std::vector<std::string>& arguments);
// The settings that switch program-wide behaviour before anything is loaded:
// the compressed picture replacements and the code page of typed characters.
void ApplySwitches(const Settings& settings);

// The seed of the run's random sequence: the one a test fixed, else the clock's.
unsigned int RunSeed(unsigned int clockSeed);
// The start of the log's entry that names the run's seed.
constexpr const char* RANDOM_SEED_ENTRY = "Random seed: ";

namespace testhooks {
// Starts the random sequence from this seed instead of the clock, both for the
// tank the start picks and for the application's run, so that a test knows
// which tank comes up and a run of a test can be replayed; in force until the
// process ends.
void FixSeed(unsigned int seed);
// The start goes the game's way (splash screens, then "start.lua") instead of
// the screensaver's; in force until the process ends. Only tests reach it:
// the program itself always starts as the screensaver.
void StartInGameMode();
// The first seed from which the start shows the tank (1 to 3).
unsigned int SeedShowingTank(int tank);
} // namespace testhooks

} // namespace StartUp

// The code page of the string tables, as settings.ini gave it.
int GetCodepage();

// The whole run, from the DirectX check to the end of the application. The
// arguments are those after the program name. Answers the exit code.
int WinMain(const std::vector<std::string>& arguments);
