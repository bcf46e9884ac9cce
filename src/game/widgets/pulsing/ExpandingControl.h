#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/motion/SplineChangers.h"
#include "game/gui/tree/ClickTargetSource.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/gui/tree/TimedMessageQueue.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/widgets/pulsing/DirectArrow.h"
#include "game/widgets/textures/TextureContainer.h"

#include <string>

// The pop-up panel of hints and tips. It starts invisible; "show" slides it
// in along its key path while it fades in and (with a body) grows; "hide"
// plays the same curves backwards, and a fixed time after each "hide" the
// close message goes out. A press elsewhere, the end of its visible time or
// the first press when it hides by click also hide it. While shown it can
// hold another receiver paused. A panel with a body can be dragged. Every
// panel draws a pulsing arrow at a point of the screen.
class ExpandingControl : public FixedChildrenListControl,
                         public MousePosRememberer,
                         public MessageReceiver,
                         public TextureContainer,
                         public PathMover,
                         public ClickTargetSource {
public:
    enum State { INVISIBLE_STATE = 0, SHOWING_STATE = 1, VISIBLE_STATE = 2, HIDING_STATE = 3 };

    ExpandingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;
    // A window that hides by a click offers its pictures to be clicked.
    void ForEachClickTarget(const Visit& visit) override;

    // Whether the remembered mouse position is on the body or a decoration;
    // never for a panel without a body or one that does not move.
    bool IsMouseOnPanel();
    Rect GetBottomRect();

    int GetState() const { return _state; }
    bool IsInDragging() const { return _isInDragging; }
    std::size_t GetPendingCloseMessages() const { return _delayedMessages.Count(); }

private:
    void DrawBody();
    // The progress of the curves: forwards while showing, backwards while hiding.
    float GetProgress() const;
    void StartTimer(float life);
    void MoveScreenPosTo(Point screenPos);

    TimedMessageQueue _delayedMessages;
    ObjectSmartPointer<TextureMesh> _topMesh;
    UsingPointer<Texture> _bottomTexture;
    AlphaChanger _alphaChanger;
    ScaleChanger _scaleChanger;
    int _height = 0;
    bool _isInDragging = false;
    Point _dragShift;
    Point _dragStartMousePos;
    bool _isMoved = false;
    bool _hasPauseReceiver = false;
    std::string _pauseReceiver;
    ObjectSmartPointer<DirectArrow> _directArrow;
    int _state = INVISIBLE_STATE;
    float _showTime;
    float _hideTime;
    float _waitTime;
    ObjectSmartPointer<FlarePosition> _stateTimer;
    std::string _onCloseReceiver;
    std::string _onCloseMessage;
    float _visibleTime;
    // Held as a number, as the data's switch always was: anything but 0 is set.
    float _movable;
    bool _hideByClick;
};
