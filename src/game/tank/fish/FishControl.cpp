/*
 * Builds a tank fish from its template, restores it from a saved state or releases it as new,
 * writes that state back and draws the fish with its followers. After a sale the drawing follows
 * the action timer of the LEAVING state: GetDrawPoint carries the fish off, and GetNetPlace says
 * where the net stands and how many followers it holds. Draw splits the followers by that count,
 * so each is drawn either in the net or on its own. It shares the render device with the rest of
 * the scene, so its pushes and pops must balance and it ends with the fog off.
 */
#include "game/tank/fish/FishControl.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scene/DepthProjection.h"
#include "game/tank/fish/FishCommon.h"
#include "game/tank/scene/FishScene.h"
#include "game/tank/fish/FishTimes.h"
#include "game/tank/scene/FishSceneLookup.h"
#include "game/tank/fish/FishSlave.h"
#include "game/tank/scene/NoTankScene.h"
#include "game/tank/fish/SchoolNetRoute.h"
#include "game/tank/scene/ZOrderControl.h"
#include "game/tank/scene/ZOrderFishScene.h"

#include <algorithm>
#include <cmath>

namespace {

using fishtimes::CARRY_OFF_SPEED;
using fishtimes::RELEASE_COMMAND_TIME;
using fishtimes::RELEASE_FADE;

const char* const SOLD_SUFFIX = "Sold";

constexpr float TUTORIAL_WISH_DELAY = 3.0f;
// The fishInfo "school" value of a fish that swims with followers.
constexpr float SCHOOL_LEADER = 1.0f;

// The first breath comes after 5 to 20 seconds.
constexpr float FIRST_BREATH_MIN = 5.0f;
constexpr float FIRST_BREATH_SPAN = 15.0f;

// The water shades to this colour towards the surface.
const Color SURFACE_FOG(127, 200, 200, 255);
// The shadow fades out as the fish rises this far above the floor.
constexpr float SHADOW_FADE_HEIGHT = 130.0f;
// The fog of a fish is read from the table at this height plus its depth.
constexpr int FOG_KEY_BASE = 40;
// Where the carrying off starts (share of the sale's timer), alone and in a school.
constexpr float CARRY_OFF_ALONE = 0.5f;
// Tied to the net's route, so that a school is not carried off before the gathering ends.
constexpr float CARRY_OFF_SCHOOL = SchoolNetRoute::GATHER_END;
// Fish in the net keep this share of their formation places, close but apart.
constexpr float CAUGHT_SPREAD = 0.5f;

const Color PILL_COLOR(0, 255, 162, 255);
const Color NO_TINT(255, 255, 255, 255);

Color LerpColor(Color from, Color to, float r)
{
    // The channels are subtracted as int, so they may fall as well as rise, and rounded: 255 to 0
    // at 0.5 gives 128. Keep r within 0 to 1, since a result outside 0 to 255 does not fit the
    // byte.
    auto mix = [r](int a, int b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * r)); };
    return Color(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha));
}

ObjectWeakPointer<XmlElement> AddChild(ObjectWeakPointer<XmlElement> parent, const std::string& name)
{
    ObjectSmartPointer<XmlElement> child(new XmlElement(name));
    parent->AddChildNode(child);
    return child;
}

} // namespace

// Members are initialised in the order of their declaration, so _sceneView has to be declared
// before _scene, whose initialiser passes it to FindFishScene.
FishControl::FishControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ZOrderClientControl(parent, xe), FishWay(FindFishTank(parent), FishTemplateInfo(xe)),
      _scene(FindFishScene(parent, _sceneView)), _name(xe->GetStringAttribute("name")), _script(SCRIPT_FILE),
      _animation(FindFishTemplate(xe)->GetFirstChildElement("animations")),
      // A timer that has run out at the first update: the fish takes its first
      // script line at once.
      _actionTimer(0, false, 0, 0, -1), _acceleration(0, false, 0, 0, 0)
{
    _currentTank = PermanentStorage::GetLocalStringOrDef(PlayerProgressKeys::CURRENT_TANK, "1");
    _breathTimer = FIRST_BREATH_MIN + RandomFloat(FIRST_BREATH_SPAN);

    ObjectSmartPointer<XmlElement> fishTemplate = FindFishTemplate(xe);
    ObjectWeakPointer<XmlElement> state = xe->GetFirstChildElement("state");
    if (state != NULL)
        fishTemplate->AddChildNode(ObjectSmartPointer<XmlElement>(new XmlElement(state)));
    _jump = fishTemplate->GetBoolAttributeOrDef("jump", false);

    ObjectWeakPointer<XmlElement> info = fishTemplate->GetFirstChildElement("fishInfo");
    _pace = FishPace(info);
    _minAction = info->GetIntAttribute("minAction");
    _reaction = ParseFishReaction(info->GetStringAttribute("mouseAction"));
    _school = info->GetFloatAttribute("school");
    _race = info->GetFloatAttribute("race");
    _curiosity = info->GetFloatAttribute("curiosity");
    _study = info->GetBoolAttributeOrDef("study", false);
    // The top speed is handed back as it was; only the slowest speed and the acceleration come
    // from the pace.
    SetSpeedLimits(_pace.GetMinSpeed(), GetMaxSpeed(), _pace.GetAcceleration());

    _animation.SetAnimation("side_swim");
    // Fetched before the points below, which need its size. It also becomes the current frame, so
    // GetWidth and GetHeight have a picture to measure before the first draw.
    ObjectWeakPointer<Texture> first = _animation.GetFrame(0);
    Rect frame = first != NULL ? first->GetRect() : Rect();
    // The points are kept from the frame centre.
    _emotion = ReadFrameCentredPoint(info, "emotion", frame);
    _mouth = ReadFrameCentredPoint(info, "mouth", frame);
    _shadow =
        GetResourceManager().GetTexture(fishTemplate->GetFirstChildElement("animations")->GetStringAttribute("shadow"));

    // The speed has to be set before the choice below, because ReleaseFishWay multiplies the speed
    // in force.
    RestartAcceleration();
    SetSpeed(_pace.GetMinSpeed());

    // The fish's own way is settled before any followers are made. They receive the same state
    // element, which is null for a newly released school.
    if (state != NULL)
        Restore(state);
    else
        Release();
    // A schooling fish brings its followers, in a tank only.
    if (_school == SCHOOL_LEADER && IsTankControl(parent))
        for (int i = 0; i < FishSlave::FOLLOWER_COUNT; ++i)
            _followers.push_back(ObjectSmartPointer<FishSlave>(
                new FishSlave(parent, xe, state, ObjectWeakPointer<FishControl>(this), i)));

    _isObject = false;
    _currentFrame = first;
    Update(0);

    // Started after Update(0), so it replaces whatever that first step left in the action timer.
    if (state == NULL) {
        StartTimer(RELEASE_COMMAND_TIME);
        _bubbles.Add("BubblesFishPath", GetPosition().x, ScreenY());
    }
}

FishControl::~FishControl() noexcept
{
    // Leaving the group is tried only while the permanent storage is loaded, so a fish destroyed
    // after the storage has gone skips it.
    ClearMarkedFish();
    // A member sold or dropped on its way no longer counts in its group.
    if (!GetGroupVariable().empty() && PermanentStorage::IsLoaded())
        FishGroup::Leave(*this);
}

void FishControl::RestartAcceleration() { _acceleration = _pace.NewAccelerationTimer(); }

void FishControl::Restore(ObjectWeakPointer<XmlElement> state)
{
    SetSize(state->GetFloatAttribute("fishSize"));
    int stateId = state->GetIntAttribute("stateId");
    SetState(FishStates::Restored(stateId));
    // The saved id decides here, not the state that Restored returned for it, because SaveState
    // writes the study values under that same id.
    if (stateId == STUDY) {
        _studyStartSpeed = state->GetFloatAttribute("studyStartSpeed");
        _studyStartDist = state->GetFloatAttribute("studyStartDist");
    }
    RestoreFishWay(*this, state);
    _isObject = state->GetBoolAttributeOrDef("isObject", false);
    _isObject = false;
}

void FishControl::Release()
{
    _releaseTimer.emplace(RELEASE_FADE, true, 0, 0, 0);
    // The size is drawn before the way, so a seeded release keeps its fish.
    SetSize(MIN_SIZE + RandomFloat(SIZE_SPAN));
    // Only the picture drops in: the way starts inside the tank at once, and GetDrawPoint adds
    // this height to the drawn y until the release timer is through.
    _releaseDepth = ReleaseFishWay(*this, _scene);
    RunCommand("buy");
    if (_scene.IsTutorial())
        _wishDelay = TUTORIAL_WISH_DELAY;
}

ObjectSmartPointer<XmlElement> FishControl::SaveState()
{
    // The fish is passed twice, once as its way and once as its states. An empty pointer tells the
    // caller that there is nothing to save.
    if (!SettleBeforeSaving(*this, *this))
        return ObjectSmartPointer<XmlElement>();
    ObjectSmartPointer<XmlElement> fish(new XmlElement("FishControl"));
    fish->SetAttribute("name", _name);
    // This is the control's own position, separate from the swimming position that SaveFishWay
    // writes. At 0, 0 the element is left out.
    if (Control::_position.x != 0 || Control::_position.y != 0) {
        ObjectWeakPointer<XmlElement> position = AddChild(fish, "position");
        position->SetIntAttribute("x", Control::_position.x);
        position->SetIntAttribute("y", Control::_position.y);
    }
    ObjectWeakPointer<XmlElement> state = AddChild(fish, "state");
    state->SetFloatAttribute("fishSize", GetSize());
    state->SetBoolAttribute("isObject", _isObject);
    state->SetIntAttribute("stateId", GetState());
    if (GetState() == STUDY) {
        state->SetFloatAttribute("studyStartSpeed", _studyStartSpeed);
        state->SetFloatAttribute("studyStartDist", _studyStartDist);
        state->SetFloatAttribute("studyX", _studyPoint.x);
        state->SetFloatAttribute("studyY", _studyPoint.y);
        state->SetFloatAttribute("studyAngle", _studyAngle);
    }
    SaveFishWay(*this, state);
    state->SetFloatAttribute("angle", GetPathAngle(-1));
    return fish;
}

void FishControl::MarkSold()
{
    SetSold();
    // GetTemplateName builds on this name, so it changes with the sale too. Each call appends the
    // suffix again, so mark a fish only once.
    _name += SOLD_SUFFIX;
    StartNetLift(_netLift, _net);
}

void FishControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent>) {}

void FishControl::CreateVolumeObject(VolumeList& volumes)
{
    ZOrderClientControl::CreateVolumeObject(volumes);
    for (auto& follower : _followers)
        follower->CreateVolumeObject(volumes);
}

bool FishControl::JoinGroupPath(const GroupPath& path, int memberIndex, const std::string& groupName)
{
    return _group.Join(*this, *this, path, memberIndex, groupName);
}

float FishControl::ScreenY() const
{
    return DepthProjection::ProjectY(GetPosition().y, GetPosition().Depth(), _scene.GetMaxY());
}

FPoint FishControl::ScenePoint(FPoint offset) const
{
    // The offset is cut to whole pixels before it is turned, so 12.5 counts as 12. The depth scale
    // is applied after the turn.
    FPoint turned = TransformPoint(static_cast<int>(offset._x), static_cast<int>(offset._y));
    return FPoint(GetPosition().x, ScreenY()) + turned * FishDepthScale(GetPosition().z);
}

float FishControl::GetWidth()
{
    // Without a picture the fish has no extent. Otherwise a frame 100 wide at size 0.5 and depth
    // scale 0.8 gives 40.
    if (_currentFrame == NULL)
        return 0;
    return _currentFrame->GetRect().width * GetSize() * FishDepthScale(GetPosition().z);
}

float FishControl::GetHeight()
{
    if (_currentFrame == NULL)
        return 0;
    return _currentFrame->GetRect().height * GetSize() * FishDepthScale(GetPosition().z);
}

float FishControl::GetTop() { return ScreenY() - GetHeight() / 2; }

bool FishControl::CanChangeDepth() const
{
    const FishPoint& a = GetPointA();
    const FishPoint& b = GetPointB();
    float x = GetPosition().x;
    // Out of view a fish may pass through anything.
    if (a.z == b.z || x <= _scene.GetInvisibleMinX() || x >= _scene.GetInvisibleMaxX())
        return true;
    // The hook is const, but the scene's check takes a fish it could modify, hence the cast.
    auto& self = const_cast<FishControl&>(*this);
    return _scene.IsDepthChangeFree(self, a.Depth(), b.Depth());
}

Color FishControl::GetTint() const
{
    float p = _pillFlare ? _pillFlare->GetFlarePhase() : 1.0f;
    // Phase 1 fades in the pill colour, 2 holds it and 3 fades it out, though 3 also shows the
    // full colour while its flare is not running. Without a flare p counts as 1, so phase 1 then
    // shows the full colour.
    switch (_pillPhase) {
    case 1: return LerpColor(NO_TINT, PILL_COLOR, p);
    case 2: return PILL_COLOR;
    case 3: return _pillFlare && _pillFlare->IsFlaring() ? LerpColor(PILL_COLOR, NO_TINT, p) : PILL_COLOR;
    default: return NO_TINT;
    }
}

void FishControl::DrawShadow(FPoint at, float z)
{
    if (_shadow == NULL)
        return;
    const FishPoint& position = GetPosition();
    // Half of SHADOW_FADE_HEIGHT above the front floor line, at 65, the shadow has alpha 0.5. From
    // 130 on it is invisible, and at or below the line it is full.
    float alpha = 1 - std::min(1.0f, std::max(0.0f, position.y - DepthProjection::FRONT_FLOOR_Y) / SHADOW_FADE_HEIGHT);
    // The shadow lies on the floor line of the fish's depth, under the fish.
    float floor = DepthProjection::Horizon(position.Depth());
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    device.PushMatrix();
    device.Translate(at._x, floor, z);
    device.Scale(FishDepthScale(position.z), FishDepthScale(position.z), 1);
    Rect rect = _shadow->GetRect();
    // Drawing from minus half the size centres the picture on the translated origin, so the scale
    // shrinks it around its middle.
    _shadow->DrawAtF(-rect.width / 2.0f, -rect.height / 2.0f);
    device.PopMatrix();
    device.PopAlpha();
}

FPoint FishControl::GetDrawPoint() const
{
    float y = ScreenY();
    if (_releaseTimer) {
        float p = _releaseTimer->GetFlarePhase();
        // The square makes the drop start fast and end gently: a height of 80 has shrunk to 20 at
        // half time and to 0 at the end.
        y += (1 - p) * (1 - p) * _releaseDepth;
    }
    if (GetState() == LEAVING) {
        // With followers the net first gathers them, then carries the catch off.
        float p = _actionTimer.HasFlared() ? 1.0f : _actionTimer.GetFlarePhase();
        // The offset grows with the share of the timer, not with seconds. A lone fish at p = 0.75
        // has 0.25 x CARRY_OFF_SPEED added to its y.
        float carryFrom = _followers.empty() ? CARRY_OFF_ALONE : CARRY_OFF_SCHOOL;
        if (p > carryFrom)
            y += (p - carryFrom) * CARRY_OFF_SPEED;
    }
    return FPoint(GetPosition().x, y);
}

FPoint FishControl::GetNetPlace(int& caught) const
{
    // This point already includes the carrying off, so a net placed on it moves away together with
    // the fish.
    const FPoint at = GetDrawPoint();
    caught = 0;
    if (GetState() != LEAVING)
        return at;
    float p = _actionTimer.HasFlared() ? 1.0f : _actionTimer.GetFlarePhase();
    float dx = GetPointB().x - GetPointA().x;
    float sign = dx > 0 ? 1.0f : (dx < 0 ? -1.0f : 0.0f);
    // Applied only while the net is on its lift. A segment whose ends share the same x gives sign
    // 0 and no shift.
    FPoint turnShift(sign * GetTurnOffset(), 0.0f);
    // Fewer than two keys means that no lift was prepared, and the net then stands directly on the
    // fish.
    const bool lifting = _netLift.keys.size() > 1;
    if (_followers.empty()) {
        // The time before the carrying off is stretched over the whole lift path: p = 0.25 is half
        // way along it.
        if (p < CARRY_OFF_ALONE && lifting)
            return at + _netLift.getGlobalFrame(p / CARRY_OFF_ALONE) - turnShift;
        return at;
    }
    // A school: up to the first follower, then fish to fish, the leader last.
    const int count = static_cast<int>(_followers.size());
    SchoolNetRoute::Leg leg = SchoolNetRoute::At(p, count);
    // Draw uses this count as an index into _followers, so it must not pass their number. A larger
    // leg.caught means that the leader is in the net as well, which the test below answers with
    // the leader's own point.
    caught = std::min(leg.caught, count);
    // The index one past the last follower stands for the leader. With three followers, leg 3
    // therefore runs from follower 2 to the leader.
    auto fishAt = [&](int index) { return index < count ? _followers[index]->GetDrawPoint() : at; };
    if (leg.caught > count)
        return at;
    if (leg.to == 0)
        return lifting ? fishAt(0) + _netLift.getGlobalFrame(leg.progress) - turnShift : fishAt(0);
    // Leg 0 has returned above, so the index before it exists. Both ends are the places where the
    // fish are drawn now, so the net keeps up with fish that move.
    FPoint from = fishAt(leg.to - 1);
    return from + (fishAt(leg.to) - from) * leg.progress;
}

void FishControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    const Color tankColor = _scene.GetTankColor();
    const FishPoint& position = GetPosition();
    float maxY = _scene.GetMaxY();
    // The share of the way from the front floor line to maxY. A tank without height above that
    // line gets 0, the plain tank colour, instead of a division by zero.
    float r = maxY > DepthProjection::FRONT_FLOOR_Y
                  ? (position.y - DepthProjection::FRONT_FLOOR_Y) / (maxY - DepthProjection::FRONT_FLOOR_Y)
                  : 0;
    // Lerp from the tank's colour, never from whatever fog the last fish left.
    device.SetFogColor(LerpColor(tankColor, SURFACE_FOG, std::clamp(r, 0.0f, 1.0f)));
    device.SetFogEnabled(true);

    FPoint at = GetDrawPoint();
    // This is the depth of the path's target, while the picture's scale comes from the slot of the
    // present position. Depth 1 gives the key 40, and depth 0 gives 40 + MAX_SLOT.
    float depth = GetDepth();
    int fogKey = FOG_KEY_BASE + static_cast<int>(FishPoint::MAX_SLOT * (1 - depth));
    float z = FogToDepthZ(GetFogRate(fogKey));

    // Drawn before the body, which may then cover it.
    DrawShadow(at, z);

    // The net's back, then the followers it has gathered, so that they are
    // seen inside it.
    device.SetFogEnabled(false);
    int caught = 0;
    FPoint netPlace = GetNetPlace(caught);
    if (_net) {
        _net->SetPosition(netPlace);
        _net->DrawBack();
    }
    // Gathered followers hang on the net and no longer on their own way: a formation offset of
    // (40, 20) puts one at (20, 10) from the net's place.
    for (int i = 0; i < caught; ++i)
        _followers[i]->DrawCaught(netPlace + _followers[i]->GetFormationOffset() * CAUGHT_SPREAD);
    device.SetFogEnabled(true);

    device.PushColor(GetTint());
    device.PushMatrix();
    device.Translate(at._x, at._y, z);
    device.Scale(FishDepthScale(position.z), FishDepthScale(position.z), 1);
    ObjectWeakPointer<Texture> frame = DrawFrame(_animation);
    // A missing frame keeps the last good one, so the fish's width and height do not drop to 0.
    if (frame != NULL)
        _currentFrame = frame;
    device.PopMatrix();
    device.PopColor();

    // Everything after the body is drawn unfogged, and the tank gets its colour back.
    device.SetFogColor(tankColor);
    device.SetFogEnabled(false);
    _hearts.Draw();
    DrawWish(ScenePoint(_emotion));
    _bubbles.Draw();
    for (auto& puff : _puffs)
        puff->Draw();
    // The net's front comes after the body and its back came before, which puts the fish between
    // the two.
    if (_net)
        _net->DrawFront();
    // Starts where the loop over the gathered followers ended, so none is drawn twice or left out.
    for (std::size_t i = caught; i < _followers.size(); ++i)
        _followers[i]->Draw();
}

void RegisterFishControl()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    // The name has to equal the element name that SaveState writes, as the factory makes a saved
    // fish from it. A repeated call finds the entry and adds nothing.
    if (!table.Has("FishControl"))
        table.Add("FishControl", &MakeControl<FishControl>);
}
