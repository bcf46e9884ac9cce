// corvale-zintra-screensaver: what the desktop's screensaver starts. It reads
// its settings, then shows the settings dialog, runs the program, or draws the
// preview, or lists the forms it takes (for "--help" or "-h", on standard
// output), as the command line asks. Its exit code is 0, except where a host
// or a person would otherwise take a failure for success: a command line it
// does not understand (the argument is named), a settings dialog with no
// display to show it on, settings confirmed that cannot be saved, a run with no
// display for it to be seen on, a run that cannot start the program or whose
// program fails, and a limit reached (memory, the size of a file): the reason
// is given, each on standard error and in the launcher's log. A home that is
// not this user's is not written at all: that is said on standard error only,
// with exit code 1 (a command line not understood there is said so, with its
// own code). A host's stop signal ends a run with 0, from the launcher's first
// instant on.
#include "launcher/ChildProcess.h"
#include "launcher/CommandLine.h"
#include "launcher/ConfigDialog.h"
#include "launcher/GameRunner.h"
#include "launcher/LauncherLog.h"
#include "launcher/LauncherState.h"
#include "launcher/OwnHome.h"
#include "launcher/Resources.h"
#include "launcher/SettingsStore.h"
#include "platform/gtk/DialogBox.h"
#include "platform/gtk/PicturePreview.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

using namespace launcher;

namespace {

constexpr int EXIT_NOT_UNDERSTOOD = 2; // the usual code for a wrong command line
constexpr char OUT_OF_MEMORY[] = "out of memory";

// Nothing shown and nothing started: the reason, where it can be found.
void ReportNoDisplay(const std::string& purpose, const std::string& why)
{
    ReportProblem("no display to " + purpose + (why.empty() ? "" : ": " + why));
}

std::string NotUnderstood(const LauncherCommand& command)
{
    return "argument not understood: \"" + command.unknown + "\"; accepted: " + ACCEPTED_FORMS;
}

// A host stops its screensaver with a signal at any moment, also at once after
// its start, before the launcher has run anything of its own (loading and
// starting its libraries takes a good part of a second on a busy machine, at
// a screensaver's nice 10): the dynamic loader runs the entries of this array
// once the libraries are loaded, before any library's initialiser and any
// global.
void CatchStopsFirst(int, char**, char**) { CatchStopsFromTheFirstInstant(); }

// What the loader calls: the program's arguments and environment.
using LoaderEntry = void (*)(int, char**, char**);
__attribute__((section(".preinit_array"), used)) const LoaderEntry catchStopsFirst = CatchStopsFirst;

int Run(int argc, char** argv)
{
    // Read first, so that a run takes its stops, and watches the host's
    // window, from its first moment; examined once the settings are read.
    LauncherCommand command = ParseLauncherCommand(JoinArguments(argc, argv), std::getenv("XSCREENSAVER_WINDOW"));
    // Only a run ends with 0 on a stop.
    if (command.mode != LauncherMode::Run)
        LeaveStopsAsGiven();
    // Before the first write of any mode (the settings' read writes a fresh
    // key, a problem goes to the log, and so does a host's window lost before
    // the program started): files root leaves in a user's home, or one user
    // in another's, lock that home's user out of them. A question for help is
    // answered there all the same, without the settings.
    std::string foreignHome = ForeignHomeReason();
    if (!foreignHome.empty()) {
        if (command.mode == LauncherMode::Help) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // The line is what is wrong, whoever runs it: the home would not
        // have been written anyway.
        if (command.mode == LauncherMode::Nothing) {
            ReportProblemWithoutLog(NotUnderstood(command));
            return EXIT_NOT_UNDERSTOOD;
        }
        ReportProblemWithoutLog(foreignHome);
        return EXIT_FAILURE;
    }
    if (command.mode == LauncherMode::Run)
        CatchStopsFromTheStart(command.host, command.hostWindowId);

    LauncherState state;
    state.texts.Load(GetResource(LauncherResource::UiTexts));
    state.config.ParseConfigResource(GetResource(LauncherResource::Configuration));
    state.webSiteUrl = state.config.GetConfigValue("main_web_site_url");
    state.defaultSettings = LoadDefaultSettings(state.config);
    state.currentSettings = LoadRegistrySettings(state.defaultSettings);
    state.startSettings = state.currentSettings;

    if (command.mode == LauncherMode::Nothing) {
        ReportProblem(NotUnderstood(command));
        return EXIT_NOT_UNDERSTOOD;
    }
    switch (command.mode) {
    case LauncherMode::Configuration:
        state.configPicture = GetResource(LauncherResource::DialogPicture);
        state.aboutPicture = GetResource(LauncherResource::AboutPicture);
        if (gtkui::InitializeDialogs()) {
            if (ShowConfigDialog(state, command.handle) == ConfigDialogOutcome::NotSaved)
                return EXIT_FAILURE;
        } else {
            // The dialog asked for was not shown, which is no success; the
            // settings read are written all the same, as a dialog ended at
            // once would write them.
            ReportNoDisplay("show the dialog on", gtkui::DisplayProblem());
            SaveRegistrySettings(state.currentSettings);
            return EXIT_FAILURE;
        }
        break;
    case LauncherMode::Run: {
        // Checked before anything is unpacked or started: without a display
        // the program would draw into nothing, at a core's cost, until killed.
        std::string noDisplay = NoDisplayReason(command.host);
        if (!noDisplay.empty()) {
            ReportNoDisplay("draw on", noDisplay);
            return EXIT_FAILURE;
        }
        GameRun run;
        run.package = GetResource(LauncherResource::Package);
        run.packageFiles = GetResource(LauncherResource::PackageFiles);
        run.loaderPicture = GetResource(LauncherResource::LoaderPicture);
        run.settings = state.currentSettings;
        run.host = command.host;
        run.hostWindowId = command.host == HostWindow::Root ? gtkui::GetRootWindowId() : command.hostWindowId;
        if (!RunGame(run))
            return EXIT_FAILURE;
        break;
    }
    case LauncherMode::Preview:
        gtkui::RunPicturePreview(command.handle, GetResource(LauncherResource::PreviewPicture));
        break;
    case LauncherMode::Help: std::fputs(USAGE, stdout); break;
    case LauncherMode::Applet:
    case LauncherMode::Nothing: break;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A file that grows past the size limit (ulimit -f) fails its write with
    // a reason that is reported, instead of ending the launcher unseen with
    // a module's file left behind; the module and the program inherit it.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Under a memory limit (ulimit -v) an abort would say nothing
        // anywhere a host's user looks. What was allocated is freed by now;
        // should the report itself fail, standard error still has the words.
        try {
            ReportProblem(OUT_OF_MEMORY);
        } catch (const std::bad_alloc&) {
            std::fputs("corvale-zintra-screensaver: out of memory\n", stderr);
        }
        return EXIT_FAILURE;
    }
}
