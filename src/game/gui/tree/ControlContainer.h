#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"

class Control;
class Message;
class MouseDownEvent;
class XmlElement;

// The root of one GUI tree: turns input into event objects, passes them down
// the tree and keeps what lasts between events (mouse position, left button,
// capture). No entry may run inside another; after each one the messages
// posted meanwhile are delivered.
class ControlContainer : public Interface {
public:
    // The most time one update hands the tree: a frame that took longer (a
    // stall, a busy machine) moves the controls on by this much only.
    static constexpr float MAX_STEP_SECONDS = 1.0f;

    // The element is the root of a GUI file; its first child element is the
    // root control.
    explicit ControlContainer(ObjectWeakPointer<XmlElement> xe);
    ~ControlContainer() noexcept(false) override;

    virtual void OnMouseMove(int x, int y);
    virtual void Draw();
    // dt above 1 s is cut to 1 s; it must be positive.
    virtual void Update(float dt);
    // "KeyPress" (negated virtual-key code or character code) and "MouseWheel"
    // ("true" a step up, "false" a step down).
    virtual void OnInputMessage(const Message& message);

    void OnLeftButtonDown(int x, int y);
    void OnLeftButtonUp(int x, int y);
    void OnLeftButtonDoubleClick(int x, int y);
    void OnRightButtonDown(int x, int y);
    void OnRightButtonUp(int x, int y);
    void OnRightButtonDoubleClick(int x, int y);

    // The program's current GUI tree, which the frame updates and draws.
    static ObjectSmartPointer<ControlContainer> GetCurrent();
    // The top of the tree, where walks over the shown controls start.
    ObjectWeakPointer<Control> GetRoot() const { return _root; }
    static void SetCurrent(ObjectSmartPointer<ControlContainer> container);

private:
    template <class Work>
    void Dispatch(Work work);
    void SendMove(int x, int y);
    void PressDispatch(int x, int y, ObjectSmartPointer<MouseDownEvent> e, bool isSecondClick);
    template <class Event>
    void SendRightButton();
    // A capture lasts only while its control confirms it on every move.
    void EndUnconfirmedCapture(bool isCaptureConfirmed);

    bool _isLeftButtonDown = false;
    // The last single press, whose taker a double click's second press asks after.
    ObjectSmartPointer<MouseDownEvent> _lastPress;
    bool _isMouseCaptured = false;
    Point _mousePos;
    ObjectSmartPointer<Control> _root;
    bool _isControlFlowInside = false;
};
