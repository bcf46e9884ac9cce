#pragma once
#include "game/gui/events/MousePosRememberer.h"
#include "game/tank/scene/ZOrderClientControl.h"

#include <string>

// A decoration standing on the tank's floor. Its floor place sets its depth,
// scale and fog; the player may drag it, and where it may stand is fixed per
// tank. A drop outside the allowed floor lets it glide back to where it rested.
class BottomControl : public ZOrderClientControl, public MousePosRememberer {
public:
    // Drawing scale of an item at the back of the floor.
    static constexpr float MIN_SCALE = 0.6f;
    // The floor runs from the front edge (y 20) to the back (y 300).
    static constexpr int FLOOR_FRONT = 20;
    static constexpr int FLOOR_BACK = 300;
    // An item's position must lie within this reach either way of the
    // origin: the depth is taken from it on that condition.
    static constexpr int POSITION_LIMIT = 2048;
    // The floor's width, cut into columns, each with its own back edge.
    static constexpr int FLOOR_WIDTH = 800;

    BottomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~BottomControl() noexcept(false) override {}

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    // Glides towards the rest position.
    void Update(float dt) override;
    float GetDepth() override;
    // "dragIn", "drop", "backtrace" and the query "valid place".
    bool ExecuteCommand(const std::string& command) override;
    // Whether the picture is solid at the local point.
    virtual bool IsOpaqueAt(int x, int y) = 0;

    float GetDepthScale() const;
    // Whether an item may stand at the floor point in the tank (1 to 3;
    // any other tank has no floor to stand on).
    static bool IsValidPlace(int x, int y, int tank);
    // Whether the tank has a floor that items stand on (tanks 1 to 3).
    static bool HasFloor(int tank);
    // The farthest-back floor y at which an item may stand at x in the tank;
    // the back of the floor in a tank without a floor of its own.
    static int FloorBackAt(int x, int tank);
    void RememberGrabOffset(int mouseX, int mouseY);
    void DragTo();
    // Sets the item down at rest at the position (a restored or newly made item).
    void PlaceAt(Point position);

    const std::string& GetShopId() const { return _tankItemId; }
    const std::string& GetIconTextureId() const { return _iconTextureId; }
    bool IsDragging() const { return _isDragging; }
    Point GetPosition() const { return _position; }
    Point GetRestPosition() const { return _restPosition; }
    int GetGroundLine() const { return _groundLine; }
    int GetTank() const { return _tank; }

private:
    Point _restPosition;
    float _glideX;
    float _glideY;
    int _groundLine = 0;
    float _grabX = 0;
    float _grabY = 0;
    std::string _tankItemId = "not shop's item";
    float _glideSpeed = 1000.0f;
    std::string _iconTextureId;
    bool _isDragging = false;
    int _tank = 0;
};
