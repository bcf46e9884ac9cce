#include "launcher/GameRunner.h"

#include "launcher/ChildProcess.h"
#include "launcher/GameFolder.h"
#include "launcher/LauncherText.h"
#include "launcher/LauncherLog.h"
#include "launcher/ProgramEnvironment.h"

#include "platform/gtk/PicturePreview.h"
#include "platform/win32/window/HostWindowWatch.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace launcher {

namespace {

constexpr char HOST_WINDOW_VARIABLE[] = "XSCREENSAVER_WINDOW";
// The program's video driver when the environment chooses one, and the one
// that draws into memory only, on purpose (tests, recordings).
constexpr char VIDEO_DRIVER_VARIABLE[] = "SDL_VIDEODRIVER";
constexpr char OFFSCREEN_DRIVER[] = "offscreen";
constexpr char X_DISPLAY_VARIABLE[] = "DISPLAY";
constexpr char WAYLAND_VARIABLE[] = "WAYLAND_DISPLAY";
constexpr int CLOCK_24 = 24, CLOCK_12 = 12;
// Of what a failed program said last on standard error, the lines that go into
// the launcher's log (its failure's report, found wherever it was, goes in
// too).
constexpr std::size_t PROGRAM_LAST_LINES = 8;
// Stands in the log for what the program said between its failure's report
// and its last lines.
constexpr char LEFT_OUT[] = "...";
// How a program's last lines name memory running out: its own words, an
// allocation the C++ library could not make, the system's text for ENOMEM.
// In lower case: they are looked for whatever the case.
constexpr const char* OUT_OF_MEMORY_WORDS[] = {"out of memory", "std::bad_alloc", "cannot allocate memory"};
constexpr rlim_t KIBIBYTE = 1024; // ulimit -v counts in these
// The files put back that the log names one by one.
constexpr std::size_t LISTED_NAMES = 12;

const char* BoolText(bool value) { return value ? "true" : "false"; }

bool Report(const std::string& problem)
{
    ReportProblem(problem);
    return false;
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

bool IsStopSignal(int signal) { return signal == SIGTERM || signal == SIGINT || signal == SIGHUP; }

// Who takes in a process whose parent has ended.
constexpr pid_t INIT_PROCESS = 1;

// What the host-window watch found: the window there when the watch began,
// and its loss since.
bool hostWindowSeen = false;
// The note of the loss that ended the run, once one did.
std::atomic<const char*> lossNote{nullptr};

constexpr char LOST_BEFORE_THE_PROGRAM[] =
    "asked to end by the loss of the host's window before the program started; nothing was started";
constexpr char DISPLAY_LOST_BEFORE_THE_PROGRAM[] =
    "asked to end by the loss of the X display before the program started; nothing was started";

void OnHostWindowLoss(bool displayLost)
{
    const char* note = displayLost ? DISPLAY_LOST_BEFORE_THE_PROGRAM : LOST_BEFORE_THE_PROGRAM;
    lossNote = note;
    StopForHostWindowLoss(note);
}

// A run the host's window (or its display) ended before the program was
// started says so: the program, which would, never ran.
bool EndedByTheHostsWindow()
{
    if (const char* note = lossNote.load())
        ReportNote(note);
    return true;
}

// The names, joined; past the first few, how many more (a folder removed
// whole would give hundreds).
std::string Listed(const std::vector<std::string>& names) { return NamesListed(names, LISTED_NAMES); }

// What the log keeps of what a failed program said: its last lines, and
// before them its failure's report when that is not among them (a crash's
// backtrace after a report is longer than the last lines). Nothing twice
// where the two meet.
std::vector<std::string> ReasonAndLastLines(const std::vector<std::string>& report,
                                            const std::vector<std::string>& last)
{
    if (report.empty() || std::search(last.begin(), last.end(), report.begin(), report.end()) != last.end())
        return last;
    std::size_t shared = std::min(report.size(), last.size());
    while (shared > 0 && !std::equal(report.end() - std::ptrdiff_t(shared), report.end(), last.begin()))
        --shared;
    std::vector<std::string> lines = report;
    if (shared == 0)
        lines.push_back(LEFT_OUT);
    lines.insert(lines.end(), last.begin() + std::ptrdiff_t(shared), last.end());
    return lines;
}

// What the program (or the C++ library, for an exception it did not catch)
// says when memory ran out.
bool SaysOutOfMemory(const std::vector<std::string>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](std::string line) {
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return std::any_of(std::begin(OUT_OF_MEMORY_WORDS), std::end(OUT_OF_MEMORY_WORDS),
                           [&](const char* words) { return line.find(words) != std::string::npos; });
    });
}

// The program's end as the launcher's own: a host logs a saver that fails.
// A program that failed has said why on standard error, which a host such as
// xscreensaver shows nobody: the launcher's log carries its last lines.
// A stop is no failure, also one that ended the program by its signal: the
// program takes its stops from its first instant, but a signal may reach it
// before (it comes at once after the start, and the program's libraries are
// loaded first). One the host sent the program alone is said in the log, as
// nothing else would tell why the run ended.
bool ProgramEndedWell(const ChildRun& program)
{
    if (program.exitedNormally && program.exitCode == 0)
        return true;
    if (!program.exitedNormally && IsStopSignal(program.signal)) {
        if (!IsStopRequested())
            ReportNote("the program was stopped by signal " + std::to_string(program.signal) + " (" +
                       strsignal(program.signal) + ") before it could take the stop itself; no failure");
        return true;
    }
    std::vector<std::string> last = LastErrorLines(program, PROGRAM_LAST_LINES);
    std::vector<std::string> said = ReasonAndLastLines(program.report, last);
    // Under a memory limit the lines before the end are often the graphics
    // libraries' own; the cause goes first, where a host's log shows it.
    std::string end = SaysOutOfMemory(said) ? "the program ran out of memory and " : "the program ";
    end += program.exitedNormally
               ? "ended with exit code " + std::to_string(program.exitCode)
               : "was ended by signal " + std::to_string(program.signal) + " (" + strsignal(program.signal) + ")";
    // The program had the launcher's limit: a driver that cannot be mapped
    // under it says only that it cannot be loaded.
    rlimit memory{};
    if (getrlimit(RLIMIT_AS, &memory) == 0 && memory.rlim_cur != RLIM_INFINITY)
        end += ", under a memory limit of " + std::to_string(memory.rlim_cur / KIBIBYTE) + " KiB (ulimit -v)";
    ReportProblem(said.empty() ? end : end + (said == last ? "; it said last:" : "; it said why, and last:"), said);
    return false;
}

} // namespace

std::vector<std::string> ProgramArguments(const LauncherSettings& settings)
{
    return {
        std::to_string(settings.enableMusic ? settings.musicVolume : 0),
        std::to_string(settings.enableEnv ? settings.envVolume : 0),
        BoolText(settings.exitOnMouseMove),
        BoolText(settings.showFps),
        BoolText(settings.showTime),
        std::to_string(settings.clock24h ? CLOCK_24 : CLOCK_12),
    };
}

std::string NoDisplayReason(HostWindow host)
{
    const char* driver = std::getenv(VIDEO_DRIVER_VARIABLE);
    if (driver && std::string(driver) == OFFSCREEN_DRIVER)
        return "";
    std::string problem = gtkui::DisplayProblem();
    // The program opens a window of its own on Wayland when no X display is
    // named; a host's window, or the root, is always an X window.
    bool ownWindow = host == HostWindow::Own || (host == HostWindow::None && !IsSet(HOST_WINDOW_VARIABLE));
    if (!problem.empty() && ownWindow && !IsSet(X_DISPLAY_VARIABLE) && IsSet(WAYLAND_VARIABLE))
        return "";
    return problem;
}

void CatchStopsFromTheStart(HostWindow host, unsigned long hostWindowId)
{
    ForwardStopSignals();
    EndAtOnceWhileIdle(true);
    unsigned long id = host == HostWindow::Window ? hostWindowId : 0;
    if (host == HostWindow::None) {
        const char* named = std::getenv(HOST_WINDOW_VARIABLE);
        if (!named || !ParseHostWindowId(named, id))
            id = 0;
    }
    // A host that ends (the daemon restarted, or ended by a signal that gave
    // it no time to stop its savers) leaves nobody to stop this one. A window
    // of the program's own is a person's, who may have left its shell.
    if (host == HostWindow::Root || id != 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Gone before the launcher could ask (its start alone takes a
        // while on a busy machine): the launcher was handed to init.
        if (getppid() == INIT_PROCESS)
            raise(SIGTERM);
    }
    // The root window never goes.
    if (id == 0)
        return;
    win32::HostWindowWatchStart start = win32::WatchHostWindow(id, OnHostWindowLoss);
    hostWindowSeen = start == win32::HostWindowWatchStart::WATCHING;
    // Taken away before the launcher could look (on a busy machine its start
    // alone may take longer than a settings dialog's preview pane lives):
    // its host, still there, made it. An id that names no window of anybody's
    // goes to the program, which reports it.
    if (start == win32::HostWindowWatchStart::GONE)
        OnHostWindowLoss(false);
}

bool RunGame(const GameRun& run)
{
    ForwardStopSignals();
    GameFolder folder(run.package, run.packageFiles);
    if (!folder.Prepare())
        return Report(folder.Problem());
    bool unpacked = folder.EnsureUnpacked();
    // From here a stop is taken at the steps: what was done to the folder is
    // said, and the program's end is told as it was.
    EndAtOnceWhileIdle(false);
    // Its user's own, where a link of theirs leads: they may look for it.
    if (!folder.LeftAlone().empty())
        ReportNote("left in " + folder.Path() + " what is not the screensaver's: " + Listed(folder.LeftAlone()));
    // Only what was done is said, and a failure with its reason first: a
    // repair the module could not make is no repair.
    if (!folder.Mended().empty())
        ReportNote("put back what was no longer as unpacked in " + folder.Path() + ": " + Listed(folder.Mended()));
    if (!folder.MendProblem().empty())
        ReportProblem(folder.MendProblem() + "; what is no longer as unpacked in " + folder.Path() +
                      (unpacked ? " could not be put back alone: " : " is not put back: ") +
                      Listed(folder.NotMended()));
    // Said as a file put back is: a tree that breaks every start once the
    // record is lost would otherwise leave no trace of why it was unpacked.
    if (unpacked && !folder.WholeUnpackReason().empty())
        ReportNote("unpacked the package whole into " + folder.Path() +
                   " (what the program stored kept): " + folder.WholeUnpackReason());
    // Said, since the starts after it are told by it why the program came
    // late: each start of a short cycle on a busy machine may bring the
    // unpack only a part of the way.
    if (unpacked && folder.WentOn())
        ReportNote("went on with the unpack into " + folder.Path() +
                   " that was stopped, keeping the files that were whole (" + std::to_string(folder.KeptWhole()) +
                   " of " + std::to_string(folder.KeptWhole() + folder.UnpackedAfterStop()) + ")");
    // The user came back while the first start unpacked: the host stopped
    // the screensaver, which is no failure. What is whole is kept, and the
    // next start goes on from there.
    if (!unpacked && IsStopRequested()) {
        ReportNote("the unpack into " + folder.Path() + " was stopped; the next start goes on from what is whole");
        return EndedByTheHostsWindow();
    }
    // A whole unpack that failed as the repair did (nothing can be written)
    // has been said with it.
    if (!unpacked && folder.Problem() == folder.MendProblem())
        return false;
    if (!unpacked)
        return Report("cannot unpack the program: " + folder.Problem());
    // The program starts all the same: it may still hold the picture of an
    // earlier start.
    if (!folder.WriteDataFile(LOADER_PICTURE_NAME, run.loaderPicture) && !IsStopRequested())
        ReportProblem(folder.Problem());
    if (IsStopRequested())
        return EndedByTheHostsWindow();

    std::vector<std::string> arguments = {folder.ProgramPath()};
    for (const std::string& value : ProgramArguments(run.settings))
        arguments.push_back(value);
    // The program finds the host's window where xscreensaver puts it.
    std::vector<std::string> environment = CurrentEnvironment();
    if (run.host == HostWindow::Own) {
        environment = EnvironmentWithout(HOST_WINDOW_VARIABLE);
    } else if (run.host != HostWindow::None && run.hostWindowId != 0) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lX", run.hostWindowId);
        environment = EnvironmentWith(HOST_WINDOW_VARIABLE, id);
    }
    // The program may find the window gone before its own watch begins: the
    // launcher saw it, so that is its loss.
    const std::string seen = std::string(win32::HOST_WINDOW_SEEN_VARIABLE) + "=";
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [&](const std::string& variable) { return variable.rfind(seen, 0) == 0; }),
                      environment.end());
    if (hostWindowSeen)
        environment.push_back(seen + "1");
    ChildRun program = RunChild(arguments, folder.Path(), ProgramEnvironment(environment), false);
    if (!program.started)
        return Report("cannot start " + folder.ProgramPath());
    return ProgramEndedWell(program);
}

} // namespace launcher
