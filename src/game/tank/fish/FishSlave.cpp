/*
 * Moves, draws and steers a fish that swims in another fish's school. In a frame, Update starts a
 * waiting group path, aims the fish at its leader's current target, picks a speed that keeps the
 * two together and then steps along the path. Commands enter through ExecuteCommand, which answers
 * some itself and hands the rest to RunCommand, where they change the state that Update, Draw and
 * the mouse handlers read. Once that state is LEAVING, RunCommand and the mouse handlers do
 * nothing and following stops.
 */
#include "game/tank/fish/FishSlave.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/fish/FishCommand.h"
#include "game/tank/fish/FishCommon.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/fish/FishSharedCommands.h"
#include "game/tank/fish/FishTimes.h"
#include "game/tank/scene/DepthProjection.h"
#include "game/tank/scene/FishScene.h"
#include "game/tank/scene/FishSceneLookup.h"

#include <algorithm>
#include <cmath>

namespace {

using fishtimes::ARRIVED;
using fishtimes::CARRY_OFF_SPEED;
using fishtimes::FLEE_ARRIVAL;
using fishtimes::FLEE_DISTANCE;
using fishtimes::HALF_TURN;
using fishtimes::RELEASE_COMMAND_TIME;
using fishtimes::RELEASE_FADE;
using fishtimes::SAME_X;
using fishtimes::SELL_TIME;
using fishtimes::SLOW_BASE;
using fishtimes::SLOW_DEPTH;
using fishtimes::STUDY_DISTANCE;

// The formation: 5 to 15 behind the leader, and by index 20 above, level with
// or 20 below its line.
constexpr float BEHIND_MIN = 5.0f;
constexpr float BEHIND_SPAN = 10.0f;
constexpr float ROW_DISTANCE = 20.0f;
constexpr float ROW_COS[] = {1, 0, -1, 0};
constexpr int ROWS = 4;

// A follower keeps up within this much of the leader's way.
constexpr float KEEP_UP = 15.0f;
// Used while the follower still has queued points of a group path, as a multiple of the leader's
// speed.
constexpr float CATCH_UP_SPEED = 1.5f;
// A follower stops with its mouth this far in front of the leader's study point.
constexpr float FOLLOW_STUDY_DISTANCE = 5.0f;

constexpr float CLICK_STUDY_MIN = 2.0f;
constexpr float CLICK_STUDY_SPAN = 2.0f;

const char* const SOLD_SUFFIX = "Sold";

} // namespace

// The pace has to be read before the acceleration timer and the first speed are set, since both
// take their numbers from it. A null state means a newly released fish, otherwise the saved one is
// restored.
FishSlave::FishSlave(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe,
                     ObjectWeakPointer<XmlElement> state, ObjectWeakPointer<FishControl> leader, int index)
    : ZOrderClientControl(parent, xe), FishWay(FindFishTank(parent), FishTemplateInfo(xe)),
      _scene(FindFishScene(parent, _sceneView)), _leader(leader), _name(xe->GetStringAttribute("name")),
      _animation(FindFishTemplate(xe)->GetFirstChildElement("animations")), _actionTimer(0, false, 0, 0, -1),
      _acceleration(0, false, 0, 0, 0), _inLove("inLove", false)
{
    // The second modulo keeps a negative index in range: -1 gives -1, then 3, so the table is
    // never read outside its four entries.
    int row = ((index % ROWS) + ROWS) % ROWS;
    _formation = FPoint(BEHIND_MIN + Random::Share() * BEHIND_SPAN, ROW_DISTANCE * ROW_COS[row]);

    ObjectSmartPointer<XmlElement> fishTemplate = FindFishTemplate(xe);
    ObjectWeakPointer<XmlElement> info = fishTemplate->GetFirstChildElement("fishInfo");
    _pace = FishPace(info);
    _reaction = ParseFishReaction(info->GetStringAttribute("mouseAction"));
    SetSpeedLimits(_pace.GetMinSpeed(), GetMaxSpeed(), _pace.GetAcceleration());

    _animation.SetAnimation("side_swim");
    ObjectWeakPointer<Texture> first = _animation.GetFrame(0);
    Rect frame = first != NULL ? first->GetRect() : Rect();
    _emotion = ReadFrameCentredPoint(info, "emotion", frame);
    // Studying brings the mouth, as the picture gives it, to the point.
    _mouth = FPoint(static_cast<float>(info->GetIntAttribute("mouthX")),
                    static_cast<float>(info->GetIntAttribute("mouthY")));
    // Size and mouse tests use this frame until the first Draw replaces it.
    _currentFrame = first;

    RestartAcceleration();
    SetSpeed(_pace.GetMinSpeed());
    if (state != NULL)
        Restore(state);
    else
        Release();
    // A step of zero time lets the fish take up its leader's target before it is first drawn.
    Update(0);
    if (state == NULL) {
        StartTimer(RELEASE_COMMAND_TIME);
        _releaseBubbles = _bubbles.Add("BubblesFishPath", GetPosition().x, ScreenY());
    }
}

FishSlave::~FishSlave() noexcept
{
    // A member that goes away in mid-path must still be counted out, or the group's variables
    // would never be removed. The store may already be unloaded at this point, hence the second
    // test.
    if (!GetGroupVariable().empty() && PermanentStorage::IsLoaded())
        FishGroup::Leave(*this);
}

void FishSlave::RestartAcceleration() { _acceleration = _pace.NewAccelerationTimer(); }

void FishSlave::Restore(ObjectWeakPointer<XmlElement> state)
{
    SetState(FishStates::Restored(state->GetIntAttribute("stateId")));
    RestoreFishWay(*this, state);
}

void FishSlave::Release()
{
    _releaseTimer.emplace(RELEASE_FADE, true, 0, 0, 0);
    _releaseDepth = ReleaseFishWay(*this, _scene);
    RunCommand("buy");
}

// Gives null when the fish cannot be settled for saving. The element carries the name
// "FishControl", and this method writes neither the leader nor the place in the formation.
ObjectSmartPointer<XmlElement> FishSlave::SaveState()
{
    if (!SettleBeforeSaving(*this, *this))
        return ObjectSmartPointer<XmlElement>();
    ObjectSmartPointer<XmlElement> fish(new XmlElement("FishControl"));
    fish->SetAttribute("name", _name);
    ObjectSmartPointer<XmlElement> state(new XmlElement("state"));
    fish->AddChildNode(state);
    state->SetIntAttribute("stateId", GetState());
    SaveFishWay(*this, state);
    return fish;
}

float FishSlave::ScreenY() const
{
    return DepthProjection::ProjectY(GetPosition().y, GetPosition().Depth(), _scene.GetMaxY());
}

// The point turns with the fish and shrinks with its depth, and it starts from the drawn place,
// formation included, so that hearts sit on the picture and not on the bare path position.
FPoint FishSlave::EmotionPoint()
{
    FPoint turned = TransformPoint(static_cast<int>(_emotion._x), static_cast<int>(_emotion._y));
    return GetDrawPoint() + turned * FishDepthScale(GetPosition().z);
}

float FishSlave::GetWidth() { return _currentFrame != NULL ? static_cast<float>(_currentFrame->GetRect().width) : 0; }

float FishSlave::GetHeight() { return _currentFrame != NULL ? static_cast<float>(_currentFrame->GetRect().height) : 0; }

float FishSlave::GetLeft() { return GetPosition().x - GetWidth() / 2; }

float FishSlave::GetTop() { return ScreenY() - GetHeight() / 2; }

bool FishSlave::JoinGroupPath(const GroupPath& path, int memberIndex, const std::string& groupName)
{
    return _group.Join(*this, *this, path, memberIndex, groupName);
}

void FishSlave::Ungroup()
{
    _group.Ungroup(*this);
    // Joining pushed the earlier state, so it is popped here; with nothing to pop the fish falls
    // back to a short swim.
    if (!PopState())
        RunCommand("swim 1..2");
}

void FishSlave::StopLove()
{
    if (_love != NULL) {
        // Dropping the pointer alone would not end the hearts, because _hearts goes on updating
        // and drawing them.
        _love->effect.finished = true;
        _love = ObjectSmartPointer<ParticleEffectWrapper>();
    }
}

void FishSlave::BreakOff()
{
    SetState(FishStates::On(GetState(), BREAK_OFF).state);
    StopLove();
    // While this value stays true StudyPoint raises no new love flag, so clearing it lets the next
    // study show love again.
    if (_inLove.GetValue())
        _inLove.SetValue(false);
}

void FishSlave::MarkSold()
{
    SetSold();
    _name += SOLD_SUFFIX;
    StartNetLift(_netLift, _net);
}

void FishSlave::ShowLoveOnArrival()
{
    // A follower that came to study at the angle it likes shows its love once
    // it is there, as its leader does; the hearts then stay at its head.
    const bool arrived = GetLength() > 0 && GetTravelled() > ARRIVED * GetLength();
    if (_loveFlag && _love == NULL && HasStopFlag() && arrived) {
        FPoint at = EmotionPoint();
        _love = _hearts.Add("LoveIsEffect", at._x, at._y);
        // The flag is spent together with the new effect, so a fish that rests at its point does
        // not start hearts again in later frames.
        _loveFlag = false;
    }
    if (_love != NULL) {
        FPoint at = EmotionPoint();
        _love->effect.x = at._x;
        _love->effect.y = at._y;
    }
}

// Places the fish so that its mouth, not its centre, ends at the given distance from the point.
// The offset (distance - mouth x, -mouth y) is turned by the negated angle and added to the point:
// with angle 0, distance 5 and a mouth at (40, 3) the target lies 35 left of the point and 3 below
// it. A target on the left arrives at HALF_TURN - angle. Love is flagged only if the arrival angle
// is within the fish's own limit.
void FishSlave::StudyPoint(const FishPoint& point, float distance, float angle)
{
    float theta = -angle * Math::DEGREES_TO_RADIANS;
    float u = distance - _mouth._x;
    float v = -_mouth._y;
    FishPoint target(point.x + u * std::cos(theta) - v * std::sin(theta),
                     point.y + u * std::sin(theta) + v * std::cos(theta), point.z);
    float arrivalAngle = target.x < point.x ? HALF_TURN - angle : angle;
    GoTo(target.x, target.y, target.z, -1, arrivalAngle, true);
    _studyPoint = point;
    SetStudyX(point.x);
    if (!_inLove.GetValue() && std::fabs(arrivalAngle) <= GetMaxAngle()) {
        _inLove.SetValue(true);
        _loveFlag = true;
    }
}

// Needs a live leader, which Update checks first. A new path is set only when the leader's target
// has moved in x by more than SAME_X, and never while a group path still has queued points.
void FishSlave::Follow()
{
    FishControl& leader = *_leader.operator->();
    const FishPoint target = leader.GetPointB();
    if (std::fabs(target.x - GetPointB().x) <= SAME_X || GetQueueSize() != 0)
        return;
    if (leader.HasStopFlag()) {
        // Studying the leader's point, the follower ends a little in front of
        // it, never on it: starting over each frame would shrink its segment
        // to nothing as it arrives.
        if (HasStopFlag() && _studyPoint == target)
            return;
        StudyPoint(target, FOLLOW_STUDY_DISTANCE, 0);
    } else {
        // The leader's angle is mirrored when it swims left.
        float angle = leader.GetPathAngle(1);
        if (!leader.IsSwimmingRight())
            angle = -angle;
        GoTo(target.x, target.y, target.z, -1, angle, false);
    }
    // Following shares this state with a real group path; Update tells the two apart by the group
    // variable.
    SetState(GROUP_PATH);
}

// Compares how far each fish still has to swim in x, with a slack of KEEP_UP. If the leader has
// 100 left and the scatter is 0, a follower with 120 left speeds up (120 > 115), one with 80 slows
// down (85 > 80), and one with 90 takes the leader's speed. Like Follow, it needs a live leader.
void FishSlave::SetFollowingSpeed()
{
    FishControl& leader = *_leader.operator->();
    if (GetQueueSize() != 0) {
        SetSpeed(CATCH_UP_SPEED * leader.GetSpeed());
        return;
    }
    float scatter = GetScatterSway()._dx;
    float mine = std::fabs(GetPointB().x - GetPosition().x);
    float lead = std::fabs(leader.GetPointB().x - leader.GetPosition().x) + scatter + KEEP_UP;
    if (mine > lead)
        SetSpeed(std::min(GetSpeed() + _pace.GetAcceleration(), GetMaxSpeed()));
    else if (leader.GetRemainingDistanceX(false) - KEEP_UP + scatter > GetRemainingDistanceX(false))
        SetSpeed(std::max(GetSpeed() - _pace.GetAcceleration(), _pace.GetMinSpeed()));
    else
        SetSpeed(leader.GetSpeed());
}

void FishSlave::Update(float dt)
{
    // The release fade runs on plain frame time, not on the step that depth slows down further on.
    if (_releaseTimer) {
        _releaseTimer->Update(dt);
        if (_releaseTimer->HasFlared()) {
            _releaseTimer.reset();
            if (_releaseBubbles != NULL) {
                _releaseBubbles->effect.finished = true;
                _releaseBubbles = ObjectSmartPointer<ParticleEffectWrapper>();
            }
        }
    }
    _bubbles.Update(dt);
    _hearts.Update(dt);

    // A group path joined since the last frame starts; following waits for its end.
    _group.TakePath(*this, *this);
    bool leading = _leader != NULL;
    // A follower in the landing net no longer follows.
    if (leading && GetState() != LEAVING)
        Follow();

    // This is the same slowing the leader applies to itself, so both lose time alike at equal
    // depth. Slot 70, a depth of 0.25, gives a factor of SLOW_BASE + 0.125 if it is below
    // SLOW_DEPTH.
    float depth = GetPosition().Depth();
    float step = depth < SLOW_DEPTH ? dt * (depth / 2 + SLOW_BASE) : dt;
    if (leading && !IsTurning())
        SetFollowingSpeed();
    bool running = Step(step);
    ShowLoveOnArrival();
    // A follower merely trailing its leader is in GROUP_PATH too, but has no group variable and
    // must not be counted out.
    if (!running && GetState() == GROUP_PATH && !GetGroupVariable().empty())
        FishGroup::Leave(*this);
    // The sale and the release are the only states in which this timer advances here.
    if (GetState() == LEAVING || GetState() == RELEASED)
        _actionTimer.Update(step);
}

bool FishSlave::SoldWithSchool() const
{
    // Only when both are being sold does one net serve them; if the leader is gone or stays, the
    // follower needs its own.
    return GetState() == LEAVING && _leader != NULL && _leader->GetState() == LEAVING;
}

FPoint FishSlave::GetDrawPoint() const { return FPoint(GetPosition().x, ScreenY()) + _formation; }

void FishSlave::Draw()
{
    FPoint at = GetDrawPoint();
    // Sold alone, the fish has its own net and is carried off in the second
    // half of its sale; sold with its school, the leader's net does both.
    const bool alone = GetState() == LEAVING && !SoldWithSchool();
    if (alone) {
        // The phase is held at 1 once the sale timer has flared, so the fish stays at the end of
        // its lift. At 0.75 it is raised by a quarter of CARRY_OFF_SPEED.
        float q = _actionTimer.HasFlared() ? 1.0f : _actionTimer.GetFlarePhase();
        if (q > 0.5f)
            at._y += (q - 0.5f) * CARRY_OFF_SPEED;
    } else if (_releaseTimer) {
        float p = _releaseTimer->GetFlarePhase();
        // The offset fades as a square: all of _releaseDepth at phase 0, a quarter of it at 0.5,
        // none at 1.
        at._y += (1 - p) * (1 - p) * _releaseDepth;
    }
    DrawAt(at, alone);
}

// The caller chooses the place, so no lift or release offset is added here.
void FishSlave::DrawCaught(FPoint at) { DrawAt(at, false); }

void FishSlave::DrawAt(FPoint at, bool ownNet)
{
    RenderDevice& device = GetRenderDevice();
    const Color fog = device.GetFogColor();
    device.SetFogEnabled(true);

    float scale = FishDepthScale(GetPosition().z);
    device.PushMatrix();
    device.Translate(at._x, at._y, 0);
    device.Scale(scale, scale, 1);
    if (ownNet && _net) {
        float q = _actionTimer.HasFlared() ? 1.0f : _actionTimer.GetFlarePhase();
        FPoint place(0, 0);
        // The net uses the first half of the sale to reach the fish, so phase 0.25 is the middle
        // of its curve. After that it stays at the fish's origin and rises with it, because Draw
        // moves the whole place.
        if (q < 0.5f && _netLift.keys.size() > 1) {
            float dx = GetPointB().x - GetPointA().x;
            float sign = dx > 0 ? 1.0f : (dx < 0 ? -1.0f : 0.0f);
            place = _netLift.getGlobalFrame(2 * q) - FPoint(sign * GetTurnOffset(), 0.0f);
        }
        _net->SetPosition(place);
        // The back of the net, the fish and the front of the net are drawn in this order so that
        // the fish appears inside it.
        _net->DrawBack();
    }
    ObjectWeakPointer<Texture> frame = DrawFrame(_animation);
    // With no frame drawn the last one is kept, so size and mouse tests still have a picture.
    if (frame != NULL)
        _currentFrame = frame;
    if (ownNet && _net)
        _net->DrawFront();
    device.PopMatrix();

    // Effects hold scene coordinates that already include position and scale, so they are drawn
    // after the fish's matrix is popped.
    _hearts.Draw();
    device.SetFogEnabled(false);
    _bubbles.Draw();
    device.SetFogColor(fog);
}

void FishSlave::OnMouseUp(ObjectWeakPointer<MouseUpEvent>) {}

void FishSlave::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (GetState() == LEAVING)
        return;
    // Stored before the test below, because IsMouseOverFish reads the remembered position and not
    // the event.
    RememberMousePos(e->GetMousePos());
    // The speed test also limits repeats: with an acceleration of 30 and a maximum of 100, a fish
    // at 50 reacts and goes to 80, and the next move does nothing until it has slowed.
    if (_reaction == FishReaction::RUN_AWAY && GetSpeed() + _pace.GetAcceleration() < GetMaxSpeed() &&
        IsMouseOverFish()) {
        SetSpeed(GetSpeed() + _pace.GetAcceleration());
        BreakOff();
    }
}

void FishSlave::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (e->IsMouseCaptured() || GetState() == LEAVING || _reaction != FishReaction::RUN_AWAY_ON_CLICK ||
        !IsMouseOverFish())
        return;
    SetSpeed(std::min(GetSpeed() + _pace.GetAcceleration(), GetMaxSpeed()));
    e->SetMouseCaptured();
}

// Brings the cursor into the pixels of the current frame and tests that one pixel, so transparent
// corners do not count as the fish.
bool FishSlave::IsMouseOverFish()
{
    if (_currentFrame == NULL)
        return false;
    Point mouse = GetLastMousePos();
    const FishPoint& position = GetPosition();
    FPoint d(mouse.x - position.x,
             DepthProjection::UnprojectY(static_cast<float>(mouse.y), position.Depth(), _scene.GetMaxY()) - position.y);
    d = d * (1 / FishDepthScale(GetPointB().z));
    if (GetPointB().x > mouse.x)
        d._x = -d._x;
    d = d.Rotate(-GetHeading() * Math::DEGREES_TO_RADIANS);
    Rect rect = _currentFrame->GetRect();
    // The offset is measured from the picture's centre, so (0, 0) in a 64 by 32 frame is pixel
    // (32, 16). Rounding down keeps -0.5 out of column 0, where truncation would put it.
    return _currentFrame->IsOpaquePixel(static_cast<int>(std::floor(d._x + rect.width / 2.0f)),
                                        static_cast<int>(std::floor(d._y + rect.height / 2.0f)));
}

void FishSlave::RunAway(int x)
{
    BreakOff();
    // A group flight, when it succeeds, replaces the single one below.
    if (FleeInGroup(*this, *this, _pace, _acceleration))
        return;
    if (_animation.GetSideSwimCount() != 1)
        return;
    RestartAcceleration();
    const FishPoint position = GetPosition();
    bool swimmingLeft = GetPointB().x < GetPointA().x;
    // True when x lies on the side the fish is swimming toward, so that it has to turn. A fish at
    // 300 swimming left turns for x = 250 and then aims at 300 + FLEE_DISTANCE; for x = 350 it
    // keeps its path and only speeds up.
    bool behind = (x < position.x && swimmingLeft) || (x > position.x && !swimmingLeft);
    if (behind) {
        // The current segment is cut off at the present position, so the flight starts from where
        // the fish is.
        SetSegment(GetPointA(), position, GetPathAngle(-1), 0);
        float targetX = x < position.x ? position.x + FLEE_DISTANCE : position.x - FLEE_DISTANCE;
        GoTo(targetX, position.y, position.z, FLEE_ARRIVAL, 0, false);
    }
    SetSpeed(GetMaxSpeed());
}

// The result is an answer to a question or request, not a sign that a command ran: whatever falls
// through to RunCommand returns false.
bool FishSlave::ExecuteCommand(const std::string& command)
{
    // This tests whether there is an answer at all; an answer of false also ends the method.
    if (std::optional<bool> answer = AnswerCommonMessage(*this, command))
        return *answer;
    if (command == "show harts") {
        FPoint at = EmotionPoint();
        _hearts.Add("FastHearts", at._x, at._y + GetHeight() / 2);
        return true;
    }
    if (FishCommand(command).GetKind() == FishCommand::RUN_AWAY) {
        std::vector<int> point;
        if (FishCommand(command).ReadNumbers(2, point))
            RunAway(point[0]);
        return false;
    }
    if (command == "try create group")
        return FormFishGroup(*this, FishGroup::Quorum::FOLLOWERS);
    if (command == "show wish")
        return ShowWish();
    if (FishCommand(command).GetKind() == FishCommand::ORDER_TO) {
        std::vector<int> v;
        if (GetState() >= STUDY_BY_CLICK || !FishCommand(command).ReadNumbers(5, v))
            return false;
        // The order gives y on the screen, so it is taken back to tank height at the depth of the
        // fish's segment start, and the fish keeps that depth.
        float y = DepthProjection::UnprojectY(static_cast<float>(v[1]), GetPointA().Depth(), _scene.GetMaxY());
        // The command comes first because it stops any old love and sets the state; StudyPoint may
        // then flag a new one.
        RunCommand("study_by_click");
        StudyPoint(FishPoint(static_cast<float>(v[0]), y, GetPointA().z), static_cast<float>(v[3]),
                   static_cast<float>(v[4]));
        return true;
    }
    RunCommand(command);
    return false;
}

bool FishSlave::RunCommand(const std::string& command)
{
    // A sale cannot be interrupted by a later command.
    if (GetState() == LEAVING)
        return false;
    FishCommand parsed(command);
    StopLove();
    // The duration is drawn when Get is called, and anew at each call, so a command should ask for
    // it once.
    FishCommandSeconds seconds(parsed, false);
    if (std::optional<bool> done = RunSharedFishCommand(*this, parsed.GetKind(), seconds, FishGroup::Quorum::FOLLOWERS))
        return *done;
    switch (parsed.GetKind()) {
    case FishCommand::STUDY: {
        if (!seconds.Read())
            return false;
        bool found = false;
        FishPoint target = GetNewPoint(GetPosition(), true, &found);
        if (!found)
            return RunCommand("swim 2");
        // The seconds are drawn before the angle; swapping the two would change how a seeded tank
        // swims.
        StartTimer(seconds.Get());
        // Either draw can give an arrival angle of -GetMaxAngle(), which passes the love test: the
        // first with the target right of the point, the second with it on the left, where
        // HALF_TURN cancels out.
        float angle = Random::Rand() % 2 == 0 ? -GetMaxAngle() : GetMaxAngle() + HALF_TURN;
        StudyPoint(target, STUDY_DISTANCE, angle);
        SetState(STUDY);
        return false;
    }
    case FishCommand::HIDE: return RunCommand("swim 2");
    case FishCommand::EAT:
        // Followers are never sent for food.
        ASSERT_TEXT(false, "false");
        return false;
    // Sets only the state and a time of 2 to 4 seconds; the target comes from the order that
    // issued this command.
    case FishCommand::STUDY_BY_CLICK:
        SetState(STUDY_BY_CLICK);
        StartTimer(CLICK_STUDY_MIN + RandomFloat(CLICK_STUDY_SPAN));
        return false;
    case FishCommand::START_SELL:
        // The sold suffix is appended to the name, so this must run once per sale; the LEAVING
        // state set next blocks a repeat of the command.
        MarkSold();
        SetState(LEAVING);
        _actionTimer = FlarePosition(SELL_TIME, false, 0, 0, 0);
        return false;
    default: return false;
    }
}
