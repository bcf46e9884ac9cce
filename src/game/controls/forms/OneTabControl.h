#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/HoverPress.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/media/textures/Texture.h"

// One tab of a tab set, with children drawn over it: the front picture for
// the selected tab, the rear one for the others and the active one for a rear
// tab under the mouse. The tab only hovers and holds presses; its tab set
// makes the selected tab Front for the length of each of its own calls and
// reads the capture to learn that a tab was chosen. Element "textures"
// (frontId, rearId, activeId).
class OneTabControl : public FixedChildrenListControl, public MousePosRememberer {
public:
    enum TabState { FRONT = 0, REAR = 1, ACTIVE = 2 };

    OneTabControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~OneTabControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

    TabState GetTabState() const { return _tabState; }
    // For the tab set: Front around its calls, Rear again afterwards.
    void SetTabState(TabState state) { _tabState = state; }
    bool IsMouseCapturedByThis() const { return _hoverPress.IsHeld(); }

protected:
    bool IsMouseInFrontTexture();
    bool IsMouseInRearTexture();
    bool IsMouseInActiveTexture();

private:
    bool IsMouseIn(const UsingPointer<Texture>& texture);
    // The picture of the present state.
    const UsingPointer<Texture>& StateTexture() const;

    TabState _tabState = REAR;
    UsingPointer<Texture> _frontTexture;
    UsingPointer<Texture> _rearTexture;
    UsingPointer<Texture> _activeTexture;
    HoverPress _hoverPress;
};
