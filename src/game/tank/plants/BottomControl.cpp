/*
 * Keeps a floor item's place and derives its depth and scale from its y, larger y being farther
 * back. Three places work together: _position is where it is drawn, _restPosition is where it
 * belongs, and the glide pair is the fractional track between them. Commands start and end a drag,
 * mouse moves shift the item meanwhile, and Update brings it back to rest afterwards.
 */
#include "game/tank/plants/BottomControl.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int DEPTH_LEVELS = 280;
// This is 279 / 280, which spreads the 280 pixels of floor over levels 0 to 279.
constexpr float LEVEL_PER_PIXEL = 0.99642855f;
constexpr float DEPTH_PER_LEVEL = 0.0035714286f;
constexpr float HALF_LEVEL = 0.0017857143f;
constexpr int COLUMN_WIDTH = 32;
constexpr int COLUMNS = 25;
constexpr int TANKS = 3;

// The farthest-back floor y at which an item may stand, per tank and column.
const int FLOOR_LIMITS[TANKS][COLUMNS] = {
    {268, 229, 230, 210, 210, 210, 210, 237, 258, 258, 273, 282, 305,
     304, 275, 263, 252, 227, 227, 227, 257, 257, 248, 228, 228},
    {242, 242, 242, 242, 242, 242, 253, 264, 268, 277, 280, 285, 292,
     268, 259, 259, 259, 244, 236, 236, 236, 236, 236, 236, 236},
    {225, 236, 236, 230, 230, 230, 230, 230, 240, 240, 240, 240, 240,
     240, 240, 230, 206, 206, 206, 217, 217, 217, 226, 226, 239},
};

int RoundHalfAway(float value) { return static_cast<int>(std::round(value)); }

} // namespace

BottomControl::BottomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ZOrderClientControl(parent, xe), _restPosition(_position), _glideX(float(_position.x)),
      _glideY(float(_position.y))
{
    SetFogged(xe->GetBoolAttributeOrDef("fog", true));
    ObjectWeakPointer<XmlElement> ground = xe->GetFirstChildElement("ground");
    if (ground != NULL)
        _groundLine = ground->GetIntAttribute("groundLine");
    ObjectWeakPointer<XmlElement> shopItem = xe->GetFirstChildElement("shopItem");
    if (shopItem != NULL)
        _tankItemId = shopItem->GetStringAttribute("tankItemId");
    ObjectWeakPointer<XmlElement> icon = xe->GetFirstChildElement("icon");
    if (icon != NULL)
        _iconTextureId = icon->GetStringAttribute("textureId");
    // If the stored text does not begin with a number, _tank stays 0, a tank without a floor, and
    // no place is valid.
    std::sscanf(PermanentStorage::GetLocalStringOrDef(PlayerProgressKeys::CURRENT_TANK, "1").c_str(), "%d", &_tank);
}

// Nearer items get a greater depth. At y 160 the level is 140 * 0.9964 cut to 139, giving about
// 0.498. The half level keeps the result strictly between 0 and 1 at both ends.
float BottomControl::GetDepth()
{
    ASSERT_TEXT(-POSITION_LIMIT <= _position.x && _position.x < POSITION_LIMIT, "-2048 <= p.x && p.x < 2048");
    ASSERT_TEXT(-POSITION_LIMIT <= _position.y && _position.y < POSITION_LIMIT, "-2048 <= p.y && p.y < 2048");
    int level;
    if (_position.y <= FLOOR_FRONT)
        level = DEPTH_LEVELS - 1;
    else if (_position.y >= FLOOR_BACK)
        level = 0;
    else
        level = static_cast<int>(float(FLOOR_BACK - _position.y) * LEVEL_PER_PIXEL);
    return float(level) * DEPTH_PER_LEVEL + HALF_LEVEL;
}

// Falls evenly from 1 at y 20 to 0.6 at y 300, so y 160 gives 0.8; places beyond the floor take
// the nearer end's value.
float BottomControl::GetDepthScale() const
{
    if (!IsFogged())
        return 1;
    float scale = 1 + float(_position.y - FLOOR_FRONT) * (1.0f / float(DEPTH_LEVELS)) * (MIN_SCALE - 1);
    return std::min(1.0f, std::max(MIN_SCALE, scale));
}

bool BottomControl::IsValidPlace(int x, int y, int tank)
{
    return y >= FLOOR_FRONT && HasFloor(tank) && y <= FloorBackAt(x, tank);
}

bool BottomControl::HasFloor(int tank) { return 1 <= tank && tank <= TANKS; }

// An x beyond either side uses the edge column. In tank 1, x 100 falls in column 100 / 32 = 3,
// whose limit is 210.
int BottomControl::FloorBackAt(int x, int tank)
{
    if (!HasFloor(tank))
        return FLOOR_BACK;
    int column = x < 0 ? 0 : x >= FLOOR_WIDTH ? COLUMNS - 1 : x / COLUMN_WIDTH;
    return FLOOR_LIMITS[tank - 1][column];
}

// Stored at full size, with the scale divided out, so DragTo can apply the scale of whatever depth
// the item reaches.
void BottomControl::RememberGrabOffset(int mouseX, int mouseY)
{
    Point screen = GetScreenPos();
    float scale = GetDepthScale();
    _grabX = float(mouseX - screen.x) / scale;
    _grabY = float(mouseY - screen.y) / scale;
}

// The scale depends on the item's y, which itself depends on the scaled grab offset, so the scale
// is found from the mouse instead. With the parent at y 0 and _grabY 50, the ends are 70 and 330;
// a mouse y of 200 gives 0.8, an offset of 40 and item y 160, where GetDepthScale also gives 0.8.
void BottomControl::DragTo()
{
    Point mouse = GetLastMousePos();
    Point parent = _parent != NULL ? _parent->GetScreenPos() : Point();
    float my = float(mouse.y);
    float nearY = float(parent.y + FLOOR_FRONT) + _grabY;
    float farY = float(parent.y + FLOOR_BACK) + _grabY * MIN_SCALE;
    float scale = 1;
    if (IsFogged()) {
        if (my > farY)
            scale = MIN_SCALE;
        else if (my < nearY)
            scale = 1;
        else
            scale = (my - nearY) / (farY - nearY) * (MIN_SCALE - 1) + 1;
    }
    int hx = RoundHalfAway(_grabX * scale);
    int hy = RoundHalfAway(_grabY * scale);
    _position = Point(mouse.x - hx - parent.x, mouse.y - hy - parent.y);
}

void BottomControl::PlaceAt(Point position)
{
    _position = position;
    _restPosition = position;
    _glideX = float(position.x);
    _glideY = float(position.y);
}

void BottomControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Remembered even when no drag is on, because "dragIn" takes its grab offset from the last
    // known position.
    RememberMousePos(e->GetMousePos());
    if (_isDragging && !e->IsMouseHandled())
        DragTo();
}

void BottomControl::Update(float dt)
{
    if (_isDragging || (_glideX == float(_restPosition.x) && _glideY == float(_restPosition.y)))
        return;
    float step = dt * _glideSpeed;
    float dx = float(_restPosition.x) - _glideX;
    float dy = float(_restPosition.y) - _glideY;
    float distance = std::sqrt(dx * dx + dy * dy);
    ASSERT_TEXT(distance > 0, "actualDistance > 0");
    if (distance <= step) {
        // Copied exactly, so that the equality test at the top ends the glide.
        _glideX = float(_restPosition.x);
        _glideY = float(_restPosition.y);
        _position = _restPosition;
        return;
    }
    // The fractions are kept here, as adding to the whole-number _position would lose them at
    // every step.
    _glideX += dx / distance * step;
    _glideY += dy / distance * step;
    _position = Point(static_cast<int>(_glideX), static_cast<int>(_glideY));
}

bool BottomControl::ExecuteCommand(const std::string& command)
{
    if (command == "dragIn") {
        _isDragging = true;
        Point mouse = GetLastMousePos();
        RememberGrabOffset(mouse.x, mouse.y);
        _restPosition = _position;
    } else if (command == "drop") {
        _isDragging = false;
        // A valid drop becomes the new rest place. Otherwise the old one stands and the glide
        // starts from the drop point, which "backtrace" does without testing the place.
        if (IsValidPlace(_position.x, _position.y, _tank))
            _restPosition = _position;
        _glideX = float(_position.x);
        _glideY = float(_position.y);
    } else if (command == "backtrace") {
        _isDragging = false;
        _glideX = float(_position.x);
        _glideY = float(_position.y);
    } else if (command == "valid place") {
        return IsValidPlace(_position.x, _position.y, _tank);
    }
    return false;
}
