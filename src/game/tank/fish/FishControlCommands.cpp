// The fish command language: the script lines and orders a fish carries out,
// and the messages it answers.
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/geometry/Random.h"
#include "game/tank/fish/FishCommand.h"
#include "game/tank/fish/FishCommon.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/fish/FishSharedCommands.h"
#include "game/tank/fish/FishSlave.h"
#include "game/tank/fish/FishTimes.h"
#include "game/tank/scene/DepthProjection.h"
#include "game/tank/scene/FishScene.h"

#include <algorithm>
#include <cmath>

namespace {

using fishtimes::BACK_SCALE;
using fishtimes::DEPTH_SCALE;
using fishtimes::FLEE_ARRIVAL;
using fishtimes::FLEE_DISTANCE;
using fishtimes::FRONT_SLOT;
using fishtimes::FULL_TURN;
using fishtimes::HALF_TURN;
using fishtimes::PILL_FADE;
using fishtimes::QUARTER_TURN;
using fishtimes::SELL_TIME;
using fishtimes::STUDY_DISTANCE;
using fishtimes::THREE_QUARTERS;

// A plant to hide by lies at most this many depth steps in front of the fish.
constexpr float HIDE_DEPTH_SHARE = 140.0f;
// A fish in love with the cursor stays so for LOVE_MIN plus a random part of LOVE_SPAN, so 15 to
// 20 seconds.
constexpr float LOVE_MIN = 15.0f;
constexpr float LOVE_SPAN = 5.0f;
constexpr float LOVE_ARRIVAL = 2.0f;
// The remainder of 20 less half the span gives whole degrees from -10 to 9.
constexpr int LOVE_ANGLE_SPAN = 20;
constexpr float SCHOOL_SELL_TIME = 5.0f;
constexpr float ORDER_ARRIVAL = 2.0f;

// Below this height the approach flattens towards the horizontal.
constexpr float LOW_TARGET = 60.0f;
constexpr float FLOOR_TARGET = 30.0f;
constexpr float NEAR_FLOOR_BAND = 30.0f;

// Where the feeder and the medicine are in each tank ("x,y").
struct ErrandPoints {
    const char* tank;
    const char* feeder;
    const char* medicine;
};
const ErrandPoints ERRAND_POINTS[] = {
    {"1", "73,455", "310,544"},
    {"2", "51,476", "300,555"},
    {"3", "48,444", "279,548"},
};

// nullptr for a tank without errand points.
const char* ErrandPoint(const std::string& tank, bool medicine)
{
    // The tank name is compared as text, and the first matching row decides between its feeder and
    // its medicine point.
    for (const ErrandPoints& points : ERRAND_POINTS)
        if (tank == points.tank)
            return medicine ? points.medicine : points.feeder;
    return nullptr;
}

} // namespace

void FishControl::LogRefused(const std::string& command, const std::string& source, const char* fault) const
{
    GetLog().WriteInfo(
        source + ": the command \"" + command + "\" of fish " + _name + " has " + fault + " and is ignored", "Black");
}

// The result is not a success flag: "study" sends the fish on its way and still answers false,
// while "hide" answers true. Some commands call this method again for a fallback, so the state may
// be that of another command afterwards.
bool FishControl::RunCommand(const std::string& command, const std::string& source)
{
    // LEAVING is final here: once a sale has begun no command gets through, not even a second
    // sale.
    if (GetState() == LEAVING)
        return false;
    FishCommand parsed(command);
    // On the medicine errand the fish can only be sold.
    if (_pill && parsed.GetKind() != FishCommand::START_SELL)
        return false;
    // This happens before the times are read, so a command refused for malformed seconds has still
    // cleared the mark and the passing effects.
    ClearMarkedFish();
    StopTransientEffects();

    // The callback holds references to command and source, so this reader must not outlive the
    // call.
    FishCommandSeconds seconds(parsed, true,
                               [this, &command, &source](const char* fault) { LogRefused(command, source, fault); });
    // An empty result means the shared commands do not handle this kind and the switch below must;
    // a value, even false, is the final answer.
    if (std::optional<bool> done = RunSharedFishCommand(*this, parsed.GetKind(), seconds, FishGroup::Quorum::SCHOOL))
        return *done;
    switch (parsed.GetKind()) {
    case FishCommand::STUDY: {
        // The time is read before anything is changed, so a malformed one leaves timer, way and
        // state as they were.
        if (!seconds.Read())
            return false;
        bool found = false;
        FishPoint target = GetNewPoint(GetPosition(), true, &found);
        if (!found)
            return RunCommand("swim 2", source);
        StartTimer(seconds.Get());
        // One of two slanted approaches is picked at random: with a largest angle of 30 degrees
        // the heading is 60 or 300.
        float heading = Random::Rand() % 2 == 0 ? QUARTER_TURN - GetMaxAngle() : GetMaxAngle() + THREE_QUARTERS;
        SwimInDirection(target.x, target.y, target.z, STUDY_DISTANCE, heading, -1);
        SetState(STUDY);
        return false;
    }
    case FishCommand::HIDE: {
        if (!seconds.Read())
            return false;
        float depth = GetDepth();
        ObjectWeakPointer<ZOrderClientControl> plant;
        // Of the plants in front of the fish the nearest in depth wins: for a fish at 0.4 and
        // plants at 0.45 and 0.6 it is the one at 0.45. Plants at depth 1 or more do not count.
        for (ObjectWeakPointer<ZOrderClientControl> client : _scene.GetClients()) {
            if (client == NULL || client->GetTemplateName() != "WaterPlant")
                continue;
            float d = client->GetDepth();
            if (d > depth && d < 1 && (plant == NULL || d < plant->GetDepth()))
                plant = client;
        }
        if (plant == NULL ||
            !(std::fabs(plant->GetDepth() - depth) < FishTrajectory::MAX_DEPTH_STEP / HIDE_DEPTH_SHARE)) {
            RunCommand("swim 20", source);
            return false;
        }
        // The fish aims at half the plant's height, converted from screen to path coordinates and
        // held at the scene's lowest permitted value. It keeps its own depth slot and so stays
        // behind the plant.
        float y = std::max(ScreenToPathY(plant->GetTop() + plant->GetHeight() / 2), _scene.GetMinY());
        FishPoint target(plant->GetLeft(), y, GetPosition().z);
        GoTo(target.x, target.y, target.z, -1, 0, true);
        StartTimer(seconds.Get());
        _studyPoint = target;
        SetStudyX(target.x);
        SetState(HIDE);
        return true;
    }
    case FishCommand::EAT:
    case FishCommand::MEDIC: {
        bool medic = parsed.GetKind() == FishCommand::MEDIC;
        const char* point = ErrandPoint(_currentTank, medic);
        ASSERT_TEXT(point != nullptr, "false");
        if (point == nullptr || !seconds.Read())
            return false;
        StartTimer(seconds.Get());
        // "order to" is refused from STUDY_BY_CLICK upwards, so the old state has to be replaced
        // before the order is given. ERRAND follows only if the order was accepted.
        SetState(SWIM);
        // The numbers are x, y, depth slot, distance and heading; for medicine in tank 1 and slot
        // 12 the text is "order to 310,544,12,5,160".
        if (ExecuteCommand(std::string("order to ") + point + "," + std::to_string(GetPointB().z) + ",5,160"))
            SetState(ERRAND);
        if (medic) {
            // The pill must be set after the order above, because ExecuteCommand turns down
            // everything but a sale while it is set.
            _pill = true;
            _pillFlare.emplace(PILL_FADE, true, 0, 0, 0);
            _pillPhase = 1;
        }
        return false;
    }
    case FishCommand::CURSOR_LOVE: {
        SetState(CURSOR_LOVE);
        StartTimer(LOVE_MIN + RandomFloat(LOVE_SPAN));
        // The fish comes at most one depth step forward, and not past the front slot.
        int z = std::min(GetPointB().z + FishTrajectory::MAX_DEPTH_STEP, FRONT_SLOT);
        Point mouse = GetLastMousePos();
        float y = DepthProjection::UnprojectY(static_cast<float>(mouse.y), static_cast<float>(z) / FishPoint::MAX_SLOT,
                                              _scene.GetMaxY());
        // With the cursor outside the swimming range the fish gets no new way, but its state and
        // timer stand. ReactToCursor supplies a study point once the cursor moves back into range.
        if (y > _scene.GetMinY()) {
            float angle = static_cast<float>(Random::Rand() % LOVE_ANGLE_SPAN - LOVE_ANGLE_SPAN / 2);
            GoTo(static_cast<float>(mouse.x), y, z, LOVE_ARRIVAL, angle, false);
            _studyPoint = FishPoint(static_cast<float>(mouse.x), y, z);
            SetStudyX(_studyPoint.x);
        }
        return false;
    }
    case FishCommand::STUDY_BY_CLICK:
        RunCommand("study 3..5", source);
        // The nested command sets its own state, so this one must come after it. It keeps orders,
        // cursor looks and clicks beside the fish from interrupting the study.
        SetState(STUDY_BY_CLICK);
        return false;
    case FishCommand::START_SELL:
        MarkSold();
        SetState(LEAVING);
        // A school takes longer to catch than a fish alone.
        _actionTimer = FlarePosition(_followers.empty() ? SELL_TIME : SCHOOL_SELL_TIME, false, 0, 0, 0);
        // The followers are sold along with their leader, each through its own message handling.
        for (auto& follower : _followers)
            follower->ExecuteCommand("start sell");
        return false;
    case FishCommand::START_TEST_BUBBLES_PUF: {
        Point mouse = GetLastMousePos();
        _meetingPoint = FPoint(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        return false;
    }
    default: return false;
    }
}

// Messages are tried in a fixed order: the pill's restriction, the common messages, those special
// to this fish, and last the command language of RunCommand.
bool FishControl::ExecuteCommand(const std::string& command)
{
    if (_pill) {
        // The message is spelled with a space, the command with an underscore; RunCommand lets a
        // sale pass despite the pill.
        if (command == "start sell")
            RunCommand("start_sell");
        return false;
    }
    if (std::optional<bool> answer = AnswerCommonMessage(*this, command))
        return *answer;
    if (command == "show harts") {
        FPoint at = ScenePoint(_emotion);
        _hearts.Add("FastHearts", at._x, at._y + GetHeight() / 2);
        return true;
    }
    if (command == "show love") {
        FPoint at = ScenePoint(_emotion);
        _love = _hearts.Add("LoveIsEffect", at._x, at._y);
        return false;
    }
    if (FishCommand(command).GetKind() == FishCommand::RUN_AWAY) {
        std::vector<int> point;
        // Both coordinates must be present, though only x decides which way the fish flees.
        if (!FishCommand(command).ReadNumbers(2, point)) {
            LogRefused(command, "tank message", FishCommandSeconds::MALFORMED);
            return false;
        }
        RunAway(point[0]);
        return false;
    }
    if (command == "try create group")
        return FormFishGroup(*this, FishGroup::Quorum::SCHOOL);
    if (command == "show wish" || FishCommand(command).GetKind() == FishCommand::SHOW_WISH)
        return ShowWish(command);
    if (FishCommand(command).GetKind() == FishCommand::ORDER_TO) {
        // This relies on the order of the state values: a state placed after STUDY_BY_CLICK
        // refuses orders too.
        if (GetState() >= STUDY_BY_CLICK)
            return false;
        std::vector<int> v;
        if (!FishCommand(command).ReadNumbers(5, v)) {
            LogRefused(command, "tank message", FishCommandSeconds::MALFORMED);
            return false;
        }
        // Clamping keeps the depth share used for the projection between 0 and 1, whatever slot
        // the message names.
        int z = std::clamp(v[2], 0, FishPoint::MAX_SLOT);
        float y = DepthProjection::UnprojectY(static_cast<float>(v[1]), static_cast<float>(z) / FishPoint::MAX_SLOT,
                                              _scene.GetMaxY());
        SwimInDirection(static_cast<float>(v[0]), y, z, static_cast<float>(v[3]), static_cast<float>(v[4]),
                        ORDER_ARRIVAL);
        return true;
    }
    return RunCommand(command);
}

void FishControl::RunAway(int x)
{
    BreakOff();
    if (FleeInGroup(*this, *this, _pace, _acceleration))
        return;
    if (_animation.GetSideSwimCount() == 1 && !IsTurning()) {
        RestartAcceleration();
        // A copy is taken because the way is rebuilt below while these values are still needed.
        const FishPoint position = GetPosition();
        float angle = GetPathAngle(-1);
        bool swimmingLeft = GetPointB().x < GetPointA().x;
        float targetX = position.x;
        if (x < position.x && swimmingLeft) {
            targetX = position.x + FLEE_DISTANCE;
            angle = -angle;
        } else if (x > position.x && !swimmingLeft) {
            targetX = position.x - FLEE_DISTANCE;
        }
        // The present way is ended where the fish is now, so that the flight starts here and not
        // at the old end point.
        SetSegment(GetPointA(), position, angle, 0);
        GoTo(targetX, position.y, position.z, FLEE_ARRIVAL, 0, false);
        SetSpeed(GetMaxSpeed());
    } else if (IsTurning()) {
        // A turn under way is not replaced; the fish only hurries through it.
        RestartAcceleration();
        SetSpeed(GetMaxSpeed());
    }
}

// Places the fish so that its mouth, not its centre, comes to the given distance from x, y. The
// heading is in degrees and may lie outside one turn: -30 becomes 330 and 450 becomes 90.
void FishControl::SwimInDirection(float x, float y, int z, float distance, float heading, float arrivalTime)
{
    while (heading < 0)
        heading += FULL_TURN;
    while (heading >= FULL_TURN)
        heading -= FULL_TURN;
    distance *= BACK_SCALE + DEPTH_SCALE * GetPosition().Depth();
    float mouthY = heading > HALF_TURN ? -_mouth._y : _mouth._y;
    // With heading 0, a scaled distance of 50 and the mouth at (-10, 3), the offset is (3, 60):
    // the mouth's reach is added to the distance.
    FPoint offset = FPoint(mouthY, distance - _mouth._x).Rotate(-heading * Math::DEGREES_TO_RADIANS);
    FishPoint target(x + offset._x, y + offset._y, z);

    if (target.y < LOW_TARGET) {
        float f = 1 - std::max(0.0f, target.y - FLOOR_TARGET) / NEAR_FLOOR_BAND;
        if (heading > QUARTER_TURN && heading <= HALF_TURN)
            heading = QUARTER_TURN + (heading - QUARTER_TURN) * f;
        else if (heading > HALF_TURN && heading < THREE_QUARTERS)
            heading = THREE_QUARTERS - (THREE_QUARTERS - heading) * f;
    }
    // The heading now affects only the arrival angle, as the target is already fixed. A heading of
    // 60 gives 30, or -30 when the target is not left of x.
    float arrivalAngle = QUARTER_TURN - heading;
    if (!(target.x < x))
        arrivalAngle = -arrivalAngle;

    const FishPoint& position = GetPosition();
    float dx = target.x - position.x;
    float dy = target.y - position.y;
    // A single way will do only if there is enough horizontal room, the slope is within the fish's
    // largest angle and the depth changes by no more than one step.
    bool direct = std::fabs(dx) >= FishTrajectory::MIN_HORIZONTAL_MOVE &&
                  std::atan2(std::fabs(dy), std::fabs(dx)) <= GetMaxAngle() * Math::DEGREES_TO_RADIANS &&
                  std::abs(target.z - position.z) <= FishTrajectory::MAX_DEPTH_STEP;
    // The product is positive when the target lies in the direction the fish already swims: -80
    // times -50 is onward, -80 times 50 would need a turn.
    bool onward = dx * (GetPointB().x - GetPointA().x) > 0;
    if (!direct || !onward) {
        bool depthReachable = std::abs(z - GetPointB().z) <= FishTrajectory::MAX_DEPTH_STEP;
        float px;
        // The extra point lies beyond the target as seen from x, so the last stretch leads towards
        // x. If the depth is too far off for one step, it is put just outside the visible scene
        // instead.
        if (target.x < x)
            px = depthReachable ? target.x - FishTrajectory::MIN_HORIZONTAL_MOVE : _scene.GetInvisibleMinX() - 1;
        else
            px = depthReachable ? target.x + FishTrajectory::MIN_HORIZONTAL_MOVE : _scene.GetInvisibleMaxX() + 1;
        SetPendingPoint(px, target.y, z, 0);
    }
    GoTo(target.x, target.y, target.z, arrivalTime, arrivalAngle, true);
    _studyPoint = target;
    SetStudyX(target.x);
}
