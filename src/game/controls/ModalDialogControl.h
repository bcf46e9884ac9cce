#pragma once
#include "game/app/MessageReceiver.h"
#include "game/core/ObjectSmartPointer.h"
#include "game/gui/Control.h"

#include <string>

class XmlElement;

// Shows at most one dialog at a time, built on demand from a named template,
// fading in over a black veil across the whole screen and out again on
// "hide". While it is anything but invisible it holds all input: the controls
// behind it see every press as taken and every move, key and character as
// handled. Screens put it first in their container, so it is drawn on top
// and asked first.
class ModalDialogControl : public Control, public MessageReceiver {
public:
    enum ShowingState { STATE_INVISIBLE, STATE_STARTING, STATE_SHOWING, STATE_HIDING };
    enum MouseState { MOUSE_NOT_CAPTURED, MOUSE_CAPTURED_BY_THIS, MOUSE_CAPTURED_BY_A_CHILD };

    ModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ModalDialogControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    void ReceiveMessage(const std::string& message) override;
    // "get state": "invisible", "starting", "showing" or "hiding".
    std::string ReceiveMessageReply(const std::string& query) override;

private:
    // Builds the dialog from a filled template and starts the fade-in.
    void Instantiate(ObjectWeakPointer<XmlElement> xml);
    void DefineText(const std::string& definition);
    void Hide();
    void Clear();
    // How far the dialog is shown, 0 to 1.
    float GetRate();
    // The controls behind see the event as taken.
    static void Block(ObjectWeakPointer<MouseMoveEvent> e);

    ShowingState _showingState = STATE_INVISIBLE;
    MouseState _mouseState = MOUSE_NOT_CAPTURED;
    float _time = 0;
    float _startingTime;
    float _hidingTime;
    int _maxBlackAlpha;
    ObjectSmartPointer<Control> _rootControl;
    ObjectSmartPointer<XmlElement> _currentTemplate;
};
