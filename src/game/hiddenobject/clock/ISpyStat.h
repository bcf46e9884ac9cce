#pragma once
#include "game/core/objects/Interface.h"
#include "game/hiddenobject/levels/LevelRecordCounts.h"

#include <string>
#include <vector>

class ClickScript;

// The clock and counters of one hidden-object level: the game timer with the
// mode's time limit, the play clock the tutorials and the click moderator
// measure with, the hint flash timer, the hits, misses and found hints. The
// search field owns one, resets it at every level start and updates it every
// unpaused step; the running clock goes to "ISpyClockControl" as
// "Set time to " + the time left, and an expired flash timer sends
// "flash hint" to "GameField".
class ISpyStat : public Interface {
public:
    // Asks the level script's functions.
    ISpyStat();
    // Asks the given script (not owned; it must outlive the statistics).
    explicit ISpyStat(ClickScript& script);

    // A new level in the current mode: counters and clocks to zero, the game
    // timer stopped, the mode's time limit, "Clicks_Init".
    void Reset();
    void Update(float dt);

    void AddHit();
    void AddMiss();
    // A hint item found in the picture.
    void AddHintHit();

    void StartGameTimer();
    // Diver mode: the next set of targets with its own limit, from 0.
    void StartNextDiverSet();
    void FinishGameTimer();
    // Persona messages, tutorial windows and diver hits hold the timer.
    void SetGameTimerStopped(bool stopped) { _isGameTimerStopped = stopped; }
    // "start timer": the clocks wait this much longer before they run.
    void AddStartDelay(float seconds) { _startDelay += seconds; }

    // Requires a finished timer. A level that ran out of time did not finish
    // in time, and its finish time is the limit.
    bool IsFinishedInTime() const;
    float GetFinishTime() const;

    // Not stopped and no start delay left: clicks count.
    bool IsGameTimerRunning() const { return !_isGameTimerStopped && _startDelay <= 0; }
    bool IsGameTimerStopped() const { return _isGameTimerStopped; }
    bool IsFinishedGameTimer() const { return _isFinishedGameTimer; }
    // A timed level stops at its limit; a relaxed one runs on.
    bool IsTimedLevel() const;

    int GetHits() const { return _hits; }
    int GetMisses() const { return _misses; }
    int GetHintHits() const { return _hintHits; }
    int GetStartHints() const { return _startHints; }
    float GetGameTime() const { return _gameTime; }
    float GetTimeLimit() const { return _timeLimit; }
    float GetPlayClock() const { return _playClock; }
    float GetLastHitTime() const { return _lastHitTime; }
    float GetLastHintTime() const { return _lastHintTime; }
    float GetTimeToHintFlash() const { return _timeToHintFlash; }
    const std::string& GetRecordFileName() const { return _recordFileName; }

    void AddHintedItem(const std::string& id) { _hintedItems.push_back(id); }
    void AddNotFoundItem(const std::string& id) { _notFoundItems.push_back(id); }
    const std::vector<std::string>& GetHintedItems() const { return _hintedItems; }
    const std::vector<std::string>& GetNotFoundItems() const { return _notFoundItems; }

    // What the record of finished levels needs of this level.
    LevelRecordCounts GetRecordCounts() const;
    // Adds the finished level to the record when the record is on; false only
    // when a due line could not be written.
    bool BetaLog() const;

private:
    static float TimeLimitOfMode();
    void SendTimeLeft() const;

    ClickScript& _script;
    int _misses = 0;
    int _hits = 0;
    int _hintHits = 0;
    float _gameTime = 0;
    bool _isGameTimerStopped = true;
    float _startDelay = 0;
    float _timeLimit = 0;
    bool _isFinishedGameTimer = false;
    float _finishTime = 0;
    float _lastHitTime = 0;
    float _lastHintTime = 0;
    float _playClock = 0;
    int _startHints = 0;
    float _timeToHintFlash = 0;
    std::vector<std::string> _hintedItems;
    std::vector<std::string> _notFoundItems;
    std::string _recordFileName;
};
