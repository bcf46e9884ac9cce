#pragma once
#include <string>

// The system's screensaver choice: which program runs when the screen idles
// (system.ini [boot] "SCRNSAVE.EXE") and whether a screensaver runs at all
// (the "screensaver active" switch). Kept in xscreensaver's per-user file
// ~/.xscreensaver when the user has one: the program is the selected entry of
// its "programs:" and the switch its "mode:"; the file is replaced with the
// safe-save sequence and every line that a change does not concern stays as
// it was. Without that file the same two settings live in system.ini in this
// program's settings folder (see Registry.h). Calls that fail set the error
// that GetLastError answers.
namespace win32 {

// How xscreensaver's entries start a hack to draw into the daemon's window,
// in the daemon's own spelling (its shipped entries read "--root").
constexpr char SCREENSAVER_RUN_ARGUMENT[] = "--root";

// The chosen program's path; "" when none is chosen.
bool GetScreensaverProgram(std::string& program);
// Chooses the program, shown under the name in the system's settings, started
// with SCREENSAVER_RUN_ARGUMENT; a program of the same file name chosen before
// from another folder gives way to it.
bool SetScreensaverProgram(const std::string& program, const std::string& name);
// Drops the programs of this file name from the choice; wasChosen tells
// whether one of them was the chosen program (none is chosen then). Any other
// choice stays as it is.
bool RemoveScreensaverPrograms(const std::string& fileName, bool& wasChosen);

bool GetScreensaverActive(bool& active);
// On: the chosen program runs when the screen idles. Off: nothing does.
bool SetScreensaverActive(bool active);

// The file that holds the choice now.
std::string GetScreensaverSettingsPath();

} // namespace win32
