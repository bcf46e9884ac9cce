#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <vector>

// A slide show of panels ("frame" elements), each shown for its own pause and
// cross-faded into the next over the last "replaceTime" seconds. A press on a
// skippable frame fast-forwards to the start of the next one. After the last
// frame nothing is drawn, unless "stayLastFrame" keeps it for ever.
class FrameChangerControl : public Control {
public:
    FrameChangerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~FrameChangerControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float dt) override;

    int GetIndex() const { return _index; }
    // Seconds left of the current frame; 0 when none is current.
    float GetRemaining() const;

private:
    struct Timing {
        float _remaining;
        bool _skippable;
    };

    int FrameCount() const { return static_cast<int>(_frames.size()); }
    void UpdateFrame(int i, float dt);

    float _replaceTime;
    bool _stayLastFrame;
    std::vector<ObjectSmartPointer<FixedChildrenListControl>> _frames;
    std::vector<Timing> _timings;
    int _index = 0;
    // The index advanced in the last update.
    bool _changed = false;
};
