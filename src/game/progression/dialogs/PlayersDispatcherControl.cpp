#include "game/progression/dialogs/PlayersDispatcherControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/controls/forms/EditReceiver.h"
#include "game/controls/scroll/ListboxReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/gui/motion/MoverReceiver.h"
#include "game/progression/PlayersScreenReceivers.h"
#include "game/storage/store/DevelopmentModeKey.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/widgets/ZGlassReceiver.h"

#include <cstring>
#include <set>

namespace {

const char* const DISPATCHER = PlayersScreenReceivers::DISPATCHER_NAME;
const char* const LISTBOX = PlayersScreenReceivers::LISTBOX_NAME;
const char* const LIST_MOVER = PlayersScreenReceivers::LIST_MOVER_NAME;
const char* const NAME_MOVER = PlayersScreenReceivers::NAME_MOVER_NAME;
const char* const MODAL_DIALOG = PlayersScreenReceivers::MODAL_DIALOG_NAME;
const char* const NAME_EDIT_HOLDER = PlayersScreenReceivers::NAME_EDIT_HOLDER_NAME;
const char* const NAME_EDIT = PlayersScreenReceivers::NAME_EDIT_NAME;
const char* const EDIT_NAME_GLASS = PlayersScreenReceivers::EDIT_NAME_GLASS_NAME;
const char* const SCREEN = PlayersScreenReceivers::SCREEN_NAME;
const char* const GAME_SCRIPT = PlayersScreenReceivers::GAME_SCRIPT_LUA_NAME;

const char* const MOVING_SAMPLE = "window_moving";
// The dialogs and panels that name the player they act on: a template
// parameter filled from a string of the workbook, "%s" standing for the name.
const char* const DELETE_DIALOG = "DeletePlayerDialogTemplate";
const char* const QUESTION_PARAMETER = "[question]";
const char* const DELETE_QUESTION = "DeletePlayerNamed";
const char* const NAME_PANEL = "PlayerNameEditTemplate";
const char* const TITLE_PARAMETER = "[title]";
const char* const NEW_PLAYER_TITLE = "EnterName";
const char* const RENAME_TITLE = "RenamePlayerNamed";
const char* const NAME_MARK = "%s";
const char* const NAME_RUN_OPEN = "{span}";
const char* const NAME_RUN_CLOSE = "{/span}";
const char* const MARK_UP_CHARACTERS = "#{}";
const char* const MENU_TRACK_PREFIX = "Menu";
const float MUSIC_FADE_SECONDS = 1.0f;

const char* const CURRENT_TANK = PlayerProgressKeys::CURRENT_TANK;
const char* const FIRST_TANK = "1";
// Development switch of the store; "Delete all players" is a developer's tool.
const char* const DEV = DevelopmentModeKey::DEV;

void Send(const std::string& receiver, const std::string& message) { MessageServer::SendMessage(receiver, message); }

void PlayMovingSound()
{
    Sound::GetSoundSystem().PlaySample(MOVING_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

// The mover reports back to this dispatcher with the message when it has gone.
void MoveOut(const std::string& mover, const std::string& arrivalMessage)
{
    Send(mover, MoverReceiver::ReportArrivalTo(DISPATCHER));
    Send(mover, MoverReceiver::SetArrivalMessage(arrivalMessage));
    Send(mover, MoverReceiver::MOVE_TO_OUT);
    PlayMovingSound();
}

void MoveIn(const std::string& mover)
{
    Send(mover, MoverReceiver::MOVE_TO_IN);
    PlayMovingSound();
}

// A name as it is kept: the blanks at its ends show nowhere in the list, so
// a name that differed by them alone would be a second row reading the same;
// and the field, full, may have cut a long name just after a blank.
std::string WithoutEndBlanks(const std::string& text)
{
    std::string::size_type first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The workbook's string with the player's name in place of its mark. The
// name is a run of its own, so that a panel too narrow for a long name cuts
// the name and keeps the string's own words ("Delete Wander…?"); a name with
// the mark-up's characters (which the name field never lets through) stays plain.
std::string Named(const char* stringId, const std::string& name)
{
    std::string text = GetResourceManager().GetString(stringId);
    std::string::size_type mark = text.find(NAME_MARK);
    const bool plain = name.find_first_of(MARK_UP_CHARACTERS) != std::string::npos;
    if (mark != std::string::npos)
        text.replace(mark, std::strlen(NAME_MARK), plain ? name : NAME_RUN_OPEN + name + NAME_RUN_CLOSE);
    return text;
}

} // namespace

PlayersDispatcherControl::PlayersDispatcherControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _currentTank(new PermanentVariableOrDef<Local, std::string>(CURRENT_TANK, FIRST_TANK))
{
}

void PlayersDispatcherControl::ReceiveMessage(const std::string& message)
{
    std::string argument = message;
    if (String::IsHeadCut(argument, "report finish to ")) {
        ASSERT(_reportFinishTo == "");
        _reportFinishTo = argument;
        ASSERT(_reportFinishTo != "");
    } else if (String::IsHeadCut(argument, "set finish message ")) {
        ASSERT(_finishMessage == "");
        _finishMessage = argument;
        ASSERT(_finishMessage != "");
    } else if (message == "Show dialog") {
        ASSERT(_reportFinishTo != "");
        ASSERT(_finishMessage != "");
        RefreshList();
        MoveIn(LIST_MOVER);
        _listShown = true;
    } else if (IsListPress(message) && !_listShown) {
        // The list's buttons and keys while it slides away or is away: a
        // second press, or Return or Escape behind the name panel.
    } else if (message == "Players dialog select pressed" || message == "Players listbox double click") {
        OnSelect();
    } else if (message == "Players dialog cancel pressed") {
        CloseList();
        ReportFinish();
    } else if (message == "Players dialog delete pressed") {
        OnDeletePressed();
    } else if (message == "Cannot delete active player ok" || message == "Delete player cancel") {
        _nameToDelete = "";
        Send(MODAL_DIALOG, "hide");
    } else if (message == "Delete player ok") {
        OnDeleteConfirmed();
    } else if (message == "Delete all players") {
        if (PermanentStorage::GetGlobalBoolOrDef(DEV, false)) {
            PermanentStorage::DeleteInactivePlayers();
            RefreshList();
        }
    } else if (message == "Players dialog new pressed") {
        MoveListOut();
        _nameToEdit = "";
    } else if (message == "Players dialog rename pressed") {
        MoveListOut();
        _nameToEdit = GetListActive();
        ASSERT(_nameToEdit != "");
    } else if (IsNamePress(message) && !_namePanelShown) {
        // The name panel's OK, Cancel, Return or Escape once it is leaving.
    } else if (message == "Players list out") {
        _namePanelShown = true;
        // The panel's title says whom a rename renames.
        std::string title =
            _nameToEdit.empty() ? GetResourceManager().GetString(NEW_PLAYER_TITLE) : Named(RENAME_TITLE, _nameToEdit);
        Send(NAME_EDIT_HOLDER, InstanceHolderReceiver::Template(NAME_PANEL));
        Send(NAME_EDIT_HOLDER, InstanceHolderReceiver::DefineText(TITLE_PARAMETER, title));
        Send(NAME_EDIT_HOLDER, InstanceHolderReceiver::CREATE_TOP_INSTANCE);
        Send(NAME_EDIT, EditReceiver::SetValue(_nameToEdit));
        MoveIn(NAME_MOVER);
    } else if (message == "Enter your name cancel pressed") {
        CloseNamePanel();
    } else if (message == "Player name out") {
        Send(std::string("post:") + NAME_EDIT_HOLDER, InstanceHolderReceiver::CLEAR_CHILDREN);
        MoveIn(LIST_MOVER);
        _listShown = true;
        Send(std::string("post:") + SCREEN, InstanceHolderReceiver::ERASE_TOP_CHILD);
    } else if (message == "Enter your name ok pressed") {
        OnNameEntered();
    } else if (message == "Player already exists ok pressed" || message == "Player name blank ok pressed") {
        Send(MODAL_DIALOG, "hide");
        Send(NAME_EDIT, EditReceiver::ENABLE_CURSOR);
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void PlayersDispatcherControl::RefreshList()
{
    Send(LISTBOX, ListboxReceiver::CLEAR);
    std::set<std::string> allPlayerNames = PermanentStorage::GetAllPlayerNames();
    ASSERT(allPlayerNames.size() > 0);
    for (const std::string& name : allPlayerNames)
        Send(LISTBOX, ListboxReceiver::AddNormal(name));
    Send(LISTBOX, ListboxReceiver::SetActive(PermanentStorage::GetActivePlayerName()));
}

void PlayersDispatcherControl::CloseList()
{
    Send(LIST_MOVER, MoverReceiver::MOVE_TO_OUT);
    PlayMovingSound();
    _listShown = false;
}

bool PlayersDispatcherControl::IsListPress(const std::string& message)
{
    return message == "Players dialog select pressed" || message == "Players listbox double click" ||
           message == "Players dialog cancel pressed" || message == "Players dialog delete pressed" ||
           message == "Players dialog new pressed" || message == "Players dialog rename pressed";
}

// The question names the player it deletes, and its OK deletes that one.
void PlayersDispatcherControl::OnDeletePressed()
{
    std::string chosen = GetListActive();
    if (chosen == PermanentStorage::GetActivePlayerName()) {
        Send(MODAL_DIALOG, InstanceHolderReceiver::Instantiate("CannotDeleteActivePlayerTemplate"));
        return;
    }
    _nameToDelete = chosen;
    Send(MODAL_DIALOG, InstanceHolderReceiver::Template(DELETE_DIALOG));
    Send(MODAL_DIALOG, InstanceHolderReceiver::DefineText(QUESTION_PARAMETER, Named(DELETE_QUESTION, chosen)));
    Send(MODAL_DIALOG, InstanceHolderReceiver::CREATE_INSTANCE);
}

void PlayersDispatcherControl::OnDeleteConfirmed()
{
    // Once asked and answered: a second OK finds nobody to delete.
    if (_nameToDelete.empty())
        return;
    std::string doomed = _nameToDelete;
    _nameToDelete = "";
    ASSERT_TEXT(doomed != PermanentStorage::GetActivePlayerName(),
                "activeValue != PermanentStorage::GetActivePlayerName()");
    PermanentStorage::DeletePlayer(doomed);
    if (GetListActive() != doomed)
        Send(LISTBOX, ListboxReceiver::SetActive(doomed));
    Send(LISTBOX, ListboxReceiver::REMOVE_ACTIVE);
    Send(MODAL_DIALOG, "hide");
}

void PlayersDispatcherControl::ReportFinish()
{
    ASSERT(_reportFinishTo != "");
    ASSERT(_finishMessage != "");
    // Cleared before sending: the receiver may open the dialog again at once.
    std::string receiver = _reportFinishTo;
    std::string finishMessage = _finishMessage;
    _reportFinishTo = "";
    _finishMessage = "";
    Send(receiver, finishMessage);
}

void PlayersDispatcherControl::MoveListOut()
{
    MoveOut(LIST_MOVER, "Players list out");
    _listShown = false;
}

bool PlayersDispatcherControl::IsNamePress(const std::string& message)
{
    return message == "Enter your name ok pressed" || message == "Enter your name cancel pressed";
}

void PlayersDispatcherControl::CloseNamePanel()
{
    _namePanelShown = false;
    MoveOut(NAME_MOVER, "Player name out");
    // The user must not press anything while the panel moves.
    Send(SCREEN, InstanceHolderReceiver::Template("ZGlassTemplate"));
    Send(SCREEN, InstanceHolderReceiver::CREATE_TOP_INSTANCE);
}

void PlayersDispatcherControl::OnSelect()
{
    std::string chosen = GetListActive();
    SwitchMenuMusic([&chosen] { PermanentStorage::SetActivePlayer(chosen); });
    CloseList();
    ReportFinish();
}

void PlayersDispatcherControl::OnNameEntered()
{
    std::string name = WithoutEndBlanks(MessageServer::SendMessageReply(NAME_EDIT, EditReceiver::GET_VALUE));
    if (name.empty()) {
        // A name of blanks, or none: said why, and the name is typed again.
        Send(MODAL_DIALOG, InstanceHolderReceiver::Instantiate("PlayerNameBlankTemplate"));
        Send(NAME_EDIT, EditReceiver::DISABLE_CURSOR);
        return;
    }
    if (name == _nameToEdit) {
        // As for Cancel: the list comes back and must take presses, so no
        // glass stays over it (the screen's own covers the panel's way out).
        CloseNamePanel();
    } else if (IsTaken(name)) {
        Send(MODAL_DIALOG, InstanceHolderReceiver::Instantiate("PlayerAlreadyExistsTemplate"));
        Send(NAME_EDIT, EditReceiver::DISABLE_CURSOR);
    } else if (_nameToEdit.empty()) {
        _namePanelShown = false;
        SwitchMenuMusic([&name] { PermanentStorage::CreatePlayer(name); });
        Send(GAME_SCRIPT, "new player created");
        Send(EDIT_NAME_GLASS, ZGlassReceiver::TURN_ON);
    } else {
        // Also a name stored with blanks at its ends, left as it was in the
        // field: the player takes the name as names are kept.
        PermanentStorage::RenamePlayer(_nameToEdit, name);
        RefreshList();
        CloseNamePanel();
    }
}

bool PlayersDispatcherControl::IsTaken(const std::string& name) const
{
    // The store may hold names with blanks at their ends, kept by an earlier
    // version: they stay as they are, and are compared as they read. The
    // player being renamed may drop its own.
    for (const std::string& player : PermanentStorage::GetAllPlayerNames())
        if (player != _nameToEdit && WithoutEndBlanks(player) == name)
            return true;
    return false;
}

template <class Action>
void PlayersDispatcherControl::SwitchMenuMusic(Action changePlayer)
{
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    sound.FadeOutTrack(MenuTrack(), MUSIC_FADE_SECONDS);
    changePlayer();
    sound.FadeInTrack(MenuTrack(), MUSIC_FADE_SECONDS, true);
}

std::string PlayersDispatcherControl::MenuTrack() { return MENU_TRACK_PREFIX + _currentTank->GetValue(); }

std::string PlayersDispatcherControl::GetListActive() const
{
    return MessageServer::SendMessageReply(LISTBOX, ListboxReceiver::GET_ACTIVE);
}
