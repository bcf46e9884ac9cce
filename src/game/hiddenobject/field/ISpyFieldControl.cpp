/*
 * Runs one hidden-object level from loading to exit as a state machine. The constructor reads the
 * settings and builds the level. A click goes to the penalty layer, then to the level; a find
 * comes back through OnFoundGroup and OnFoundItem, which pay for it and start its effects, while
 * too many misses bring penalty fish. Update moves PLAYING to COMPLETE, then to STATISTICS once
 * the closing effects are over, and ExitToLua ends in LEFT. Diver levels pass through two more
 * states between sets. The money and exit type of the run are kept in PermanentStorage.
 */
#include "game/hiddenobject/field/ISpyFieldControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/effects/ExpensiveBonusEffect.h"
#include "game/hiddenobject/field/FieldParts.h"
#include "game/hiddenobject/clock/ClickScript.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/effects/LevelCompleteEffect2.h"
#include "game/hiddenobject/levels/Location.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/levels/ModeLook.h"
#include "game/hiddenobject/field/MoneyText.h"
#include "game/hiddenobject/effects/SpeedBonusEffect.h"
#include "game/hiddenobject/FieldScreenReceivers.h"
#include "game/hiddenobject/FishContainerReceiver.h"
#include "game/hiddenobject/ISpyClockReceiver.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/hiddenobject/StatisticsReceivers.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/LevelScriptReceiver.h"
#include "game/widgets/PersDialogReceiver.h"
#include "game/widgets/PlayerRecordKeys.h"

#include <cmath>

namespace {

const float PERS_DIALOG_GAP = 30.0f;
const char* const EXIT_TYPE = LevelRunKeys::EXIT_TYPE;
const char* const LEVEL_MONEY = LevelRunKeys::LEVEL_MONEY;
const char* const SPEED_BONUS = LevelRunKeys::SPEED_BONUS;
const float GOLD_SHINE_DELAY = 0.5f;

// The mode indices of the field.
const int SUBMERSION_INDEX = 0;
const int DIVER_INDEX = 1;
const int COLLECTOR_INDEX = 2;
const int GOLDRUSH_INDEX = 3;

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

// A child the file must have; its absence is an error naming the file.
ObjectWeakPointer<XmlElement> ISpyFieldControlRequiredChild(ObjectWeakPointer<XmlElement> parent,
                                                            const std::string& name, const std::string& file)
{
    ObjectWeakPointer<XmlElement> child = parent->GetFirstChildElement(name);
    if (child == NULL)
        REPORT_ERROR("\"" + file + "\": element \"" + parent->NameRef() + "\" has no child \"" + name + "\"");
    return child;
}

FieldParts& Parts()
{
    FieldParts* parts = GetFieldParts();
    if (parts == nullptr)
        REPORT_ERROR("ISpyFieldControl: the parts of a level (items, targets, penalty layer) are not installed");
    return *parts;
}

} // namespace

// The order matters: ReadSettings hands _stat to the click moderator and fills _itemCommon, and
// InitLevel passes _itemCommon on to the level builder.
ISpyFieldControl::ISpyFieldControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _maxHints(GameplayConst::GetInt("MaxHints")), _stat(new ISpyStat()), _persDialogGap(PERS_DIALOG_GAP),
      _lastPersDialogTime(-PERS_DIALOG_GAP)
{
    _penaltyLayer = Parts().MakePenaltyLayer();
    ObjectWeakPointer<XmlElement> settings = xe->GetFirstChildElement("globalSettings");
    if (settings == NULL)
        REPORT_ERROR("ISpyFieldControl: element \"" + xe->NameRef() + "\" has no child \"globalSettings\"");
    else
        ReadSettings(settings->GetStringAttribute("filename"));
    InitLevel();
}

ISpyFieldControl::~ISpyFieldControl() noexcept(false) {}

void ISpyFieldControl::ReadSettings(const std::string& fileName)
{
    XmlDocumentRead document(fileName);
    ObjectSmartPointer<XmlElement> root(document.GetRootElement());
    ASSERT_TEXT(root->GetName() == "ISpySettings", "iSpySettingsXml->GetName() == \"ISpySettings\"");
    _clickModerator = ObjectSmartPointer<ClickModerator>(new ClickModerator(root, _stat, fileName));
    // The document is local to this method, so the element is kept through a smart pointer for
    // InitLevel to use later.
    ObjectWeakPointer<XmlElement> itemCommon = ISpyFieldControlRequiredChild(root, "itemCommon", fileName);
    if (itemCommon != NULL)
        _itemCommon = ObjectSmartPointer<XmlElement>(itemCommon);
    ObjectWeakPointer<XmlElement> sounds = ISpyFieldControlRequiredChild(root, "Sounds", fileName);
    if (sounds != NULL)
        _itemUpBubblesDelay = sounds->GetFloatAttribute("item_up_bubbles_delay");
}

void ISpyFieldControl::InitLevel()
{
    PermanentStorage::SetLocalInt(LevelRunKeys::PRE_HINTS, 0);
    _currentStage = PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::CURRENT_STAGE, 0);
    _stat->Reset();
    // Until the level is built the state is STARTING, in which AcceptsClick refuses clicks and
    // Update takes no state step.
    _state = STARTING;
    MessageServer::SendMessage(ISpyClockReceiver::POST, "Init");

    _levelPath = Locations::GetCurrentLevelFile();
    XmlDocumentRead document(_levelPath);
    ObjectSmartPointer<XmlElement> root(document.GetRootElement());
    ASSERT_TEXT(root->GetName() == "level", "rootXml->GetName() == \"level\"");
    _level = Parts().BuildLevel(root, _itemCommon);

    _state = PLAYING;
    ChooseTargets();

    PermanentStorage::SetLocalInt(LEVEL_MONEY, 0);
    _goldRushMoney = 0;
    PermanentStorage::SetLocalInt(LevelStoreKeys::OLD_LEVEL_MONEY, 0);
    MessageServer::SendMessage(FishContainerReceiver::POST, FishContainerReceiver::INIT_SEAHORSES);

    // The starting stock is given only when no count is stored yet; a stored count, even 0, is
    // carried over from before.
    if (!PermanentStorage::IsLocalNameDefined(LevelStoreKeys::HINTS))
        PermanentStorage::SetLocalInt(LevelStoreKeys::HINTS, GameplayConst::GetInt("StartHints"));
    // The level offers as many hint items as the stock lacks: with a maximum of 5 and 3 in stock,
    // up to 2 are shown.
    int hintsToFind = _maxHints - PermanentStorage::GetLocalInt(LevelStoreKeys::HINTS);
    _level->ShowHorses(hintsToFind);
    PermanentStorage::SetLocalInt(LevelRunKeys::HINTS_TO_FIND, hintsToFind);

    _foundGroupCount = 0;
    _isWelcomeShown = false;
    PermanentStorage::SetLocalInt(SPEED_BONUS, 0);
    PermanentStorage::SetLocalString(EXIT_TYPE, "none");
    PermanentStorage::SetLocalBool(LevelRunKeys::TRIED_HINT_ABOUT_HINT, false);
    _isTutorialWindowOpen = false;
    _isPersDialogShow = false;
    _isHintWindowShown = false;
}

// The modes are tested in a fixed order and the first that applies sets the targets, the start
// sound and the mode index. The sound stays null only when no mode applies, which is what the
// assertion tests.
void ISpyFieldControl::ChooseTargets()
{
    LevelModeSource& mode = GetLevelMode();
    const char* sound = nullptr;
    if (mode.IsCollector()) {
        _level->SetCollector();
        sound = "level_start_k";
        _modeIndex = COLLECTOR_INDEX;
    } else if (mode.IsSubmersion()) {
        _level->SetSubmersion();
        sound = "level_start_p";
        _modeIndex = SUBMERSION_INDEX;
    } else if (mode.IsDiver()) {
        _level->StartDiver();
        sound = "level_start_n";
        _modeIndex = DIVER_INDEX;
    } else if (mode.IsGoldRush()) {
        _level->SetGoldRush();
        sound = "level_start_z";
        _modeIndex = GOLDRUSH_INDEX;
    }
    ASSERT_TEXT(sound != nullptr, "false");
    if (sound != nullptr)
        PlaySample(sound);
}

// A pause stops the statistics, the level, the fish, the state step and most effects. The time
// since the last hint, the timed messages and the wrong-click effects go on regardless.
void ISpyFieldControl::Update(float dt)
{
    _sinceHintSent += dt;
    _timedMessages.Update(dt);
    if (!_isPaused) {
        _stat->Update(dt);
        // Erasing returns the next text, so the iterator is advanced by hand only when nothing was
        // removed.
        for (auto text = _floatingTexts.begin(); text != _floatingTexts.end();) {
            (*text)->Update(dt);
            if ((*text)->IsFinished())
                text = _floatingTexts.erase(text);
            else
                ++text;
        }
        _bonusProcesses.Update(dt);
        switch (_state) {
        case PLAYING:
            _foundEffects.Update(dt);
            _hintFlashEffects.Update(dt);
            UpdatePlaying();
            break;
        case DIVER_SET_DONE:
            _foundEffects.Update(dt);
            _hintFlashEffects.Update(dt);
            UpdateDiverSetDone();
            break;
        // No step leads out of this state here; the found effects just play on while the new
        // targets are shown.
        case DIVER_TARGETS_SHOWN: _foundEffects.Update(dt); break;
        case COMPLETE:
            _foundEffects.Update(dt);
            _hintFlashEffects.Update(dt);
            UpdateComplete();
            break;
        default: break;
        }
        if (_level)
            _level->Update(dt);
        _penaltyLayer->Update(dt);
        // This comes after the state step, so fireworks added by a win or a timeout get their
        // first dt in the same step.
        _finishProcesses.Update(dt);
    }
    _wrongClickEffects.Update(dt);
}

void ISpyFieldControl::UpdatePlaying()
{
    _clickModerator->Update();
    // Won beats timed out when both come in the same step.
    if (!_level->HasRemaining())
        Win();
    else if (_stat->IsFinishedGameTimer())
        TimeOut();
    else
        RunTutorials();
}

void ISpyFieldControl::UpdateDiverSetDone()
{
    // The next set waits until the item just found has left the picture.
    if (_level->IsAnyFoundItemShown())
        return;
    NextDive();
}

// Asks the level for another set. If there is one, its targets are posted and the state becomes
// DIVER_TARGETS_SHOWN; if not, the last dive is over and the level is won. BeforeCloseSave calls
// this too, without the wait for the found item.
void ISpyFieldControl::NextDive()
{
    if (_level->SetDiver()) {
        PlaySample("diver_new_3");
        _state = DIVER_TARGETS_SHOWN;
        _level->ShowDiverTargets();
    } else {
        CompleteLevel("win");
        _level->SetDiverDone();
    }
}

void ISpyFieldControl::UpdateComplete()
{
    // CompleteLevel puts the fireworks in _finishProcesses, so an empty list means they are over.
    // Found items on their way out and the shine must have ended as well before the statistics
    // begin.
    if (!_level->IsAnyFoundItemShown() && _finishProcesses.IsEmpty() && !_level->IsShineRunning())
        EndLevel();
}

void ISpyFieldControl::Win()
{
    // The last find may land in the step the time ran out: the timer has then
    // finished already, and finishing it twice is a broken invariant.
    if (!_stat->IsFinishedGameTimer())
        _stat->FinishGameTimer();
    CompleteLevel("win");
}

// Reached only when the game timer has already finished, so unlike Win it has no timer to finish.
// It also cuts short the hint flashes and wrong-click effects still running.
void ISpyFieldControl::TimeOut()
{
    CompleteLevel("time");
    // The shine is started by a message this control sends to itself half a second later, so the
    // fireworks are already under way in their delay.
    if (GetLevelMode().IsGoldRush())
        _timedMessages.Add(GetReceiverName(), GameFieldReceiver::START_GOLD_SHINE, GOLD_SHINE_DELAY, false);
    _hintFlashEffects.FinishAll();
    _wrongClickEffects.FinishAll();
}

// Shared end of a win and a timeout. The exit type is stored first, and the fireworks are added
// together with the state change because UpdateComplete would otherwise find the list empty and go
// straight to the statistics.
void ISpyFieldControl::CompleteLevel(const std::string& exitType)
{
    PermanentStorage::SetLocalString(EXIT_TYPE, exitType);
    _finishProcesses.Add(ObjectSmartPointer<ISpyProcess>(new LevelCompleteEffect2()));
    _state = COMPLETE;
}

void ISpyFieldControl::EndLevel()
{
    _state = STATISTICS;
    // Diver levels neither finish the timer nor store a finish time.
    if (!GetLevelMode().IsDiver()) {
        // Win and TimeOut both leave the timer finished, so one still unfinished here means the
        // level ended some other way. The exit type stored before is then replaced, according to
        // whether the timer says it ended in time.
        if (!_stat->IsFinishedGameTimer()) {
            _stat->FinishGameTimer();
            PermanentStorage::SetLocalString(EXIT_TYPE, _stat->IsFinishedInTime() ? "give up" : "time");
        }
        PermanentStorage::SetLocalFloat(LevelRunKeys::LEVEL_FINISH_TIME, _stat->GetFinishTime());
    }
    // The level money is rounded before the statistics are told to start.
    GetLevelClickScript().RoundLevelMoney();
    MessageServer::SendMessage(StatisticsReceivers::STATISTICS_NAME, StatisticsReceivers::INIT);
}

void ISpyFieldControl::ExitToLua()
{
    // The statistics' OK button may be pressed twice before the screen goes:
    // only the first press may credit the money and write the record.
    if (_state != STATISTICS)
        return;
    std::string id;
    // Each call takes one item off the level's wanted list, so the loop ends when none is left.
    // The items must reach the statistics before BetaLog runs.
    while (_level->TakeNotFoundItem(id))
        _stat->AddNotFoundItem(id);
    _stat->BetaLog();
    MessageServer::SendMessage(LevelScriptReceiver::LUA_NAME, LevelScriptReceiver::EXIT);
    _state = LEFT;
    // Credits the run's total to the player: 500 in hand and a total of 120 give 620. The level's
    // own money is then set to zero.
    PermanentStorage::SetLocalInt(PlayerRecordKeys::MONEY,
                                  PermanentStorage::GetLocalInt(PlayerRecordKeys::MONEY) +
                                      PermanentStorage::GetLocalInt(LevelRunKeys::LEVEL_MONEY_TOTAL));
    PermanentStorage::SetLocalInt(LEVEL_MONEY, 0);
}

// Each test looks at the state the one before may have set, so a single call can go from PLAYING
// through COMPLETE and STATISTICS to LEFT. A level that is neither won nor timed out stays in
// PLAYING and pays nothing.
void ISpyFieldControl::BeforeCloseSave()
{
    // The level is decided by its last find or by its clock; what follows
    // (the find's own effects, the fireworks, the statistics' count) only
    // shows it. The steps that the coming frames would take are taken now,
    // without waiting for what they show.
    if (_state == PLAYING) {
        if (!_level->HasRemaining())
            Win();
        else if (_stat->IsFinishedGameTimer())
            TimeOut();
    }
    // After a diver's find the dive goes on at once: the last dive's find
    // wins the level; an earlier one's only starts a set nobody plays.
    if (_state == DIVER_SET_DONE)
        NextDive();
    if (_state == COMPLETE)
        EndLevel();
    if (_state == STATISTICS)
        ExitToLua();
}

// Later calls draw over earlier ones: the level lies at the bottom, the fish and bubbles cover the
// find effects and texts, and the closing fireworks come on top.
void ISpyFieldControl::Draw()
{
    if (_level)
        _level->Draw();
    _foundEffects.Draw();
    for (ObjectSmartPointer<EffectBase>& text : _floatingTexts)
        text->Draw();
    _bonusProcesses.Draw();
    _hintFlashEffects.Draw();
    _wrongClickEffects.Draw();
    _penaltyLayer->Draw();
    _finishProcesses.Draw();
}

void ISpyFieldControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The position is kept even when another control has handled the move, because OnMouseDown
    // takes the place of a click from it and not from its own event.
    RememberMousePos(e->GetMousePos());
    if (e->IsMouseHandled())
        return;
    if (e->IsMouseCaptured() || _state == PLAYING)
        e->SetMouseHandled();
}

// While playing, a click needs a running game timer or an open tutorial window. The two diver
// states take clicks without that test, since the find that led to them has stopped the timer.
bool ISpyFieldControl::AcceptsClick() const
{
    if (_state == DIVER_SET_DONE || _state == DIVER_TARGETS_SHOWN)
        return true;
    return _state == PLAYING && (_stat->IsGameTimerRunning() || _isTutorialWindowOpen);
}

void ISpyFieldControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (e->IsMouseCaptured() || !AcceptsClick())
        return;
    Point at = GetLastMousePos();
    HandleClick(FPoint(at.x, at.y));
}

void ISpyFieldControl::HandleClick(FPoint p)
{
    // Fish and bubbles come first: a click they take counts neither as a find nor as a miss.
    if (_penaltyLayer->HitTest(p))
        return;
    if (_level->HitTest(p)) {
        // A find wipes out the misses before it, so only misses without a find between them add
        // up. Its money and effects are dealt with in OnFoundItem.
        _clickModerator->Clear();
        return;
    }
    _clickModerator->RecordMiss();
    // With a limit of 3 the fourth recent miss brings the punishment. Clearing the count then
    // makes the player miss four times again before the next one.
    if (_clickModerator->IsOverLimit()) {
        _clickModerator->Clear();
        PunishMisses();
    }
    // Each miss gets the bubbles, the statistics entry and the sound, whether it was punished or
    // not.
    _wrongClickEffects.Add("WrongBubbles", p._x, p._y);
    _stat->AddMiss();
    PlaySample("wrong_click");
}

void ISpyFieldControl::PunishMisses()
{
    // Gold rush has no penalty fish, though its misses are counted and cleared in the same way.
    if (GetLevelMode().IsGoldRush())
        return;
    // True only when the dialog comes up now, normally the first time. The fish then ignore their
    // life time, so they do not swim off while the player reads; later fish live their usual span.
    bool waitForTheMessage = ShowPersDialog("ispy_badfishes", 0);
    PlaySample("bad_fish_appear");
    _penaltyLayer->SpawnFish(waitForTheMessage);
}

// Shows a named dialog unless its stored flag says it has been shown, and returns whether it came
// up now. On success it sets that flag, notes the play clock and stops the game timer. No other
// dialog may be open when it gets that far.
bool ISpyFieldControl::ShowPersDialog(const std::string& name, float minGap)
{
    const std::string shown = LevelStoreKeys::ShownMessage(name);
    if (PermanentStorage::GetLocalBoolOrDef(shown, false))
        return false;
    // The last time starts at -30, so at a gap of 30 the first dialog is held back only while the
    // clock is at 0. With a gap of 0 the clock must merely have moved since the last dialog.
    if (_lastPersDialogTime + minGap >= _stat->GetPlayClock())
        return false;
    ASSERT_TEXT(!_isPersDialogShow, "!_isPersDialogShow");
    _isPersDialogShow = true;
    PermanentStorage::SetLocalBool(shown, true);
    MessageServer::SendMessage(PersDialogReceiver::LEVEL_NAME, PersDialogReceiver::Show(name));
    _lastPersDialogTime = _stat->GetPlayClock();
    _stat->SetGameTimerStopped(true);
    return true;
}

// Sets the same flag that ShowPersDialog tests, so a dialog of this name will not come up
// afterwards.
void ISpyFieldControl::MarkMessageShown(const std::string& name)
{
    PermanentStorage::SetLocalBool(LevelStoreKeys::ShownMessage(name), true);
}

void ISpyFieldControl::ShowWelcomePanel()
{
    _isWelcomeShown = true;
    MessageServer::SendMessage(FieldScreenReceivers::WELCOME_DIALOG_NAME,
                               InstanceHolderReceiver::Instantiate("LevelInfoPanelTemplate"));
    MessageServer::SendMessage(FieldScreenReceivers::INFO_PANEL_CLOCK_NAME, "Init");
}

void ISpyFieldControl::OnFoundGroup(const std::string& group)
{
    // An item reports its group before itself, so this count already includes the current find
    // when OnFoundItem passes it to the price script.
    ++_foundGroupCount;
    _level->OnGroupFound(group);
    LevelModeSource& mode = GetLevelMode();
    // Only these two modes record the group with the location; when there is no current location
    // the record is skipped.
    if (mode.IsSubmersion() || mode.IsDiver()) {
        ObjectWeakPointer<Location> location = Locations::FindCurrentLocation();
        if (location != NULL)
            location->AddLastObject(group);
    }
}

void ISpyFieldControl::OnFoundItem(const std::string& where)
{
    _stat->AddHit();
    FPoint hit = MoneyText::ParseHit(where);
    ClickScript& script = GetLevelClickScript();
    const bool goldRush = GetLevelMode().IsGoldRush();
    FPoint place = hit;
    if (goldRush) {
        // The sum keeps its fraction and only the stored copy is rounded, so rounding errors do
        // not pile up. Two finds at 10.4 make 20.8 and are stored as 21, whereas rounding each one
        // would give 20.
        _goldRushMoney += script.GetNextGoldPrice(_foundGroupCount);
        PermanentStorage::SetLocalInt(LEVEL_MONEY, static_cast<int>(std::round(_goldRushMoney)));
    } else {
        int price = script.GetNextPrice(_foundGroupCount);
        PermanentStorage::SetLocalInt(LEVEL_MONEY, PermanentStorage::GetLocalInt(LEVEL_MONEY) + price);
        // From here on the effects use the place worked out for the price text; a gold-rush find
        // keeps the point of the hit.
        place = MoneyText::Place(hit);
        _floatingTexts.push_back(MoneyText::Make(place, price));
        // A bonus the statistics will not pay is not shown either.
        int bonus = PaysSpeedBonus() ? script.GetLastClickSpeedBonus() : 0;
        // The bonus is summed under its own key and does not enter LEVEL_MONEY: a price of 40 with
        // a bonus of 25 adds 40 there and 25 here.
        if (bonus > 0) {
            _bonusProcesses.Add(ObjectSmartPointer<ISpyProcess>(new SpeedBonusEffect(place, bonus)));
            PermanentStorage::SetLocalInt(SPEED_BONUS, PermanentStorage::GetLocalIntOrDef(SPEED_BONUS, 0) + bonus);
        }
    }
    // In gold rush "FindItem2" sets an expensive find apart from the usual "GoldFound"; the other
    // modes use "FindItem2" for each find.
    if (goldRush && script.IsExpensive()) {
        _foundEffects.Add("FindItem2", place._x, place._y);
        _bonusProcesses.Add(ObjectSmartPointer<ISpyProcess>(new ExpensiveBonusEffect(place)));
    } else {
        _foundEffects.Add(goldRush ? "GoldFound" : "FindItem2", place._x, place._y);
    }
    // One find ends a diver's set. Clicks are still accepted in the new state, so the marks are
    // cleared to leave nothing but hint items to be found until the next set.
    if (GetLevelMode().IsDiver()) {
        _stat->SetGameTimerStopped(true);
        _state = DIVER_SET_DONE;
        _level->ClearTargetMarks();
    }
    _hintFlashEffects.FinishAll();
    PlaySample("item_up_main");
    // The bubble sound follows the main one after the delay from the settings, through a message
    // to this control itself.
    _timedMessages.Add(GetReceiverName(), GameFieldReceiver::PLAY_ITEM_UP_BUBBLE, _itemUpBubblesDelay, false);
    if (_isPersDialogShow)
        MessageServer::SendMessage(PersDialogReceiver::LEVEL_NAME, PersDialogReceiver::HIDE);
}
