/*
 * Keeps the clocks, counters and time limit of one level and sends the time left to the watch.
 * Reset readies a level with the timer stopped, StartGameTimer releases it, and Update then
 * advances the clocks until the limit is passed or FinishGameTimer is called. After either, the
 * finish queries may be used; they assert before that. Hits and misses are passed on to the click
 * script, which also decides how long to wait for the next hint flash.
 */
#include "game/hiddenobject/clock/ISpyStat.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/hiddenobject/clock/ClickScript.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/levels/LevelRecord.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/ISpyClockReceiver.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"

namespace {

const char* const DIVER_LIMIT = "TimeToLevelDiver";

} // namespace

// The script in force at this moment is kept for the object's lifetime; installing another later
// does not reach it.
ISpyStat::ISpyStat() : ISpyStat(GetLevelClickScript()) {}

ISpyStat::ISpyStat(ClickScript& script) : _script(script) { Reset(); }

float ISpyStat::TimeLimitOfMode()
{
    LevelModeSource& mode = GetLevelMode();
    if (mode.IsSubmersion())
        return GameplayConst::GetFloat("TimeToLevelSubmersion");
    if (mode.IsDiver())
        return GameplayConst::GetFloat(std::string(DIVER_LIMIT) + "0");
    if (mode.IsCollector())
        return GameplayConst::GetFloat("TimeToLevelCollector");
    if (mode.IsGoldRush())
        return GameplayConst::GetFloat("TimeToLevelGoldRush");
    ASSERT_TEXT(false, "the level mode \"" + mode.GetModeName() + "\" has no time limit");
    return 0;
}

// _timeToHintFlash is not reset here; StartGameTimer sets it when it releases the clocks.
void ISpyStat::Reset()
{
    _misses = _hits = _hintHits = 0;
    _gameTime = 0;
    _isGameTimerStopped = true;
    _startDelay = 0;
    _isFinishedGameTimer = false;
    _finishTime = 0;
    _timeLimit = TimeLimitOfMode();
    _lastHitTime = _lastHintTime = 0;
    _script.Init();
    _playClock = 0;
    _startHints = PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::HINTS, GameplayConst::GetInt("StartHints"));
    _hintedItems.clear();
    _notFoundItems.clear();
    _recordFileName = LevelRecord::FileName();
}

// Without a stored value the level counts as timed, and gold rush stays timed even in relaxed
// mode.
bool ISpyStat::IsTimedLevel() const
{
    return !PermanentStorage::GetLocalBoolOrDef(LevelStoreKeys::IS_RELAXED_MODE, false) || GetLevelMode().IsGoldRush();
}

// A step that uses up the start delay moves no clock: with 0.1 left, a step of 0.25 ends the delay
// and the game time starts with the next one. The time left is sent during the delay too.
void ISpyStat::Update(float dt)
{
    if (_isGameTimerStopped || _isFinishedGameTimer)
        return;
    if (_startDelay > 0) {
        _startDelay -= dt;
    } else {
        _gameTime += dt;
        _timeToHintFlash -= dt;
        if (_timeToHintFlash < 0) {
            _timeToHintFlash = _script.GetTimeToHintFlash(0);
            GameFieldReceiver::Send(GameFieldReceiver::FLASH_HINT);
        }
        if (_gameTime > _timeLimit && IsTimedLevel()) {
            _gameTime = _timeLimit;
            _isFinishedGameTimer = true;
            // The level script reads the finish time as the player's speed: a
            // level that ran out of time took the whole limit, not no time.
            _finishTime = _timeLimit;
        } else {
            _playClock += dt;
        }
    }
    SendTimeLeft();
}

void ISpyStat::SendTimeLeft() const
{
    MessageServer::SendMessage(ISpyClockReceiver::NAME,
                               ISpyClockReceiver::SET_TIME + Float::ToStoredString(_timeLimit - _gameTime));
}

void ISpyStat::AddHit()
{
    ++_hits;
    _lastHitTime = _gameTime;
    _script.AddHit(_gameTime);
    // Asked after AddHit, so the script has already been told of this hit.
    _timeToHintFlash = _script.GetTimeToHintFlash(_timeToHintFlash);
}

void ISpyStat::AddMiss()
{
    ++_misses;
    _script.AddMiss(_gameTime);
}

void ISpyStat::AddHintHit()
{
    ++_hintHits;
    _lastHintTime = _gameTime;
}

void ISpyStat::StartGameTimer()
{
    ASSERT_TEXT(_isGameTimerStopped, "_isGameTimerStopped");
    _isGameTimerStopped = false;
    _timeToHintFlash = _script.GetTimeToHintFlash(0);
}

// The limit's key ends in the hits so far: after 6 hits it is TimeToLevelDiver6. The game time
// restarts, while the counters, the play clock and the flash timer go on from where they were.
void ISpyStat::StartNextDiverSet()
{
    _timeLimit = GameplayConst::GetFloat(DIVER_LIMIT + std::to_string(_hits));
    _gameTime = 0;
    ASSERT_TEXT(_isGameTimerStopped, "_isGameTimerStopped");
    _isGameTimerStopped = false;
}

// Must not follow an expiry in Update, which finishes the timer itself.
void ISpyStat::FinishGameTimer()
{
    ASSERT_TEXT(!_isFinishedGameTimer, "!_isFinishedGameTimer");
    _isFinishedGameTimer = true;
    _finishTime = _gameTime;
}

bool ISpyStat::IsFinishedInTime() const
{
    ASSERT_TEXT(_isFinishedGameTimer, "_isFinishedGameTimer");
    // Strictly less, so a level stopped by its limit does not count as in time.
    return _finishTime < _timeLimit;
}

float ISpyStat::GetFinishTime() const
{
    ASSERT_TEXT(_isFinishedGameTimer, "_isFinishedGameTimer");
    return _finishTime;
}

LevelRecordCounts ISpyStat::GetRecordCounts() const
{
    LevelRecordCounts counts;
    counts.startHints = _startHints;
    counts.hintHits = _hintHits;
    counts.playClock = _playClock;
    counts.hits = _hits;
    counts.notFoundItems = _notFoundItems;
    counts.hintedItems = _hintedItems;
    return counts;
}

bool ISpyStat::BetaLog() const { return LevelRecord::Write(_recordFileName, GetRecordCounts()); }
