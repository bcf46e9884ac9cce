// The per-frame step of a fish: its timers, its speed, its path, and what it
// does next when the path or the current command ends.
#include "game/app/messages/MessageServer.h"
#include "game/core/geometry/Random.h"
#include "game/tank/scene/DepthProjection.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/scene/FishScene.h"
#include "game/tank/fish/FishTimes.h"
#include "game/tank/fish/FishSlave.h"
#include "game/widgets/AquariumBottomReceiver.h"

#include <algorithm>
#include <cmath>

namespace {

using fishtimes::ARRIVED;
using fishtimes::FRONT_SLOT;
using fishtimes::PILL_FADE;
using fishtimes::SLOW_BASE;
using fishtimes::SLOW_DEPTH;

// The breath bubbles start and stop every 10 to 15 seconds.
constexpr float BREATH_MIN = 10.0f;
constexpr float BREATH_SPAN = 5.0f;
// A random target near the floor is reached nearly flat.
constexpr float FLOOR_CLEARANCE = 30.0f;
constexpr float ARRIVAL_ANGLE_SPAN = 60.0f;
// Each pass of the study point costs a second of the visit.
constexpr float PASS_COST = 1.0f;
constexpr int PASS_Y_SPREAD = 20;
// The pill is taken at the end of the errand: the tint fades in and, after a
// while, out again.
constexpr float PILL_FADE_OUT_DELAY = 3.0f;
// The first member of a group keeps at least this multiple of its slowest speed.
constexpr float GROUP_LEAD_FLOOR = 2.0f;
const char* const PILL_RECEIVER = AquariumBottomReceiver::NAME;
const char* const PILL_MESSAGE = AquariumBottomReceiver::GET_PILL;
const char* const WATERPLANT_EFFECT = "start effect on waterplant";

} // namespace

bool FishControl::IsMarkedFish() const
{
    ObjectWeakPointer<ZOrderClientControl> marked = _scene.GetMarkedFish();
    return marked != NULL && marked.GetUnchecked() == static_cast<const ZOrderClientControl*>(this);
}

void FishControl::ClearMarkedFish()
{
    if (IsMarkedFish())
        _scene.SetMarkedFish(ObjectWeakPointer<ZOrderClientControl>());
}

void FishControl::StopTransientEffects()
{
    if (_love != NULL) {
        _love->effect.finished = true;
        _love = ObjectSmartPointer<ParticleEffectWrapper>();
    }
    if (_breath != NULL) {
        _breath->effect.finished = true;
        _breath = ObjectSmartPointer<ParticleEffectWrapper>();
    }
}

void FishControl::RunNextScriptLine() { RunCommand(_script.GetNextLine(), SCRIPT_FILE); }

void FishControl::GoToRandomTarget()
{
    FishPoint target = GetNewPoint(GetPosition(), false);
    float minY = _scene.GetMinY();
    float k = target.y - FLOOR_CLEARANCE >= minY ? 1.0f : std::max(0.0f, target.y - minY) / FLOOR_CLEARANCE;
    float angle = (-ARRIVAL_ANGLE_SPAN / 2 + RandomFloat(ARRIVAL_ANGLE_SPAN)) * k;
    GoTo(target.x, target.y, target.z, -1, angle, false);
}

void FishControl::PassStudyPoint()
{
    float reach = 2 * GetDistPerAnimation();
    float x = _studyPoint.x < GetPosition().x ? _studyPoint.x - reach : _studyPoint.x + reach;
    float y = _studyPoint.y + Random::Rand() % PASS_Y_SPREAD;
    int z = std::min(_studyPoint.z + 1, FRONT_SLOT);
    GoTo(x, y, z, -1, 0, false);
}

void FishControl::React(FishStates::Reaction reaction)
{
    switch (reaction) {
    case NOTHING: break;
    case NEXT_SCRIPT_LINE: RunNextScriptLine(); break;
    case NEW_RANDOM_TARGET: GoToRandomTarget(); break;
    case PASS_STUDY_POINT:
        PassStudyPoint();
        if (GetState() == AROUND)
            _actionTimer.Update(PASS_COST);
        break;
    case END_GROUP_PATH:
        FishGroup::Leave(*this);
        RunCommand("swim 1..2");
        break;
    case REMOVE_FROM_TANK:
        if (!_removalAsked) {
            _removalAsked = true;
            _scene.RemoveFish(this);
        }
        break;
    }
}

void FishControl::BreakOff()
{
    if (_pill)
        return;
    FishStates::Outcome outcome = FishStates::On(GetState(), BREAK_OFF);
    SetState(outcome.state);
    if (_love != NULL) {
        _love->effect.finished = true;
        _love = ObjectSmartPointer<ParticleEffectWrapper>();
    }
    ClearMarkedFish();
    FishPoint target = GetNewPoint(GetPosition(), false);
    if (target.y <= _scene.GetMinY())
        target.y = _scene.GetMinY() + 1;
    GoTo(target.x, target.y, target.z, -1, 0, false);
}

void FishControl::Ungroup()
{
    _group.Ungroup(*this);
    if (!PopState())
        RunCommand("swim 1..2");
}

void FishControl::Update(float dt)
{
    UpdateJump(dt);
    UpdateWishDelay(dt);
    UpdatePill(dt);
    UpdatePartnerTimer(dt);
    UpdateEffects(dt);
    // While chasing a partner the fish does nothing else.
    if (HasPartner()) {
        ChasePartner(dt);
        return;
    }
    if (_wish != NULL) {
        _wish->Update(dt);
        if (_wish->IsOver())
            _wish = ObjectSmartPointer<FishWishes>();
    }
    EndVisitsOnArrival();
    for (auto& follower : _followers)
        follower->Update(dt);
    // A group path joined since the last frame starts.
    _group.TakePath(*this, *this);
    RunActionTimer(dt);
    UpdateBreath(dt);

    // Deep fish live slower.
    float depth = GetPosition().Depth();
    float step = depth < SLOW_DEPTH ? dt * (SLOW_BASE + depth / 2) : dt;
    KeepEffectsOnTheFish();
    // A fish that has left asks the tank to remove it (its followers leave with it).
    if (GetState() == LEAVING && _actionTimer.HasFlared() && dynamic_cast<FishControl*>(_parent.operator->()) == NULL)
        React(FishStates::On(LEAVING, TIMER_OUT).reaction);
    UpdateSpeed(step);
    ReactToCursor(step);
    FollowPath(step);
}

void FishControl::UpdateJump(float dt)
{
    // Jumping fish leap while their jump variant plays.
    if (!_jump)
        return;
    if (GetSwimVariant() == 1)
        SetSpeed(std::min(GetMaxSpeed(), GetSpeed() + 4 * _pace.GetAcceleration() * dt));
    else
        SetSpeed(std::max(_pace.GetMinSpeed(), GetSpeed() - _pace.GetAcceleration() * dt));
}

void FishControl::UpdateWishDelay(float dt)
{
    // The wish delay runs at twice the frame time; the wish comes in the
    // frame that uses it up, however the frames divide it.
    if (_wishDelay <= 0)
        return;
    _wishDelay -= 2 * dt;
    // A fish just released in the tutorial asks for its wish itself,
    // while its first command still keeps the tank's wishes away.
    if (_wishDelay <= 0 && GetState() != LEAVING && !_pill)
        MakeWish("show wish");
}

void FishControl::UpdatePill(float dt)
{
    if (!_pillFlare)
        return;
    _pillFlare->Update(dt);
    if (_pillFlare->HasFlared()) {
        _pillFlare.reset();
        if (_pillPhase == 1)
            _pillPhase = 2;
        else if (_pillPhase == 3)
            _pillPhase = 0;
    }
}

void FishControl::UpdatePartnerTimer(float dt)
{
    // A partner is given up after a while (or when it has left the tank).
    if (_partnerTimer > 0) {
        _partnerTimer -= dt;
        if (_partnerTimer <= 0)
            ForgetPartner();
    }
    if (!HasPartner())
        ForgetPartner();
}

void FishControl::UpdateEffects(float dt)
{
    for (auto& puff : _puffs)
        puff->Update(dt);
    _puffs.erase(std::remove_if(_puffs.begin(), _puffs.end(), [](const auto& puff) { return puff->IsFinished(); }),
                 _puffs.end());
    _bubbles.Update(dt);
    _hearts.Update(dt);
    if (_releaseTimer) {
        _releaseTimer->Update(dt);
        if (_releaseTimer->HasFlared())
            _releaseTimer.reset();
    }
}

void FishControl::EndVisitsOnArrival()
{
    const int state = GetState();
    const bool stopping = HasStopFlag();
    const bool arrived = GetLength() > 0 && GetTravelled() > ARRIVED * GetLength();
    // A study that reaches its plant shows love, one fish at a time.
    if (state == STUDY && stopping && _scene.GetMarkedFish() == NULL && arrived) {
        _scene.SetMarkedFish(ObjectWeakPointer<ZOrderClientControl>(this));
        ExecuteCommand("show love");
    }
    // A study by click ends at its plant.
    if (state == STUDY_BY_CLICK && stopping && arrived) {
        _scene.SendToTank(WATERPLANT_EFFECT);
        SetState(STUDY);
        if (_pill) {
            _pill = false;
            MessageServer::SendMessage(PILL_RECEIVER, PILL_MESSAGE);
        }
    }
    // The errand for medicine ends at the medicine point.
    if (state == ERRAND && _pill && stopping && arrived) {
        _pill = false;
        MessageServer::SendMessage(PILL_RECEIVER, PILL_MESSAGE);
        _pillFlare.emplace(PILL_FADE, true, 0, 0, PILL_FADE_OUT_DELAY);
        _pillPhase = 3;
    }
}

void FishControl::RunActionTimer(float dt)
{
    // Visits run it only at their path ends, but end here like the others.
    if (FishStates::TimerRunsEveryFrame(GetState()))
        _actionTimer.Update(dt);
    if (_actionTimer.HasFlared()) {
        FishStates::Outcome outcome = FishStates::On(GetState(), TIMER_OUT);
        if (outcome.reaction == NEXT_SCRIPT_LINE)
            React(outcome.reaction);
    }
}

void FishControl::UpdateBreath(float dt)
{
    // Breath bubbles from the mouth, on and off.
    _breathTimer -= dt;
    if (_breathTimer >= 0)
        return;
    if (_breath != NULL) {
        _breath->effect.finished = true;
        _breath = ObjectSmartPointer<ParticleEffectWrapper>();
    } else {
        FPoint mouth = ScenePoint(_mouth);
        _breath = _bubbles.Add("BreafBubbles", mouth._x, mouth._y);
    }
    _breathTimer = BREATH_MIN + RandomFloat(BREATH_SPAN);
}

void FishControl::KeepEffectsOnTheFish()
{
    if (_breath != NULL) {
        FPoint mouth = ScenePoint(_mouth);
        _breath->effect.x = mouth._x;
        _breath->effect.y = mouth._y;
    }
    if (_love != NULL) {
        FPoint emotion = ScenePoint(_emotion);
        _love->effect.x = emotion._x;
        _love->effect.y = emotion._y;
    }
}

void FishControl::UpdateSpeed(float step)
{
    // Bursts of speed. Members of a group other than the first keep the pace
    // the path sets; the first one never drops below twice its slowest speed.
    _acceleration.Update(step);
    bool leads = GetGroupNumber() == 1;
    if (GetState() == GROUP_PATH && !leads)
        return;
    float floor = GetState() == GROUP_PATH ? GROUP_LEAD_FLOOR * _pace.GetMinSpeed() : _pace.GetMinSpeed();
    if (_acceleration.IsFlaring())
        SetSpeed(std::min(GetMaxSpeed(), GetSpeed() + _pace.GetAcceleration() * step));
    else
        SetSpeed(std::max(floor, GetSpeed() - _pace.GetAcceleration() * step / 4));
}

void FishControl::FollowPath(float step)
{
    if (Step(step)) {
        if (GetState() == ERRAND && HasStopFlag())
            SetNod(true);
        return;
    }
    int ended = GetState();
    // A visit counts its time at the end of its path; a pass around a study
    // point pays its own second.
    if (ended == STUDY || ended == HIDE || ended == STUDY_BY_CLICK || ended == ERRAND)
        _actionTimer.Update(step);
    React(FishStates::On(GetState(), PATH_END).reaction);
}
