#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/gui/motion/CommonMovingControl.h"
#include "game/gui/motion/InOutTrip.h"

// Slides and zooms its children between two named places, "in" and "out",
// with the pace of an easing curve taken from a template. The move and the
// zoom apply to drawing only: input reaches the children at their unmoved
// places. It starts at one of its ends.
class ZoomAndMoveControl : public CommonMovingControl {
public:
    ZoomAndMoveControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    bool IsMoving() override;
    void StopMoving() override;
    // "in", "out", or either followed by " strictly" to jump there at once.
    void StartMoving(const std::string& target) override;

    FPoint GetCurrentPos() const { return _currentPos; }
    float GetCurrentXZoom() const { return _currentXZoom; }
    float GetCurrentYZoom() const { return _currentYZoom; }

private:
    void ReadNamedZooms(ObjectWeakPointer<XmlElement> xe, bool isUniformZoom);
    void JumpTo(float progress);
    void ApplyTrip();

    FPoint _currentPos;
    InOutTrip _trip;
    float _currentXZoom = 1;
    float _inXZoom = 1;
    float _outXZoom = 1;
    float _currentYZoom = 1;
    float _inYZoom = 1;
    float _outYZoom = 1;
};
