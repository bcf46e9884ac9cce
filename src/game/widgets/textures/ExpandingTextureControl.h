#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/pictures/SingleTextureControl.h"
#include "game/core/curves/SplinePath.h"

// A picture that pops up on "show": it grows and fades in for a second, stays
// for three and shrinks and fades out for one, all about its centre with its
// children. A press that no other control took starts the shrinking early.
class ExpandingTextureControl : public SingleTextureControl, public MessageReceiver {
public:
    ExpandingTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    float GetTime() const { return _time; }
    // The picture's scale at the share a (0..1) of its growing.
    float ScaleAt(float a) const { return _scaleSpline.getGlobalFrame(a); }

private:
    float _expandingStartTime;
    float _expandingFinishTime;
    float _shrinkingStartTime;
    float _shrinkingFinishTime;
    float _time;
    SplinePath<float> _scaleSpline;
};
