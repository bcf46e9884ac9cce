/*
 * Routes the messages sent to the field: pause, keys, reports of finds, the hint button and the
 * closing of windows. ReceiveMessage compares the text with whole names, or cuts a known prefix
 * off and hands the remainder to a handler. The handlers update the level, the statistics and the
 * penalty layer and pass word on to other receivers. The two handlers for a closed persona message
 * and a closed hint window share flags, so that they start the clock only when neither is open.
 */
#include "game/hiddenobject/field/ISpyFieldControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/String.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/field/MoneyText.h"
#include "game/hiddenobject/FieldScreenReceivers.h"
#include "game/hiddenobject/FishContainerReceiver.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/HintVesselCoverReceiver.h"
#include "game/hiddenobject/ISpyTargetsReceiver.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/widgets/PersDialogReceiver.h"

#include <algorithm>
#include <cmath>

namespace {

const float START_DELAY = 2.0f;
// A seahorse or a flash never goes under the bottom panel or off the sides.
const int LOWEST_HINT_Y = 130;
const int LEFTMOST_HINT_X = 5;
const int RIGHTMOST_HINT_X = 795;
// A press of the hint button this soon after one that sent a seahorse is the
// second click of a double click (the desktop's usual double-click time): the
// same request, which must not spend a second hint.
const float HINT_PRESS_REPEAT = 0.5f;

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

// The messages that need nothing of the field.
bool IsIgnored(const std::string& message)
{
    // Named here so that they do not end up as unknown messages in ReceiveMessage.
    for (const char* ignored : {"left pressed", "right pressed", "up pressed", "down pressed", "home pressed",
                                GameFieldReceiver::ITEM_SURFACED})
        if (message == ignored)
            return true;
    return false;
}

} // namespace

void ISpyFieldControl::ReceiveMessage(const std::string& message)
{
    // A working copy: a matching IsHeadCut leaves in it what follows the prefix, such as a group's
    // name or a point, while message stays whole for the other comparisons.
    std::string rest = message;
    if (message == "Pause") {
        // Pauses do not nest: a second Pause before a Continue or Restart fails the check.
        ASSERT_TEXT(!_isPaused, "!_isPaused");
        _isPaused = true;
    } else if (message == "Continue" || message == "Restart") {
        ASSERT_TEXT(_isPaused, "_isPaused");
        _isPaused = false;
    } else if (message == "plus pressed") {
        OnPlusPressed();
    } else if (IsIgnored(message)) {
    } else if (String::IsHeadCut(rest, GameFieldReceiver::FOUND_GROUP)) {
        OnFoundGroup(rest);
    } else if (message == GameFieldReceiver::PLAY_ITEM_UP_BUBBLE) {
        PlaySample("item_up_bubble");
    } else if (message == "Game field hint pressed") {
        OnHintPressed();
    } else if (String::IsHeadCut(rest, GameFieldReceiver::FOUND_ITEM_AT)) {
        OnFoundItem(rest);
    } else if (String::IsHeadCut(rest, GameFieldReceiver::FOUND_HINT_AT)) {
        OnFoundHint(rest);
    } else if (String::IsHeadCut(rest, GameFieldReceiver::SEAHORSE_SHOWING_ITEM)) {
        _level->ShowHintBubbles(rest);
        PlaySample("hint_done");
    } else if (message == "start timer") {
        _stat->StartGameTimer();
        _stat->AddStartDelay(START_DELAY);
    } else if (message == "persdialog is hidden") {
        OnPersDialogHidden();
    } else if (message == "it's time to show panel") {
        ShowWelcomePanel();
    } else if (OnDeveloperKey(message)) {
    } else if (message == "0 pressed" || message == GameFieldReceiver::START_GOLD_SHINE) {
        _level->StartShine();
    } else if (message == GameFieldReceiver::SHOW_TARGETS) {
        ShowTargets();
    } else if (String::IsHeadCut(rest, GameFieldReceiver::MAKE_PENALTY_BUBBLE_AT)) {
        std::string x, y;
        bool split = GameFieldReceiver::SplitPointText(rest, x, y);
        ASSERT_TEXT(split, "colonPos != std::string::npos");
        // A text without the colon fails the check above and, should play go on, adds no bubble.
        if (split)
            _penaltyLayer->AddBubble(FPoint(Float::Parse(x), Float::Parse(y)));
    } else if (message == "Exit") {
        ExitToLua();
    } else if (message == GameFieldReceiver::SEAHORSE_CREATED) {
        MarkMessageShown("ispy_hints2");
    } else if (message == GameFieldReceiver::FLASH_HINT) {
        OnFlashHint();
    } else if (message == GameFieldReceiver::TARGETS_ARE_SHOWN) {
        OnTargetsShown();
    } else if (String::IsHeadCut(rest, GameFieldReceiver::HINT_SHOWN_ITEM_ID)) {
        _level->UnlockHint(rest);
    } else if (message == "ISpyHint closed") {
        OnHintWindowClosed();
    } else {
        // A name not matched above counts as an error, so a new message needs its own branch or a
        // place in IsIgnored.
        REPORT_ERROR("Unknown message: " + message);
    }
}

void ISpyFieldControl::ShowTargets()
{
    // In a diver level the level itself shows the targets; in the other modes the targets'
    // receiver is told to.
    if (GetLevelMode().IsDiver())
        _level->ShowDiverTargets();
    else
        MessageServer::SendMessage(ISpyTargetsReceiver::NAME, ISpyTargetsReceiver::SHOW_TARGETS);
}

void ISpyFieldControl::OnTargetsShown()
{
    // Only a diver set that is being shown leads back to play. In another state the report changes
    // nothing, so it cannot put a finished level back into PLAYING.
    if (_state != DIVER_TARGETS_SHOWN)
        return;
    _state = PLAYING;
    _stat->StartNextDiverSet();
    ShowPersDialog("ispy_diver", 0);
}

void ISpyFieldControl::OnPersDialogHidden()
{
    _isPersDialogShow = false;
    // Until the welcome panel has been shown, the end of a persona message leads to it, and the
    // clock is not started here.
    if (!_isWelcomeShown)
        ShowWelcomePanel();
    else if (!_isHintWindowShown)
        _stat->StartGameTimer();
    // Done in each of the cases above, whether or not the clock was started.
    MessageServer::SendMessage(ISpyTargetsReceiver::POST, ISpyTargetsReceiver::STOP_ALL_FLASHES);
    _penaltyLayer->ReleaseFish();
    // Clicks still count while the window about hints stays open.
    _isTutorialWindowOpen = _isHintWindowShown;
}

void ISpyFieldControl::OnHintWindowClosed()
{
    _isHintWindowShown = false;
    _isTutorialWindowOpen = false;
    // The window and a persona message can be open together (misses while the
    // window is open bring one): the clock waits until both are closed, and
    // is started once.
    if (!_isPersDialogShow)
        _stat->StartGameTimer();
}

void ISpyFieldControl::OnFoundHint(const std::string& where)
{
    _stat->AddHintHit();
    ASSERT_TEXT(where.find(':') != std::string::npos, "colonPos != std::string::npos");
    PlaySample("hint_found");
    PlaySample("morf_effect");
    MarkMessageShown("ispy_hint2");
    // TryHintAboutHint returns at once when this is set, which keeps its check for zero hint hits
    // true after the AddHintHit above.
    PermanentStorage::SetLocalBool(LevelStoreKeys::SHOWN_HINT_ABOUT_HINT, true);
    if (_isPersDialogShow)
        MessageServer::SendMessage(PersDialogReceiver::LEVEL_NAME, PersDialogReceiver::HIDE);
}

bool ISpyFieldControl::PickTargetPoint(Point& at, std::string& id)
{
    FPoint centre;
    if (!_level->PickTargetItem(centre, id))
        return false;
    int x = static_cast<int>(std::round(centre._x));
    int y = static_cast<int>(std::round(centre._y));
    // A centre of (-3.4, 90.6) rounds to (-3, 91) and becomes (5, 130). Nothing bounds y from
    // above.
    at = Point(std::clamp(x, LEFTMOST_HINT_X, RIGHTMOST_HINT_X), std::max(y, LOWEST_HINT_Y));
    return true;
}

void ISpyFieldControl::OnHintPressed()
{
    // Only a press that got as far as the reset at the end makes the next one a repeat; one that
    // found no target blocks nothing. The infinite starting value lets the first press through.
    if (_sinceHintSent < HINT_PRESS_REPEAT)
        return;
    Point at;
    std::string id;
    if (!PickTargetPoint(at, id))
        return;
    MessageServer::SendMessage(FishContainerReceiver::NAME, FishContainerReceiver::ShowHintAt(at.x, at.y, id));
    // RunTutorials asks for a message of this name, which a player sees once, so using the button
    // first counts as having seen it.
    MarkMessageShown(FieldScreenReceivers::HINTS_NAME);
    _stat->AddHintedItem(id);
    MessageServer::SendMessage(HintVesselCoverReceiver::NAME, HintVesselCoverReceiver::OPEN);
    // The counterpart is UnlockHint, called when HINT_SHOWN_ITEM_ID arrives with the item's id.
    _level->LockHint(id);
    _sinceHintSent = 0;
}

// Unlike a press of the hint button, a flash counts no hinted item, sends no seahorse and locks
// nothing. With no target to pick it does nothing.
void ISpyFieldControl::OnFlashHint()
{
    Point at;
    std::string id;
    if (PickTargetPoint(at, id))
        _hintFlashEffects.Add("ISpyHintFlash", static_cast<float>(at.x), static_cast<float>(at.y));
}
