#pragma once
#include <string>

// Making the launcher the system's screensaver, from the game's options.
// Nothing here may end the game: every system call runs in a marked section,
// so a failure is logged by the failure reporter and the rest is skipped.

// Three ways to find the launcher, each answering its short path or "": the
// installation folder kept in the registry ("InstallPath"), the folder of the
// program's own path, the start directory. Each logs what it tried.
std::string GetRegistryScreensaverPath();
std::string GetScreensaverPath1();
std::string GetScreensaverPath2();
// The first answer of the three that is not empty, in that order.
std::string GetScreensaverPath();

// Chooses the launcher as the system screensaver and switches the screensaver
// on; when no launcher is found, says so in the log and changes nothing.
void InstallScreensaver();
// Takes the launcher out of the system's choice; switches the screensaver off
// only when the launcher was the chosen one, so another choice stays.
void UninstallScreensaver();
// True when the system screensaver is on and is this launcher; false also
// when that cannot be told.
bool IsScreensaverEnabled();
