/*
 * Builds the settings dialog, the About box and the not-saved message as layout templates and runs
 * them modally. The settings dialog keeps no rules of its own: its handler turns each toolkit
 * event into a ConfigDialogEvent, lets HandleConfigDialogEvent work out the next state, copies
 * that state into LauncherState and the controls, and then carries out the action that came with
 * it. The two smaller boxes share one handler that only ends them. While either is open over the
 * settings dialog, a flag makes the settings handler ignore its events.
 */
#include "launcher/ConfigDialog.h"

#include "launcher/ConfigDialogLogic.h"
#include "launcher/SettingsStore.h"
#include "launcher/SingleDialog.h"
#include "platform/gtk/DialogBox.h"
#include "platform/win32/registry/Registry.h"

#include <string>
#include <vector>

namespace launcher {

namespace {

using gtkui::ControlKind;
using gtkui::DialogBox;

// Least sizes in dialog units: the picture's, the trackbars' length, and the
// buttons' width, so short captions still give buttons of one size.
constexpr int CONFIG_PICTURE_WIDTH = 133, CONFIG_PICTURE_HEIGHT = 82;
constexpr int TRACKBAR_WIDTH = 100;
constexpr int BUTTON_WIDTH = 50;
constexpr int WIDE_BUTTON_WIDTH = 70;
// The clock's styles belong to "Show time": they stand in under it.
constexpr int CLOCK_STYLE_INDENT = 13;
constexpr int ABOUT_PICTURE_WIDTH = 47, ABOUT_PICTURE_HEIGHT = 43;
// The About labels take consecutive ids from here, 1039 to 1045 for the seven lines.
constexpr int ABOUT_FIRST_LABEL = 1039;
constexpr int ABOUT_LABELS = 7;
// In the settings folder: held while a settings dialog is open.
constexpr char DIALOG_LOCK_NAME[] = "settings-dialog.lock";
constexpr char NOT_SAVED_MESSAGE[] = "The settings are not saved:\n";

using gtkui::Column;
using gtkui::Control;
using gtkui::Filler;
using gtkui::Frame;
using gtkui::Grid;
using gtkui::Indented;
using gtkui::Row;

// The captions are looked up in state.texts each time the dialog opens. The template only places
// the controls; marks, positions and greying come later from ShowControls, which finds the
// controls by the ids given here.
gtkui::DialogTemplate ConfigTemplate(const LauncherState& state)
{
    // The helpers below capture by reference, which holds because they are used only until this
    // function returns.
    auto text = [&](const char* key) { return state.texts.GetUiText(key); };
    gtkui::DialogTemplate dialog;
    dialog.caption = text("screensaver_configuration");
    auto check = [&](int id, const char* key) { return Control({id, ControlKind::CheckBox, 0, 0, text(key), ""}); };
    auto radio = [&](int id, const char* key) { return Control({id, ControlKind::RadioButton, 0, 0, text(key), ""}); };
    auto label = [&](int id, const char* key) { return Control({id, ControlKind::Label, 0, 0, text(key), ""}); };
    auto trackbar = [&](int id) { return Control({id, ControlKind::Trackbar, TRACKBAR_WIDTH, 0, "", ""}, true); };
    auto button = [&](int id, ControlKind kind, int width, const std::string& caption) {
        return Control({id, kind, width, 0, caption, ""});
    };

    // The two pictures' and frames' contents are fixed once built. The settings picture has id 0
    // because no code addresses it afterwards, while each control that ShowControls sets or
    // HandleCommand answers needs its own id.
    dialog.layout = Column({
        Row({
            Frame(ID_MISC_GROUP, text("misc_options"),
                  Column({
                      check(ID_SHOW_FPS, "show_fps"),
                      check(ID_SHOW_TIME, "show_time"),
                      Indented(CLOCK_STYLE_INDENT, Column({radio(ID_12H, "12h_style"), radio(ID_24H, "24h_style")})),
                      check(ID_EXIT_ON_MOUSE_MOVE, "exit_on_mouse_move"),
                  }),
                  true),
            Control({0, ControlKind::Picture, CONFIG_PICTURE_WIDTH, CONFIG_PICTURE_HEIGHT, "", state.configPicture}),
        }),
        Frame(ID_SOUND_GROUP, text("sound_control"),
              Grid({
                  Row({label(ID_MUSIC_LABEL, "music_volume"), trackbar(ID_MUSIC_TRACKBAR),
                       check(ID_ENABLE_MUSIC, "enable_music")}),
                  Row({label(ID_ENV_LABEL, "env_volume"), trackbar(ID_ENV_TRACKBAR),
                       check(ID_ENABLE_ENV, "enable_environment")}),
              })),
        Frame(ID_PRODUCTS_GROUP, text("products"),
              Row({
                  Control({ID_VISIT_LABEL, ControlKind::Label, 0, 0,
                           text("visit_our_official_web-site_for_more_great_3d_screensavers"), ""},
                          true),
                  button(ID_VISIT, ControlKind::PushButton, BUTTON_WIDTH, text("visit...")),
                  button(ID_ABOUT, ControlKind::PushButton, BUTTON_WIDTH, text("about") + "..."),
              })),
        Row({
            button(ID_RESTORE_DEFAULTS, ControlKind::PushButton, WIDE_BUTTON_WIDTH, text("restore_defaults")),
            Filler(),
            button(IDOK, ControlKind::DefaultPushButton, BUTTON_WIDTH, text("ok")),
            button(IDCANCEL, ControlKind::PushButton, BUTTON_WIDTH, text("cancel")),
        }),
    });
    return dialog;
}

// Writes the whole control state, not just what changed, so the marks on screen follow the logic's
// state and not what a click did to the widget. It runs at Init and after each event that is
// passed on to the logic. A new field in ConfigDialogControls needs a line here to become visible.
void ShowControls(DialogBox& dialog, const ConfigDialogControls& controls)
{
    dialog.SetChecked(ID_SHOW_FPS, controls.showFpsChecked);
    dialog.SetChecked(ID_SHOW_TIME, controls.showTimeChecked);
    dialog.SetChecked(ID_12H, controls.checked12h);
    dialog.SetChecked(ID_24H, controls.checked24h);
    dialog.SetEnabled(ID_12H, controls.clockStylesEnabled);
    dialog.SetEnabled(ID_24H, controls.clockStylesEnabled);
    dialog.SetChecked(ID_EXIT_ON_MOUSE_MOVE, controls.exitOnMouseMoveChecked);
    dialog.SetChecked(ID_ENABLE_MUSIC, controls.enableMusicChecked);
    dialog.SetChecked(ID_ENABLE_ENV, controls.enableEnvChecked);
    dialog.SetEnabled(ID_MUSIC_LABEL, controls.musicLabelEnabled);
    dialog.SetEnabled(ID_ENV_LABEL, controls.envLabelEnabled);
    dialog.SetPosition(ID_MUSIC_TRACKBAR, controls.musicPosition);
    dialog.SetEnabled(ID_MUSIC_TRACKBAR, controls.musicTrackbarEnabled);
    dialog.SetPosition(ID_ENV_TRACKBAR, controls.envPosition);
    dialog.SetEnabled(ID_ENV_TRACKBAR, controls.envTrackbarEnabled);
}

// A box with nothing to choose ends by its button, Esc, Return, its close
// box or Alt+F4 alike: a window that will not close blocks the dialog that
// owns it.
void EndByAnyButtonOrClose(DialogBox& box, DialogBox::Event event, int id)
{
    // The close box ends the box with the same result as its OK button. Other events and ids fall
    // through and leave the box open.
    if (event == DialogBox::Event::Close)
        box.End(IDOK);
    else if (event == DialogBox::Event::Command && (id == IDOK || id == IDCANCEL))
        box.End(id);
}

// A message over the settings dialog, with the dialog's caption and an OK.
void ShowMessage(const LauncherState& state, DialogBox& owner, const std::string& text, const DialogShown& onShown)
{
    // The caller must wrap this in overDialog: the box runs its own modal loop, during which the
    // settings dialog can still receive events.
    gtkui::DialogTemplate message;
    message.caption = state.texts.GetUiText("screensaver_configuration");
    message.layout = Column({
        Control({ID_MESSAGE_TEXT, ControlKind::Label, 0, 0, text, ""}, true),
        Row({Filler(),
             Control({IDOK, ControlKind::DefaultPushButton, BUTTON_WIDTH, 0, state.texts.GetUiText("ok"), ""})}),
    });
    DialogBox::Run(message, 0, &owner, EndByAnyButtonOrClose, onShown);
}

} // namespace

// state.currentSettings follows the edits while the dialog is open, not only at OK. After a failed
// save it therefore still holds the edited settings, and after Cancel it holds
// state.startSettings.
ConfigDialogOutcome ShowConfigDialog(LauncherState& state, unsigned long owner, const ConfigDialogHooks& hooks)
{
    std::string folder;
    // The condition runs first and fills folder before the name is appended. No separator is added
    // between them, so the path has to end with one. The object stays in scope until the function
    // returns, which spans the whole modal run.
    SingleDialog single(win32::GetSettingsFolderPath(folder) ? folder + DIALOG_LOCK_NAME : std::string());
    // This return comes before anything in state is touched, so the caller's settings are
    // unchanged when another dialog is already open.
    if (!single.IsOnly()) {
        gtkui::BringToFront(single.OtherWindow());
        return ConfigDialogOutcome::AlreadyOpen;
    }
    // A run that ends without passing through one of the two ending actions also reports
    // Cancelled.
    ConfigDialogOutcome outcome = ConfigDialogOutcome::Cancelled;
    ConfigDialogState dialogState = OpenConfigDialog(state.currentSettings);
    // Set while a box over the dialog is open: a close request still reaches
    // the dialog then (the window manager's close box), and must not save and
    // end it under the box, or open a second box.
    bool boxOpen = false;
    // The flag can be cleared right after show() because both boxes run modally and return only
    // once closed.
    auto overDialog = [&](auto show) {
        boxOpen = true;
        show();
        boxOpen = false;
    };
    // The captured locals, such as outcome and dialogState, outlive the handler's use, since
    // DialogBox::Run below returns only after the dialog has ended.
    auto handler = [&](DialogBox& dialog, DialogBox::Event event, int id) {
        // Drops every kind of event, so neither settings nor controls change under an open box.
        if (boxOpen)
            return;
        ConfigDialogEvent change;
        switch (event) {
        case DialogBox::Event::Init:
            // The window id is registered at Init, the first point where the handler has the
            // dialog; another instance reads it through OtherWindow to raise this one.
            single.SetWindow(dialog.WindowId());
            // The ranges are set before ShowControls puts the positions, so that these are placed
            // on the 1 to 100 scale.
            for (int trackbar : {ID_MUSIC_TRACKBAR, ID_ENV_TRACKBAR})
                dialog.SetRange(trackbar, TRACKBAR_LOWEST, TRACKBAR_HIGHEST, TRACKBAR_TICKS);
            ShowControls(dialog, dialogState.controls);
            return;
        case DialogBox::Event::Command: change = ConfigDialogEvent::Command(id); break;
        case DialogBox::Event::Close: change = ConfigDialogEvent::Close(); break;
        case DialogBox::Event::Scroll:
            // Both bars are read whichever one moved, because the logic overwrites both volumes
            // from this event.
            change =
                ConfigDialogEvent::Trackbar(dialog.GetPosition(ID_MUSIC_TRACKBAR), dialog.GetPosition(ID_ENV_TRACKBAR));
            break;
        }
        // The logic gets the old state and returns a new one, without touching the dialog. Its
        // defaults serve Restore Defaults, its start settings serve Cancel.
        ConfigDialogStep step =
            HandleConfigDialogEvent(dialogState, change, state.defaultSettings, state.startSettings);
        // The new state is taken over before the action runs: the save below reads
        // state.currentSettings, and for Cancel this is what puts the start settings back.
        dialogState = step.state;
        state.currentSettings = dialogState.settings;
        ShowControls(dialog, dialogState.controls);
        switch (step.action) {
        case ConfigDialogAction::SaveAndEnd: {
            // The outcome is fixed before the message appears. The dialog ends after a failed save
            // too, so a folder that cannot be written does not trap the user in it.
            SettingsSave save = SaveRegistrySettings(state.currentSettings);
            outcome = save.saved ? ConfigDialogOutcome::Saved : ConfigDialogOutcome::NotSaved;
            // The person confirmed a change: it is saved, or they are told.
            if (!save.saved)
                overDialog([&] { ShowMessage(state, dialog, NOT_SAVED_MESSAGE + save.problem, hooks.messageShown); });
            // Ending comes after the message, which needs this dialog as its owner while it is
            // shown.
            dialog.End(step.result);
            break;
        }
        case ConfigDialogAction::End:
            outcome = ConfigDialogOutcome::Cancelled;
            dialog.End(step.result);
            break;
        case ConfigDialogAction::ShowAbout:
            // The dialog stays open after the About box closes, with its edits kept.
            overDialog([&] { ShowAboutDialog(state, &dialog, hooks.aboutShown); });
            break;
        case ConfigDialogAction::OpenWebSite: gtkui::OpenWebAddress(state.webSiteUrl); break;
        case ConfigDialogAction::None: break;
        }
    };
    // The owner here is an X window id from outside, so the DialogBox owner is null; the boxes
    // over this dialog do the reverse and pass 0 with a DialogBox.
    DialogBox::Run(ConfigTemplate(state), owner, nullptr, handler, hooks.shown);
    return outcome;
}

// Reads entries 0 to 6 of AboutLines without checking its size, so the texts must supply at least
// seven lines.
void ShowAboutDialog(const LauncherState& state, DialogBox* owner, const DialogShown& onShown)
{
    gtkui::DialogTemplate dialog;
    dialog.caption = state.texts.GetUiText("about");
    std::vector<gtkui::LayoutItem> lines;
    for (int i = 0; i < ABOUT_LABELS; ++i)
        lines.push_back(
            Control({ABOUT_FIRST_LABEL + i, ControlKind::CenteredLabel, 0, 0, state.texts.AboutLines()[i], ""}));
    dialog.layout = Frame(
        0, "",
        Row({
            Column(lines, true),
            Column({
                Control({0, ControlKind::Picture, ABOUT_PICTURE_WIDTH, ABOUT_PICTURE_HEIGHT, "", state.aboutPicture}),
                Filler(),
                Control({IDOK, ControlKind::DefaultPushButton, BUTTON_WIDTH, 0, state.texts.GetUiText("ok"), ""}),
            }),
        }));
    DialogBox::Run(dialog, 0, owner, EndByAnyButtonOrClose, onShown);
}

} // namespace launcher
