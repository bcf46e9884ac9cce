#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <memory>
#include <string>

class MouseDownEvent;
class PreparedTemplate;
class MouseMoveEvent;
class MouseUpEvent;

// The part every modal dialog layer shares: at most one dialog at a time,
// built on demand from a named or prepared template, fading in, held on
// screen and fading out on "hide"; while it is anything but invisible it
// holds all input, so the controls behind see every press as taken and every
// move, key and character as handled. The layer that owns it draws its own
// veil below the dialog at the strength `GetRate` gives.
class ModalDialogCore {
public:
    enum ShowingState { STATE_INVISIBLE, STATE_STARTING, STATE_SHOWING, STATE_HIDING };

    static constexpr int DEFAULT_MAX_BLACK_ALPHA = 100;

    // Reads "times" (its "starting" and "hiding" seconds) and "maxBlackAlpha"
    // of the layer's element. The dialog's controls are children of `owner`.
    ModalDialogCore(Control& owner, ObjectWeakPointer<XmlElement> xe);
    // A template prepared by "template " must have been made into a dialog.
    ~ModalDialogCore() noexcept(false);
    ModalDialogCore(const ModalDialogCore&) = delete;
    ModalDialogCore& operator=(const ModalDialogCore&) = delete;

    // Takes "instantiate NAME", "template NAME", "defineText [name] value"
    // and "create instance"; false for any other message.
    bool ReceiveDialogMessage(const std::string& message);
    // "invisible", "starting", "showing" or "hiding".
    std::string GetStateName() const;
    ShowingState GetShowingState() const { return _showingState; }
    // The dialog's tree while one is built, else empty.
    ObjectWeakPointer<Control> GetRoot() const { return _rootControl; }

    // Starts the fade-out of a starting or shown dialog; nothing otherwise.
    void Hide();
    // Drops the dialog at once, whatever its state.
    void Clear();

    // How far the dialog is shown, 0 to 1.
    float GetRate() const;
    int GetMaxBlackAlpha() const { return _maxBlackAlpha; }
    // The dialog itself, faded by the rate; nothing while invisible.
    void DrawDialog();
    void Update(float dt);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e);
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e);
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e);

private:
    enum MouseState { MOUSE_NOT_CAPTURED, MOUSE_CAPTURED_BY_THIS, MOUSE_CAPTURED_BY_A_CHILD };

    // Builds the dialog from a filled template and starts the fade-in.
    void Build(ObjectWeakPointer<XmlElement> xml);
    // The controls behind see the event as taken.
    static void Block(ObjectWeakPointer<MouseMoveEvent> e);

    Control& _owner;
    ShowingState _showingState = STATE_INVISIBLE;
    MouseState _mouseState = MOUSE_NOT_CAPTURED;
    float _time = 0;
    float _startingTime = 0;
    float _hidingTime = 0;
    int _maxBlackAlpha = DEFAULT_MAX_BLACK_ALPHA;
    ObjectSmartPointer<Control> _rootControl;
    // Texts defined into it go in as they stand when the dialog is built.
    std::unique_ptr<PreparedTemplate> _currentTemplate;
};
