#pragma once
#include "game/core/geometry/Random.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/tank/fish/FishCommand.h"
#include "game/tank/fish/FishGroup.h"
#include "game/tank/fish/FishStates.h"
#include "game/tank/fish/FishTimes.h"

#include <functional>
#include <optional>
#include <string>

// The duration of a timed command as each kind of fish takes it. A leader
// draws its seconds as it reads the command and reports a malformed number;
// a follower draws them only when it starts its timer, and keeps quiet. Each
// keeps its own order of random draws, so that a seeded tank swims as before.
class FishCommandSeconds {
public:
    // What is wrong with a duration that is refused, for the report.
    static constexpr const char* MALFORMED = "a malformed number";
    static constexpr const char* NEGATIVE = "a negative time";

    // onRefused runs with MALFORMED or NEGATIVE when the command's duration is refused.
    FishCommandSeconds(const FishCommand& command, bool drawOnRead,
                       std::function<void(const char* fault)> onRefused = {})
        : _command(command), _drawOnRead(drawOnRead), _onRefused(std::move(onRefused))
    {
    }

    // False when the duration does not read or is below zero: the command is
    // then ignored. A timer cannot run backwards, and a draw between a negative
    // bound and a positive one could still come out below zero.
    bool Read()
    {
        FishCommand::Duration duration;
        const char* fault = nullptr;
        if (!_command.ReadDuration(duration))
            fault = MALFORMED;
        else if (duration.min < 0 || duration.max < 0)
            fault = NEGATIVE;
        if (fault) {
            if (_onRefused)
                _onRefused(fault);
            return false;
        }
        _duration = duration;
        if (_drawOnRead)
            _seconds = FishCommand::DrawSeconds(_duration);
        return true;
    }

    // The seconds of a duration that has been read.
    float Get() const { return _drawOnRead ? _seconds : FishCommand::DrawSeconds(_duration); }

private:
    const FishCommand& _command;
    bool _drawOnRead;
    std::function<void(const char* fault)> _onRefused;
    FishCommand::Duration _duration;
    float _seconds = 0;
};

// A school of the fish's kind, as many as the quorum asks.
template <class Fish>
bool FormFishGroup(Fish& fish, FishGroup::Quorum quorum)
{
    return FishGroup::Create(fish, fish._scene, fish.GetTemplateName(), fish._pace.GetMinSpeed(), quorum);
}

// The commands a leader and its followers carry out alike, in one place so
// that a school keeps doing what its leader does; none for a command each
// carries out its own way. Fish (FishControl or FishSlave) makes this its friend.
template <class Fish>
std::optional<bool> RunSharedFishCommand(Fish& fish, FishCommand::Kind kind, FishCommandSeconds& seconds,
                                         FishGroup::Quorum quorum)
{
    switch (kind) {
    case FishCommand::SWIM:
        if (!seconds.Read())
            return false;
        fish.StartTimer(seconds.Get());
        fish.SetState(FishStates::SWIM);
        return true;
    case FishCommand::AROUND: {
        if (!seconds.Read())
            return false;
        bool found = false;
        FishPoint target = fish.GetNewPoint(fish.GetPosition(), true, &found);
        if (!found) {
            fish.StartTimer(fishtimes::NO_TARGET_TIME);
            return false;
        }
        fish.StartTimer(seconds.Get());
        fish._studyPoint = target;
        fish.SetStudyX(target.x);
        fish.SetState(FishStates::AROUND);
        return false;
    }
    case FishCommand::SCHOOL:
        fish.StartTimer(fishtimes::SCHOOL_TIME);
        FormFishGroup(fish, quorum);
        return false;
    case FishCommand::CURSOR_LOOK:
        fish.SetState(FishStates::CURSOR_LOOK);
        fish.StartTimer(fishtimes::LOOK_MIN + RandomFloat(fishtimes::LOOK_SPAN));
        return false;
    case FishCommand::BUY:
        fish.SetState(FishStates::RELEASED);
        fish._actionTimer = FlarePosition(fishtimes::BUY_TIME, false, 0, 0, 0);
        return false;
    default: return std::nullopt;
    }
}
