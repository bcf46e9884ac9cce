/*
 * Adds layers, mirroring, effects and orders to the fish to a draggable floor item. A quick click
 * or a command sends the tank a text order, and a fear order also sets _isFearSent, which the next
 * effect start reports and clears. Starting an effect sets a timer, and Update sends the action
 * message when it runs out. Update and Draw choose between the normal and mirrored layers by the
 * same test, so the set that moves is the one shown.
 */
#include "game/tank/plants/ExtendedWaterPlantControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/WindowInput.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/fish/FishPoint.h"
#include "game/tank/scene/ZOrderControl.h"
#include "game/widgets/AquariumBottomReceiver.h"

#include <algorithm>
#include <cmath>

namespace {

// A release this soon after the press that began the drag is a click.
constexpr float CLICK_TIME = 0.1f;
// Fear and effect commands wait this long after an effect that reported no fear.
constexpr float COOL_DOWN = 0.5f;
// The fear point lies up to 50 pixels from the fear area's centre.
constexpr float FEAR_DISTANCE_PER_RANDOM = 0.00152589f;
// The speed code of the fish orders the plant gives.
constexpr int ORDER_SPEED = 5;
// The sample's own panning.
constexpr int OWN_PAN = -101;
const char* const TANK_RECEIVER = AquariumBottomReceiver::NAME;
const char* const DISALLOWED_MARK = "placement_disallowed";

} // namespace

ExtendedWaterPlantControl::ExtendedWaterPlantControl(ObjectWeakPointer<Control> parent,
                                                     ObjectWeakPointer<XmlElement> xe)
    : BottomControl(parent, xe)
{
    _canBeMirrored = xe->GetBoolAttributeOrDef("canBeMirrored", false);
    _isMirrored = xe->GetBoolAttributeOrDef("mirror", false);
    ReadLayers(xe->GetFirstChildElement("layers"), _layers);
    ReadLayers(xe->GetFirstChildElement("mirrored"), _mirroredLayers);
    ObjectWeakPointer<XmlElement> disallowed = xe->GetFirstChildElement("disallowed");
    // A plant without a "disallowed" child is mere scenery: it takes no clicks or drag moves, and
    // SaveState leaves it out.
    _isMouseIgnored = disallowed == NULL;
    if (disallowed != NULL)
        _markCenter = Point(disallowed->GetIntAttribute("centerX"), disallowed->GetIntAttribute("centerY"));
    ObjectWeakPointer<XmlElement> fear = xe->GetFirstChildElement("fear");
    if (fear != NULL) {
        _hasFear = true;
        _fearPoint = Point(fear->GetIntAttribute("x"), fear->GetIntAttribute("y"));
        _fearAngle = float(fear->GetIntAttribute("angle"));
        _fearArc = float(fear->GetIntAttributeOrDef("arc", 0));
        ASSERT_TEXT(_fearArc >= 0.f, "_fearArc >= 0.f");
    }
    _firstPause = _minPause + RandomFloat(_maxPause - _minPause);
    if (xe->GetFirstChildElement("createInDragging") != NULL)
        PlaceUnderMouse();
}

// Centres the plant on the mouse, but keeps it at least FLOOR_FRONT plus its ground line from the
// parent's top. With the parent at y 0, a ground line of 10 and a height of 100, a mouse y of 200
// gives 150, while 50 gives 30. The mouse position is remembered so that a "dragIn" can use it
// before any mouse move arrives.
void ExtendedWaterPlantControl::PlaceUnderMouse()
{
    Point mouse = GetWindowInput().GetMousePos();
    RememberMousePos(mouse);
    Point parent = _parent != NULL ? _parent->GetScreenPos() : Point();
    // The height depends on the floor place: the second pass uses the first one's.
    for (int pass = 0; pass < 2; ++pass) {
        int height = static_cast<int>(GetHeight());
        int y = std::max(mouse.y - height / 2, GetGroundLine() + parent.y + FLOOR_FRONT) - parent.y;
        PlaceAt(Point(mouse.x - parent.x, y));
    }
}

void ExtendedWaterPlantControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent>)
{
    if (_isMouseIgnored)
        return;
    // A click counts with no parent or directly inside a ZOrderControl, not in other containers.
    // It must be judged before "drop" arrives, since that ends the drag this test relies on.
    bool inTank = _parent == NULL || dynamic_cast<ZOrderControl*>(_parent.operator->()) != nullptr;
    if (IsDragging() && _dragTime >= 0 && _dragTime <= CLICK_TIME && inTank)
        Click();
}

void ExtendedWaterPlantControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (!_isMouseIgnored)
        BottomControl::OnMouseMove(e);
}

void ExtendedWaterPlantControl::Click()
{
    if (_hasFear) {
        FearEffect();
        return;
    }
    Point screen = GetScreenPos();
    SendToTank("fish command please to " + OrderNumbers(screen.x, screen.y));
}

// Writes "x,y,z,speed,angle", with the angle in whole degrees from the given point towards the
// plant's position. For a mirrored plant x is reflected about the plant: with the plant at 100,
// 130 becomes 70.
std::string ExtendedWaterPlantControl::OrderNumbers(int x, int y)
{
    Point screen = GetScreenPos();
    int z = static_cast<int>(GetDepth() * FishPoint::MAX_SLOT);
    int angle = Math::round(std::atan2(float(screen.y - y), float(screen.x - x)) * Math::RADIANS_TO_DEGREES);
    if (_isMirrored) {
        x = 2 * screen.x - x;
        angle = 360 - angle;
    }
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "," + std::to_string(ORDER_SPEED) +
           "," + std::to_string(angle);
}

// Picks a random point around the fear area's centre. Angle 0 points along +y and 90 along +x,
// because sine drives x. The centre shrinks with depth, so a fear x of 25 at scale 0.6 becomes 15,
// but the random distance does not. The arc is spread evenly about the angle: 90 with an arc of 40
// starts at 70.
void ExtendedWaterPlantControl::FearEffect()
{
    Point screen = GetScreenPos();
    float scale = GetDepthScale();
    float angle = _fearAngle - _fearArc / 2 + RandomFloat(_fearArc);
    float distance = float(Random::Rand()) * FEAR_DISTANCE_PER_RANDOM;
    float radians = angle / Math::RADIANS_TO_DEGREES;
    int x = static_cast<int>(distance * std::sin(radians)) + screen.x + static_cast<int>(float(_fearPoint.x) * scale);
    int y = static_cast<int>(distance * std::cos(radians)) + screen.y + static_cast<int>(float(_fearPoint.y) * scale);
    SendToTank("fish command order to " + OrderNumbers(x, y));
    _isFearSent = true;
}

void ExtendedWaterPlantControl::SendToTank(const std::string& message)
{
    // A plant outside every tank has no fish to order.
    if (_parent == NULL)
        return;
    ObjectWeakPointer<ZOrderControl> tank = ZOrderControl::GetParentZOrderControl(ObjectWeakPointer<Control>(this));
    if (tank != NULL)
        tank->ReceiveMessage(message);
}

bool ExtendedWaterPlantControl::ExecuteCommand(const std::string& command)
{
    if (command == "mirror") {
        // A plant can turn either by flipping its normal layers or by having a mirrored set; with
        // neither, the refusal is heard as a sound.
        if (_canBeMirrored || !_mirroredLayers.empty())
            _isMirrored = !_isMirrored;
        else
            Sound::GetSoundSystem().PlaySample("not_allow", OWN_PAN, false);
        return false;
    }
    if (command == "start fear effect") {
        if (_coolDown > 0)
            return false;
        // With a fear area only the order is sent here and true is returned; the effect itself
        // waits for "startEffect". Without one, the effect starts at once and the answer is false.
        if (_hasFear) {
            FearEffect();
            return true;
        }
        StartEffect();
        return false;
    }
    if (command == "startEffect")
        return StartEffect();
    if (command == "is effect?")
        return !_effectName.empty();
    return BottomControl::ExecuteCommand(command);
}

// Returns true only when an effect starts after a fear order. A start without such an order still
// plays, but returns false and begins the cool-down, as does a failure to start.
bool ExtendedWaterPlantControl::StartEffect()
{
    if (_coolDown > 0)
        return false;
    bool started = false;
    // The one-shot effect needs both lists empty and a name; otherwise the looping effect is
    // restarted, if there is one.
    if (_effects.Count() == 0 && _loopingEffects.Count() == 0 && !_effectName.empty()) {
        ParticleEffect* effect = _effects.Add(_effectName);
        effect->x = float(_effectPosition.x);
        effect->y = float(_effectPosition.y);
        effect->Start();
        started = true;
    } else if (_loopingEffect != nullptr) {
        _loopingEffect->Start();
        _loopingEffect->Update(0);
        started = true;
    }
    if (started)
        _actionTimer = _actionTime;
    if (started && _isFearSent) {
        _isFearSent = false;
        return true;
    }
    _coolDown = COOL_DOWN;
    return false;
}

void ExtendedWaterPlantControl::Update(float dt)
{
    _coolDown -= dt;
    // The timer is tested before and after the subtraction, so one start sends one message. An
    // _actionTime of 0 sends none.
    if (_actionTimer > 0) {
        _actionTimer -= dt;
        if (_actionTimer <= 0)
            MessageServer::SendMessage(
                TANK_RECEIVER,
                AquariumBottomReceiver::Action(static_cast<int>(GetLeft()), static_cast<int>(GetTop()), GetDepth()));
    }
    // Counts only while dragging and returns to 0 otherwise, so OnMouseUp sees the length of the
    // present drag.
    _dragTime = IsDragging() ? _dragTime + dt : 0;
    BottomControl::Update(dt);
    UpdateLayers(_isMirrored && !_mirroredLayers.empty() ? _mirroredLayers : _layers, dt);
}

void ExtendedWaterPlantControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    // The device's depth fog tints the plant by the z it stands at.
    device.Translate(0, 0, FogToDepthZ(GetFloorFogRate(_position.y)));
    device.Translate(float(screen.x), float(screen.y), 0);
    // The flip by -1 is used when no mirrored set exists. It has to stand between the move to the
    // screen position and the half-width shift, so that the plant turns about its own middle.
    LayerSet* set = &_layers;
    if (_isMirrored) {
        if (!_mirroredLayers.empty())
            set = &_mirroredLayers;
        else
            device.Scale(-1, 1, 1);
    }
    device.Translate(-GetWidth() / 2, 0, 0);
    DrawLayers(*set);
    device.PopMatrix();
    // Drawn after PopMatrix, because the mark works out its screen place itself and must not be
    // moved or flipped with the plant.
    if (IsDragging() && !IsValidPlace(_position.x, _position.y, GetTank()))
        DrawDisallowedMark(screen);
}

void ExtendedWaterPlantControl::DrawDisallowedMark(Point screen)
{
    if (_disallowedMark == NULL)
        _disallowedMark = GetResourceManager().GetTexture(DISALLOWED_MARK);
    Rect mark = _disallowedMark->GetRect();
    float scale = GetDepthScale();
    float width = GetWidth();
    // The mark's centre is measured from the plant's left edge. With screen x 400, width 100,
    // scale 1, centre 50 and a mark 40 wide, it starts at 400 + 50 - 20 - 50 = 380.
    _disallowedMark->Draw(screen.x + static_cast<int>(scale * float(_markCenter.x) - float(mark.width) / 2 - width / 2),
                          screen.y + static_cast<int>(scale * float(_markCenter.y) - float(mark.height) / 2));
}

// An empty pointer means there is nothing to save, as for scenery or a plant in the player's hand.
ObjectSmartPointer<XmlElement> ExtendedWaterPlantControl::SaveState()
{
    if (_isMouseIgnored || IsDragging())
        return ObjectSmartPointer<XmlElement>();
    // A plant without a shop identity could not be made again from the layout.
    ASSERT_TEXT(GetShopId() != "", "GetShopId() != \"\"");
    if (GetShopId().empty())
        return ObjectSmartPointer<XmlElement>();
    ObjectSmartPointer<XmlElement> state(new XmlElement("InsertWaterPlantControl"));
    state->SetAttribute("item", GetShopId());
    // The rest place is saved rather than the current one, so a plant caught in mid-glide is
    // stored where it will settle.
    state->SetIntAttribute("x", GetRestPosition().x);
    state->SetIntAttribute("y", GetRestPosition().y);
    if (_isMirrored)
        state->SetBoolAttribute("mirror", true);
    return state;
}
