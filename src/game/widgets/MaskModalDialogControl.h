#pragma once
#include "game/app/MessageReceiver.h"
#include "game/core/ObjectSmartPointer.h"
#include "game/core/Point.h"
#include "game/core/UsingPointer.h"
#include "game/gui/Control.h"

#include <string>

class Texture;

// A modal dialog layer. On command it builds a dialog from a template, fades
// in a black layer over the whole screen with the dialog above it, keeps every
// input away from the controls behind it while it is up, and on "hide" fades
// both out and lets the dialog go. The black layer may have a hole of a mask
// texture's shape, placed and faded by messages: a spotlight on one spot.
class MaskModalDialogControl : public Control, public MessageReceiver {
public:
    static constexpr int DEFAULT_MAX_BLACK_ALPHA = 100;

    MaskModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MaskModalDialogControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;

private:
    enum MouseState { MOUSE_NOT_CAPTURED, MOUSE_CAPTURED_BY_THIS, MOUSE_CAPTURED_BY_A_CHILD };
    enum ShowingState { STATE_INVISIBLE, STATE_STARTING, STATE_SHOWING, STATE_HIDING };

    // 0 for nothing of the layer and the dialog, 1 for all of them.
    float GetRate() const;
    void BuildDialog(ObjectWeakPointer<XmlElement> xml);
    void Hide();
    void DrawLayer(float rate);
    // While the dialog is up nothing behind it sees the mouse, a key or a character.
    static void Swallow(ObjectWeakPointer<MouseMoveEvent> e);

    MouseState _mouseState = MOUSE_NOT_CAPTURED;
    ShowingState _showingState = STATE_INVISIBLE;
    float _time = 0;
    float _startingTime = 0;
    float _hidingTime = 0;
    int _maxBlackAlpha = DEFAULT_MAX_BLACK_ALPHA;
    ObjectSmartPointer<Control> _rootControl;
    ObjectSmartPointer<XmlElement> _currentTemplate;
    bool _isMask = false;
    UsingPointer<Texture> _mask;
    UsingPointer<Texture> _maskInvert;
    Point _maskPos;
    float _maskAlpha = 1.0f;
};
