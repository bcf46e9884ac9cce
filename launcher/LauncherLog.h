#pragma once
#include <string>
#include <vector>

// The launcher's own log: a host such as xscreensaver starts it with no
// terminal to read, so what went wrong is kept in
// $XDG_STATE_HOME/corvale-zintra/launcher.log (default ~/.local/state/...),
// one dated line each, as well as on standard error.
namespace launcher {

extern const char* const LAUNCHER_LOG_NAME;

// The log's path; "" when no home folder is known.
std::string LauncherLogPath();

// Writes "corvale-zintra-screensaver: <problem>" on standard error and adds
// it, dated, to the log. A daemon that restarts a failing launcher again and
// again must not fill the disk, so a log past its size limit starts over
// (the last one kept beside it as launcher.log.old). A log that cannot be
// written is skipped: the message is on standard error still, and so, once,
// is the log's path with the reason it cannot be written. The details
// (what the program said last, already on standard error) follow the entry
// in the log only, one indented line each.
void ReportProblem(const std::string& problem, const std::vector<std::string>& details = {});

// The same on standard error alone: for what forbids the log itself (a home
// that is not this user's, where nothing may be written).
void ReportProblemWithoutLog(const std::string& problem);

// What the launcher did that a person may look for later, though nothing
// failed (a stopped unpack, files put back): the same way as a problem.
void ReportNote(const std::string& note);

} // namespace launcher
