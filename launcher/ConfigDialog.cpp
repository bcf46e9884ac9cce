#include "launcher/ConfigDialog.h"

#include "launcher/ConfigDialogLogic.h"
#include "platform/gtk/DialogBox.h"

namespace launcher {

namespace {

using gtkui::ControlKind;
using gtkui::DialogBox;

constexpr int CONFIG_WIDTH = 345, CONFIG_HEIGHT = 209;
constexpr int ABOUT_WIDTH = 233, ABOUT_HEIGHT = 101;
constexpr int ABOUT_FIRST_LABEL = 1039;
constexpr int ABOUT_LABELS = 7;
constexpr int ABOUT_FIRST_LABEL_Y = 13, ABOUT_LABEL_STEP = 11;

gtkui::DialogTemplate ConfigTemplate(const LauncherState& state)
{
    auto text = [&](const char* key) { return state.texts.GetUiText(key); };
    gtkui::DialogTemplate dialog;
    dialog.caption = text("screensaver_configuration");
    dialog.width = CONFIG_WIDTH;
    dialog.height = CONFIG_HEIGHT;
    dialog.controls = {
        {ID_MISC_GROUP, ControlKind::GroupBox, 7, 7, 173, 76, text("misc_options"), ""},
        {ID_SHOW_FPS, ControlKind::CheckBox, 14, 17, 106, 10, text("show_fps"), ""},
        {ID_SHOW_TIME, ControlKind::CheckBox, 14, 30, 106, 10, text("show_time"), ""},
        {ID_12H, ControlKind::RadioButton, 27, 43, 96, 10, text("12h_style"), ""},
        {ID_24H, ControlKind::RadioButton, 27, 55, 96, 10, text("24h_style"), ""},
        {ID_EXIT_ON_MOUSE_MOVE, ControlKind::CheckBox, 14, 70, 106, 10, text("exit_on_mouse_move"), ""},
        {0, ControlKind::Picture, 192, 7, 133, 82, "", state.configPicture},
        {ID_SOUND_GROUP, ControlKind::GroupBox, 7, 85, 331, 42, text("sound_control"), ""},
        {ID_MUSIC_LABEL, ControlKind::Label, 15, 97, 66, 9, text("music_volume"), ""},
        {ID_MUSIC_TRACKBAR, ControlKind::Trackbar, 85, 93, 100, 15, "", ""},
        {ID_ENV_LABEL, ControlKind::Label, 15, 110, 69, 8, text("env_volume"), ""},
        {ID_ENV_TRACKBAR, ControlKind::Trackbar, 85, 108, 100, 15, "", ""},
        {ID_ENABLE_MUSIC, ControlKind::CheckBox, 198, 97, 116, 10, text("enable_music"), ""},
        {ID_ENABLE_ENV, ControlKind::CheckBox, 198, 110, 132, 10, text("enable_environment"), ""},
        {ID_PRODUCTS_GROUP, ControlKind::GroupBox, 7, 126, 331, 26, text("products"), ""},
        {ID_VISIT_LABEL, ControlKind::Label, 15, 137, 191, 8,
         text("visit_our_official_web-site_for_more_great_3d_screensavers"), ""},
        {ID_VISIT, ControlKind::PushButton, 214, 134, 60, 13, text("visit..."), ""},
        {ID_ABOUT, ControlKind::PushButton, 277, 134, 60, 13, text("about") + "...", ""},
        {ID_RESTORE_DEFAULTS, ControlKind::PushButton, 10, 184, 94, 14, text("restore_defaults"), ""},
        {IDOK, ControlKind::DefaultPushButton, 214, 184, 59, 14, text("ok"), ""},
        {IDCANCEL, ControlKind::PushButton, 278, 184, 59, 14, text("cancel"), ""},
    };
    return dialog;
}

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

} // namespace

int ShowConfigDialog(LauncherState& state, unsigned long owner, const DialogShown& onShown,
                     const DialogShown& onAboutShown)
{
    ConfigDialogState dialogState = OpenConfigDialog(state.currentSettings);
    auto handler = [&](DialogBox& dialog, DialogBox::Event event, int id) {
        ConfigDialogEvent change;
        switch (event) {
        case DialogBox::Event::Init:
            for (int trackbar : {ID_MUSIC_TRACKBAR, ID_ENV_TRACKBAR})
                dialog.SetRange(trackbar, TRACKBAR_LOWEST, TRACKBAR_HIGHEST, TRACKBAR_TICKS);
            ShowControls(dialog, dialogState.controls);
            return;
        case DialogBox::Event::Command:
            change = ConfigDialogEvent::Command(id);
            break;
        case DialogBox::Event::Close:
            change = ConfigDialogEvent::Close();
            break;
        case DialogBox::Event::Scroll:
            change = ConfigDialogEvent::Trackbar(dialog.GetPosition(ID_MUSIC_TRACKBAR),
                                                 dialog.GetPosition(ID_ENV_TRACKBAR));
            break;
        }
        ConfigDialogStep step =
            HandleConfigDialogEvent(dialogState, change, state.defaultSettings, state.startSettings);
        dialogState = step.state;
        state.currentSettings = dialogState.settings;
        ShowControls(dialog, dialogState.controls);
        switch (step.action) {
        case ConfigDialogAction::End:
            dialog.End(step.result);
            break;
        case ConfigDialogAction::ShowAbout:
            ShowAboutDialog(state, &dialog, onAboutShown);
            break;
        case ConfigDialogAction::OpenWebSite:
            gtkui::OpenWebAddress(state.webSiteUrl);
            break;
        case ConfigDialogAction::None:
            break;
        }
    };
    return DialogBox::Run(ConfigTemplate(state), owner, nullptr, handler, onShown);
}

void ShowAboutDialog(const LauncherState& state, DialogBox* owner, const DialogShown& onShown)
{
    gtkui::DialogTemplate dialog;
    dialog.caption = state.texts.GetUiText("about");
    dialog.width = ABOUT_WIDTH;
    dialog.height = ABOUT_HEIGHT;
    dialog.controls.push_back({0, ControlKind::GroupBox, 6, 1, 221, 94, "", ""});
    for (int i = 0; i < ABOUT_LABELS; ++i)
        dialog.controls.push_back({ABOUT_FIRST_LABEL + i, ControlKind::CenteredLabel, 7,
                                   ABOUT_FIRST_LABEL_Y + i * ABOUT_LABEL_STEP, 156, 8, state.texts.AboutLines()[i],
                                   ""});
    dialog.controls.push_back({0, ControlKind::Picture, 169, 12, 47, 43, "", state.aboutPicture});
    dialog.controls.push_back({IDOK, ControlKind::DefaultPushButton, 169, 71, 50, 14, state.texts.GetUiText("ok"), ""});
    auto handler = [](DialogBox& box, DialogBox::Event event, int id) {
        if (event == DialogBox::Event::Command && (id == IDOK || id == IDCANCEL))
            box.End(id);
    };
    DialogBox::Run(dialog, 0, owner, handler, onShown);
}

} // namespace launcher
