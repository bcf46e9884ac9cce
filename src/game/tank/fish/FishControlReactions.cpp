// How a fish answers the player and the other fish: the mouse reactions of
// its kind, the hearts of a click, the look at a still cursor, the partner
// games of the tank and the wish clouds.
#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/textures/Texture.h"
#include "game/tank/scene/DepthProjection.h"
#include "game/tank/fish/FishCommon.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/scene/FishScene.h"
#include "game/tank/fish/FishTimes.h"
#include "game/tank/fish/FishSlave.h"
#include "game/widgets/effects/BubblesPuf.h"
#include "game/tank/talk/NewShopReceiver.h"

#include <algorithm>
#include <cmath>

namespace {

using fishtimes::FRONT_SLOT;
using fishtimes::SAME_X;
using fishtimes::SLOW_BASE;
using fishtimes::SLOW_DEPTH;

// A click on a fish shows hearts this often (in a hundred).
constexpr int HEARTS_CHANCE = 30;
constexpr int PERCENT = 100;
// A fleeing fish may reach this multiple of its top speed.
constexpr float FLIGHT_SPEED = 2.0f;

// A cursor resting this long draws a "look" fish; after a look the next one
// needs 34 to 44 seconds of a still cursor.
constexpr float LOOK_AFTER = 4.0f;
constexpr float LOOK_PAUSE_MIN = -40.0f;
constexpr float LOOK_PAUSE_SPAN = 10.0f;
constexpr float LOOK_DISTANCE = 20.0f;
constexpr float LOOK_LOWEST_Y = 10.0f;
constexpr float RIGHT_HEADING = 90.0f;
constexpr float LEFT_HEADING = 270.0f;

// The partner game.
constexpr float PARTNER_TIME = 120.0f;
constexpr float MEETING_DISTANCE = 50.0f;
constexpr float MEETING_MIDDLE_X = 400.0f;
constexpr float MEET_FROM_RIGHT = 290.0f;
constexpr float MEET_FROM_LEFT = 70.0f;
// The chaser keeps this far behind the partner's remaining way.
constexpr float CHASE_LEAD = 40.2f;
constexpr float CHASE_SPEED_UP = 2.0f;
constexpr float CHASE_SLOW_DOWN = 4.0f;
constexpr float CHASE_SLOWEST = 0.4f;
constexpr float MET = 0.975f;
constexpr int PUFF_BUBBLES = 30;
constexpr float PUFF_SPEED = 100.0f;

const char* const SHOP_RECEIVER = NewShopReceiver::NAME;
const char* const HINT_QUERY = NewShopReceiver::GET_HINT_ICON;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The kind of wish a hint of the shop names; empty for an unknown hint.
std::string HintKind(const std::string& hint)
{
    if (StartsWith(hint, "fish "))
        return "Fish";
    if (StartsWith(hint, "beauty "))
        return "WaterPlant";
    if (StartsWith(hint, "comfort "))
        return "Comfort";
    return std::string();
}

} // namespace

bool FishControl::IsMouseOver()
{
    if (_currentFrame == NULL)
        return false;
    Point mouse = GetLastMousePos();
    const FishPoint& position = GetPosition();
    float mouseY = DepthProjection::UnprojectY(static_cast<float>(mouse.y), position.Depth(), _scene.GetMaxY());
    FPoint d = FPoint(mouse.x - position.x, mouseY - position.y) - GetWobble();
    float scale = GetSize() * FishDepthScale(position.z);
    if (scale <= 0)
        return false;
    d = d * (1 / scale);
    // The pictures face left: a fish heading right is seen mirrored, and a turn
    // plays the other way round.
    if (GetPointB().x > mouse.x)
        d._x = -d._x;
    if (IsTurning())
        d._x = -d._x;
    d = d.Rotate(-GetHeading() * Math::DEGREES_TO_RADIANS);
    Rect rect = _currentFrame->GetRect();
    return _currentFrame->IsOpaquePixel(static_cast<int>(std::floor(rect.width / 2.0f + d._x)),
                                        static_cast<int>(std::floor(rect.height / 2.0f + d._y)));
}

void FishControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    for (auto& follower : _followers)
        follower->OnMouseDown(e);
    if (e->IsMouseCaptured() || GetState() == LEAVING || _pill)
        return;
    if (!IsMouseOver()) {
        if (_reaction == FishReaction::LOVE && GetState() != STUDY_BY_CLICK && GetState() != ERRAND)
            RunCommand("cursor_love");
        return;
    }
    if (Random::Rand() % PERCENT < HEARTS_CHANCE)
        ExecuteCommand("show harts");
    BreakOff();
    if (_reaction == FishReaction::RUN_AWAY_ON_CLICK && RunCommand("swim 8..10")) {
        SetSpeed(std::min(FLIGHT_SPEED * GetMaxSpeed(), GetSpeed() + _pace.GetAcceleration()));
        if (!e->IsMouseCaptured())
            e->SetMouseCaptured();
    }
}

void FishControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    for (auto& follower : _followers)
        follower->OnMouseMove(e);
    if (GetState() == LEAVING || _pill)
        return;
    RememberMousePos(e->GetMousePos());
    if (_reaction == FishReaction::RUN_AWAY && FLIGHT_SPEED * GetMaxSpeed() > GetSpeed() + _pace.GetAcceleration() &&
        IsMouseOver()) {
        SetSpeed(std::min(FLIGHT_SPEED * GetMaxSpeed(), GetSpeed() + _pace.GetAcceleration()));
        BreakOff();
    }
}

void FishControl::ReactToCursor(float step)
{
    Point mouse = GetLastMousePos();
    const int state = GetState();
    int z = std::min(GetPointB().z + FishTrajectory::MAX_DEPTH_STEP, FRONT_SLOT);
    float cursorY = DepthProjection::UnprojectY(static_cast<float>(mouse.y),
                                                static_cast<float>(z) / FishPoint::MAX_SLOT, _scene.GetMaxY());
    if (mouse.x != _lookMouse.x || mouse.y != _lookMouse.y) {
        _lookMouse = mouse;
        // A fish in love circles the cursor wherever it goes.
        if (state == CURSOR_LOVE && cursorY > _scene.GetMinY()) {
            _studyPoint = FishPoint(static_cast<float>(mouse.x), cursorY, z);
            SetStudyX(_studyPoint.x);
        }
        if (_lookTimer > 0)
            _lookTimer = 0;
        if (_reaction == FishReaction::LOOK && state == CURSOR_LOOK)
            RunCommand("swim 1..5");
        return;
    }
    if (_reaction != FishReaction::LOOK || state == CURSOR_LOOK || state == STUDY_BY_CLICK || state == ERRAND ||
        state == LEAVING)
        return;
    _lookTimer += step;
    if (_lookTimer <= LOOK_AFTER)
        return;
    float y = std::max(cursorY, LOOK_LOWEST_Y);
    if (!(y > _scene.GetMinY()))
        return;
    RunCommand("cursor_look");
    float heading =
        (Random::Rand() % 2 == 0 ? RIGHT_HEADING : LEFT_HEADING) - GetMaxAngle() + RandomFloat(2 * GetMaxAngle());
    SwimInDirection(static_cast<float>(mouse.x), y, z, LOOK_DISTANCE, heading, -1);
    _lookTimer = LOOK_PAUSE_MIN + RandomFloat(LOOK_PAUSE_SPAN);
}

void FishControl::SetPartner(ObjectWeakPointer<ZOrderClientControl> partner)
{
    // Only another fish can be chased; anything else clears the partner. A
    // fish in the net chases nobody: the chase would hold off its leaving.
    _partner = partner != NULL && GetState() != LEAVING && partner.IsKindOf<FishControl>()
                   ? partner.DynamicCast<FishControl>()
                   : ObjectWeakPointer<FishControl>();
    _partnerTimer = _partner != NULL ? PARTNER_TIME : 0;
    _meetingPoint._x = NO_MEETING;
}

bool FishControl::HasPartner() const
{
    // The partner may have been sold and removed from the tank meanwhile.
    const LinkInfo* link = _partner.GetLinkInfo();
    return _partner != NULL && link != nullptr && link->_hardLinkCount >= 0;
}

void FishControl::ForgetPartner()
{
    _partner = ObjectWeakPointer<FishControl>();
    _partnerTimer = 0;
}

void FishControl::ChasePartner(float dt)
{
    FishControl& partner = *_partner.operator->();
    const FishPoint target = partner.GetPointB();
    if (std::fabs(_meetingPoint._x - target.x) >= SAME_X && std::fabs(GetPointB().x - target.x) >= SAME_X) {
        if (!partner.HasStopFlag()) {
            GoTo(target.x, target.y, target.z, -1, partner.GetPathAngle(1), false);
        } else {
            // The partner has stopped: meet it there, facing it.
            _meetingPoint = FPoint(target.x, target.y);
            SwimInDirection(target.x, target.y, target.z, MEETING_DISTANCE,
                            target.x > MEETING_MIDDLE_X ? MEET_FROM_RIGHT : MEET_FROM_LEFT, -1);
        }
    }
    float depth = GetPosition().Depth();
    float step = depth < SLOW_DEPTH ? dt * (SLOW_BASE + depth / 2) : dt;
    if (partner.HasStopFlag())
        SetSpeed(GetMaxSpeed());
    else if (GetRemainingDistanceX(false) > partner.GetRemainingDistanceX(false) - CHASE_LEAD)
        SetSpeed(std::min(GetMaxSpeed(), GetSpeed() + CHASE_SPEED_UP * _pace.GetAcceleration() * step));
    else
        SetSpeed(std::max(CHASE_SLOWEST * _pace.GetMinSpeed(),
                          GetSpeed() - CHASE_SLOW_DOWN * _pace.GetAcceleration() * step));
    Step(step);
    if (GetState() == LEAVING || GetState() == RELEASED)
        _actionTimer.Update(step);

    auto covered = [](const FishWay& way) { return way.GetLength() > 0 && way.GetTravelled() > MET * way.GetLength(); };
    if (HasStopFlag() && covered(*this) && covered(partner))
        MeetPartner();
}

void FishControl::MeetPartner()
{
    FPoint mouth = ScenePoint(_mouth);
    float maxY = _scene.GetMaxY();
    FPoint meeting(_meetingPoint._x, DepthProjection::ProjectY(_meetingPoint._y, GetPointB().Depth(), maxY));
    if (mouth != meeting)
        _puffs.push_back(std::make_unique<BubblesPuf>(mouth, GetPosition().z, meeting, PUFF_BUBBLES, PUFF_SPEED));
    ObjectWeakPointer<FishControl> partner = _partner;
    ForgetPartner();
    partner->ExecuteCommand("run away " + std::to_string(static_cast<int>(_meetingPoint._x)) + "," +
                            std::to_string(static_cast<int>(_meetingPoint._y)));
    RunCommand("swim 1..2");
}

bool FishControl::ShowWish(const std::string& command)
{
    if (GetState() == LEAVING || GetState() == RELEASED)
        return false;
    return MakeWish(command);
}

bool FishControl::MakeWish(const std::string& command)
{
    std::string kind = "Wish";
    std::string icon;
    if (StartsWith(command, "show wish ")) {
        icon = command.substr(std::string("show wish ").size());
    } else {
        if (!MessageServer::IsReceiver(SHOP_RECEIVER))
            return false;
        icon = MessageServer::SendMessageReply(SHOP_RECEIVER, HINT_QUERY);
        if (icon.empty())
            return false;
        kind = HintKind(icon);
        ASSERT_TEXT(!kind.empty(), "false");
        if (kind.empty())
            return false;
    }
    float showTime = _scene.IsTutorial() ? FishWishes::TUTORIAL_SHOW_TIME : FishWishes::SHOW_TIME;
    // The set showing now goes first: its end clears "FishWishVisible", which
    // must stay set while the new one shows.
    _wish = ObjectSmartPointer<FishWishes>();
    _wish = ObjectSmartPointer<FishWishes>(new FishWishes(GetResourceManager().GetTexture(icon), kind, showTime));
    return true;
}

void FishControl::DrawWish(FPoint emotion)
{
    if (_wish == NULL)
        return;
    // 1 facing right, 0 facing left; a turn moves between the two.
    float fromLeft = IsSwimmingRight() ? 1.0f : 0.0f;
    if (IsTurning()) {
        float progress = 1 - GetTurnLeft();
        fromLeft = IsSwimmingRight() ? progress : 1 - progress;
    }
    _wish->SetPosition(emotion);
    _wish->Draw(FishDepthScale(GetPosition().z), std::clamp(fromLeft, 0.0f, 1.0f));
}
