/*
 * Runs the options dialog from messages and carries the settings over to the sound system and the
 * window. A caller first names a receiver and a finish message, then sends "Show dialog", which
 * saves the settings and slides the panel in. OK keeps the current settings, Cancel writes the
 * saved ones back, and both slide the panel out and send the finish message to the receiver.
 * Update works whether or not the dialog is showing, so changes take effect while it is open.
 */
#include "game/progression/dialogs/OptionsDispatcherControl.h"

#include "game/app/frame/Application.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/gui/motion/MoverReceiver.h"
#include "game/progression/OptionsScreenReceivers.h"
#include "game/progression/ProgressionStoreKeys.h"

#include <cmath>

namespace {

const char* const MOVER = OptionsScreenReceivers::MOVER_NAME;
// The store keeps volumes as fractions; the sound system takes percents.
constexpr float PERCENT = 100.0f;

// Rounds to the nearest percent: 0.666 gives 67, where a plain cast would give 66.
int ToPercent(float volume) { return static_cast<int>(std::lround(volume * PERCENT)); }

template <class T>
ObjectSmartPointer<PermanentGlobalLocalVariable<T>> Setting(const char* name)
{
    return ObjectSmartPointer<PermanentGlobalLocalVariable<T>>(new PermanentGlobalLocalVariable<T>(name));
}

ObjectSmartPointer<PermanentVariableOrDef<Local, bool>> PlayerSwitch(const char* name)
{
    // Both hints are on for a player who never chose.
    return ObjectSmartPointer<PermanentVariableOrDef<Local, bool>>(new PermanentVariableOrDef<Local, bool>(name, true));
}

} // namespace

OptionsDispatcherControl::OptionsDispatcherControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _screensaverMode(new PermanentVariable<Global, bool>(SettingsKeys::SCREENSAVER_MODE)),
      _fullScreen(Setting<bool>(SettingsKeys::IS_FULL_SCREEN)),
      _cursorCustom(Setting<bool>(SettingsKeys::IS_CURSOR_CUSTOM)),
      _fieldHints(PlayerSwitch(ProgressionStoreKeys::SHOW_FIELD_HINTS)),
      _shopTips(PlayerSwitch(ProgressionStoreKeys::SHOW_SHOP_TIPS)),
      _soundVolume(Setting<float>(SettingsKeys::SOUND_VOLUME)), _musicVolume(Setting<float>(SettingsKeys::MUSIC_VOLUME))
{
}

void OptionsDispatcherControl::ReceiveMessage(const std::string& message)
{
    std::string argument = message;
    if (String::IsHeadCut(argument, "report finish to ")) {
        // The receiver and the finish message can each be set once per showing, while the dialog
        // is closed, and neither may be empty. Close clears both for the next caller.
        ASSERT(!_isShowing);
        ASSERT(_reportFinishTo == "");
        _reportFinishTo = argument;
        ASSERT(_reportFinishTo != "");
    } else if (String::IsHeadCut(argument, "set finish message ")) {
        ASSERT(!_isShowing);
        ASSERT(_finishMessage == "");
        _finishMessage = argument;
        ASSERT(_finishMessage != "");
    } else if (message == "Show dialog") {
        ASSERT(!_isShowing);
        ASSERT(_reportFinishTo != "");
        ASSERT(_finishMessage != "");
        // Saved before the panel comes in, so that Cancel returns to the values from before this
        // showing.
        SaveValues();
        MessageServer::SendMessage(MOVER, MoverReceiver::MOVE_TO_IN);
        _isShowing = true;
    } else if (message == "Options ok" || message == "Options cancel") {
        // A second press of OK, Cancel, Return or Escape while the panel
        // slides away finds the dialog closed already and does nothing more.
        if (!_isShowing)
            return;
        // OK needs no step of its own, because the settings already hold the player's choice.
        if (message == "Options cancel")
            RestoreValues();
        Close();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

// Must cover the same settings as RestoreValues; one missing from either would not come back on
// Cancel.
void OptionsDispatcherControl::SaveValues()
{
    _savedSoundVolume = _soundVolume->GetValue();
    _savedMusicVolume = _musicVolume->GetValue();
    _savedFullScreen = _fullScreen->GetValue();
    _savedCursorCustom = _cursorCustom->GetValue();
    _savedFieldHints = _fieldHints->GetValue();
    _savedShopTips = _shopTips->GetValue();
}

void OptionsDispatcherControl::RestoreValues()
{
    _soundVolume->SetValue(_savedSoundVolume);
    _musicVolume->SetValue(_savedMusicVolume);
    _fullScreen->SetValue(_savedFullScreen);
    _cursorCustom->SetValue(_savedCursorCustom);
    _fieldHints->SetValue(_savedFieldHints);
    _shopTips->SetValue(_savedShopTips);
}

void OptionsDispatcherControl::Close()
{
    MessageServer::SendMessage(MOVER, MoverReceiver::MOVE_TO_OUT);
    // Both texts are copied and the state is cleared before the receiver is told. If it answers by
    // preparing the dialog again, the asserts in ReceiveMessage find it closed and empty.
    std::string receiver = _reportFinishTo;
    std::string finishMessage = _finishMessage;
    _isShowing = false;
    _reportFinishTo = "";
    _finishMessage = "";
    MessageServer::SendMessage(receiver, finishMessage);
}

void OptionsDispatcherControl::Update(float)
{
    // In screensaver mode the window is left as it is, while the volumes are still followed.
    if (!_screensaverMode->GetValue())
        FollowFullScreenWish();
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    if (_soundVolume->IsChanged())
        sound.SetSoundVolume(ToPercent(_soundVolume->GetValue()));
    if (_musicVolume->IsChanged())
        sound.SetMusicVolume(ToPercent(_musicVolume->GetValue()));
}

void OptionsDispatcherControl::FollowFullScreenWish()
{
    // Without the program's window (a dialog built outside the program) there
    // is no display mode to change.
    if (Core::appInstance == nullptr)
        return;
    ObjectWeakPointer<Window> window = Core::appInstance->GetWindow();
    // Compares the setting with the window's real state and not with its last value, so a switch
    // happens only when they differ, and a window changed by other means is brought back to the
    // setting.
    bool wanted = _fullScreen->GetValue();
    if (wanted && !window->IsFullScreen()) {
        window->SwitchToFullscreen();
        // The switch must have taken effect by the time the call returns.
        ASSERT(window->IsFullScreen());
    } else if (!wanted && window->IsFullScreen()) {
        window->SwitchToWindowed();
        ASSERT(!window->IsFullScreen());
    }
}
