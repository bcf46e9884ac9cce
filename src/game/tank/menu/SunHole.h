#pragma once
#include "game/core/geometry/CyclicFloat.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/Control.h"

class Animation;
class TextureMesh;

// A patch of moving caustic light over a picture: the frames of an animation
// played in a loop and added to what lies below, in a quadrilateral ("rect")
// or a triangle. The frames must repeat across their texture window, so the
// animation is declared with repeating addressing. Takes no mouse input.
class SunHole : public Control {
public:
    static constexpr float DEFAULT_FRAME_TIME = 0.08f;
    // The upward creep of "move" "up" goes through one unit in this time.
    static constexpr float DRIFT_PERIOD = 8.0f;

    SunHole(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SunHole() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float dt) override;

    int GetFrame() const { return _frame; }
    bool IsRect() const { return _isRect; }
    bool IsTriangle() const { return _isTriangle; }
    // Rect mode only.
    TextureMesh& GetMesh() { return *_mesh.operator->(); }

private:
    void BuildRect(ObjectWeakPointer<XmlElement> rect);

    UsingPointer<Animation> _animation;
    ObjectSmartPointer<TextureMesh> _mesh;
    float _frameTime = DEFAULT_FRAME_TIME;
    int _frame = 0;
    float _time = 0;
    FPoint _triangle[3];
    CyclicFloat _drift{DRIFT_PERIOD};
    bool _isRect = false;
    bool _isTriangle = false;
    bool _moveUp = false;
};
