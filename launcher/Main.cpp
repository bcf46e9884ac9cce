// corvale-zintra-screensaver: what the desktop's screensaver starts. It reads
// its settings, then shows the settings dialog, runs the program, or draws the
// preview, or lists the forms it takes (for "--help" or "-h", on standard
// output), as the command line asks. Its exit code is 0, except where a host
// or a person would otherwise take a failure for success: a command line it
// does not understand (the argument is named), a settings dialog with no
// display to show it on, settings confirmed that cannot be saved, or a run that cannot start the program or whose
// program fails (the reason is given), each on standard error and in the launcher's log. A host's stop signal ends a
// run with 0.
#include "launcher/CommandLine.h"
#include "launcher/ConfigDialog.h"
#include "launcher/GameRunner.h"
#include "launcher/LauncherLog.h"
#include "launcher/LauncherState.h"
#include "launcher/Resources.h"
#include "launcher/SettingsStore.h"
#include "platform/gtk/DialogBox.h"
#include "platform/gtk/PicturePreview.h"

#include <cstdio>
#include <cstdlib>

using namespace launcher;

namespace {

constexpr int EXIT_NOT_UNDERSTOOD = 2; // the usual code for a wrong command line

} // namespace

int main(int argc, char** argv)
{
    LauncherState state;
    state.texts.Load(GetResource(LauncherResource::UiTexts));
    state.config.ParseConfigResource(GetResource(LauncherResource::Configuration));
    state.webSiteUrl = state.config.GetConfigValue("main_web_site_url");
    state.defaultSettings = LoadDefaultSettings(state.config);
    state.currentSettings = LoadRegistrySettings(state.defaultSettings);
    state.startSettings = state.currentSettings;

    LauncherCommand command = ParseLauncherCommand(JoinArguments(argc, argv), std::getenv("XSCREENSAVER_WINDOW"));
    if (command.mode == LauncherMode::Nothing) {
        ReportProblem("argument not understood: \"" + command.unknown + "\"; accepted: " + ACCEPTED_FORMS);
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
            ReportProblem("no display to show the dialog on");
            SaveRegistrySettings(state.currentSettings);
            return EXIT_FAILURE;
        }
        break;
    case LauncherMode::Run: {
        GameRun run;
        run.package = GetResource(LauncherResource::Package);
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
