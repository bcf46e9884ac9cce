/*
 * Decides when a level in play teaches the player something, by a persona message or by the window
 * about hint items. RunTutorials checks the mode, stage, stored settings and idle time and asks
 * ShowPersDialog for the messages that are due, leaving it to drop repeats and those that come too
 * soon. TryHintAboutHint looks for a hint item with room for the window beside it, fills in the
 * window's template and stops the clock. The flags set here are taken back by the handlers that
 * run when the message or the window closes.
 */
#include "game/hiddenobject/field/ISpyFieldControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/FieldScreenReceivers.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const HINT_WINDOW_HOLDER = FieldScreenReceivers::HINTS_NAME;
const char* const SHOWN_HINT_ABOUT_HINT = LevelStoreKeys::SHOWN_HINT_ABOUT_HINT;
const char* const TRIED_HINT_ABOUT_HINT = LevelRunKeys::TRIED_HINT_ABOUT_HINT;
// The window about hints is for players past the first levels who have not
// touched anything for a while.
const int HINT_WINDOW_LEAST_STAGE = 3;
const float HINT_WINDOW_IDLE_TIME = 10.0f;
// The window hangs up and left of its hint item, with its arrow pointing at
// the item; it must stay whole on the screen and clear of the panels.
const int ARROW_OFFSET = 2;
const int WINDOW_OFFSET = 70;
const int WINDOW_LEAST_X = 400;
const int WINDOW_LEAST_Y = 200;
const int WINDOW_MOST_Y = 500;
const int ITEM_MOST_X = 780;

} // namespace

void ISpyFieldControl::RunTutorials()
{
    LevelModeSource& mode = GetLevelMode();
    const bool running = _stat->IsGameTimerRunning();
    const float playClock = _stat->GetPlayClock();
    const float gameTime = _stat->GetGameTime();
    // Time since the later of the two events: at 60, with the last hint at 20 and the last hit at
    // 45, it is min(40, 15) = 15.
    const float sinceLast = std::min(gameTime - _stat->GetLastHintTime(), gameTime - _stat->GetLastHitTime());

    if (mode.IsSubmersion()) {
        if (running)
            ShowPersDialog("ispy_submersion", 0);
        // ShowPersDialog stands last in the condition, so it is called only when the rest holds,
        // and the target flashes only if the message really came up.
        if (_stat->GetHits() == 0 && _currentStage == 0 && GameplayConst::GetFloat("NotFoundHintTime") < playClock &&
            ShowPersDialog("ispy_submersion_hint", 0)) {
            _level->FlashHintTarget();
            // OnPersDialogHidden clears this again unless the window about hints is open.
            _isTutorialWindowOpen = true;
        }
    }
    if (mode.IsSubmersion() || mode.IsCollector())
        TryHintAboutHint();
    if (GameplayConst::GetFloat("TutorialTimerTime") < playClock &&
        !PermanentStorage::GetLocalBoolOrDef(LevelStoreKeys::IS_RELAXED_MODE, false))
        ShowPersDialog("ispy_timer", _persDialogGap);
    // Until a count is stored, the player is taken to have StartHints of them.
    const int hints = PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::HINTS, GameplayConst::GetInt("StartHints"));
    if (hints >= 1 && GameplayConst::GetFloat("TutorialHorsesNoHitsTime") < sinceLast)
        ShowPersDialog(FieldScreenReceivers::HINTS_NAME, _persDialogGap);
    // Unlike the message above, this one needs a running clock, a stage past 0 and a hint item
    // still to be found.
    if (running && _currentStage >= 1 && !_level->GetActiveHintPositions().empty() &&
        GameplayConst::GetFloat("TutorialHorsesNoHitsTime2") < sinceLast)
        ShowPersDialog("ispy_hints2", _persDialogGap);
    if (running) {
        if (mode.IsCollector())
            ShowPersDialog("ispy_collector", 0);
        else if (mode.IsDiver())
            ShowPersDialog("ispy_diver_intro", 0);
        else if (mode.IsGoldRush())
            ShowPersDialog("ispy_goldrush", 0);
    }
}

void ISpyFieldControl::TryHintAboutHint()
{
    // With the limit at 3, stage 4 is the first to pass. Either flag ends the attempt before the
    // items are looked at.
    if (PermanentStorage::GetLocalBoolOrDef(SHOWN_HINT_ABOUT_HINT, false) ||
        PermanentStorage::GetLocalBoolOrDef(TRIED_HINT_ABOUT_HINT, false) || _currentStage <= HINT_WINDOW_LEAST_STAGE)
        return;
    const float gameTime = _stat->GetGameTime();
    if (std::min(gameTime - _stat->GetLastHintTime(), gameTime - _stat->GetLastHitTime()) <= HINT_WINDOW_IDLE_TIME)
        return;
    // A player who found a hint item has learnt what the window would say.
    ASSERT_TEXT(_stat->GetHintHits() == 0, "_stat->GetHintHits() == 0");
    // The first item with room gets the window; those after it are not looked at.
    for (const FPoint& position : _level->GetActiveHintPositions()) {
        const int x = static_cast<int>(std::round(position._x));
        const int y = static_cast<int>(std::round(position._y));
        const int windowX = x - WINDOW_OFFSET;
        const int windowY = y - WINDOW_OFFSET;
        // An item at (500, 300) puts the window at (430, 230) and passes. One at (460, 300) would
        // put it at x 390 and is skipped. Items that pass have x from 471 to 779 and y from 271 to
        // 569.
        if (windowX <= WINDOW_LEAST_X || windowY <= WINDOW_LEAST_Y || windowY >= WINDOW_MOST_Y || x >= ITEM_MOST_X)
            continue;
        // The template bears the name of the window it makes.
        MessageServer::SendMessage(HINT_WINDOW_HOLDER,
                                   InstanceHolderReceiver::Template(FieldScreenReceivers::HINT_WINDOW_NAME));
        MessageServer::SendMessage(HINT_WINDOW_HOLDER,
                                   InstanceHolderReceiver::DefineText("[arrowX]", std::to_string(x - ARROW_OFFSET)));
        MessageServer::SendMessage(HINT_WINDOW_HOLDER,
                                   InstanceHolderReceiver::DefineText("[arrowY]", std::to_string(y - ARROW_OFFSET)));
        MessageServer::SendMessage(HINT_WINDOW_HOLDER,
                                   InstanceHolderReceiver::DefineText("[windowX]", std::to_string(windowX)));
        MessageServer::SendMessage(HINT_WINDOW_HOLDER,
                                   InstanceHolderReceiver::DefineText("[windowY]", std::to_string(windowY)));
        // The instance is created only after the four numbers are defined, so that they are there
        // for the template to use.
        MessageServer::SendMessage(HINT_WINDOW_HOLDER, InstanceHolderReceiver::CREATE_TOP_INSTANCE);
        MessageServer::SendMessage(FieldScreenReceivers::HINT_WINDOW_NAME, "show");
        _hintFlashEffects.Add("ISpyHintFlash", static_cast<float>(x), static_cast<float>(y));
        PermanentStorage::SetLocalBool(SHOWN_HINT_ABOUT_HINT, true);
        // OnHintWindowClosed or OnPersDialogHidden starts the clock again, whichever finds the
        // other window closed.
        _stat->SetGameTimerStopped(true);
        _isTutorialWindowOpen = true;
        _isHintWindowShown = true;
        break;
    }
    // Set whether or not a window opened, so when no item had room the search is not repeated
    // while the flag stands.
    PermanentStorage::SetLocalBool(TRIED_HINT_ABOUT_HINT, true);
}
