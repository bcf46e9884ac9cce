#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/buttons/HoverPress.h"
#include "game/core/geometry/Color.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"

#include <string>

class CharEvent;
class KeyDownEvent;

// The one-line text field (player and tank names, money entry). The text is
// UTF-8, centred on the position in a bitmap font, at most "width" pixels wide
// when typed. There is no focus: every key and character that reaches the
// field unhandled edits it, and those it takes are marked handled, so the
// first field in input order gets the typing. Scripts set the text with
// "set value " + text and read it with the query "get value".
class EditControl : public Control, public MessageReceiver, public MousePosRememberer {
public:
    EditControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;

    // What the field shows: its text as typed, in its font.
    const std::string& GetText() const { return _value; }
    const std::string& GetFontName() const { return _fontName; }
    // The field's width: a text wider than it shows its end, clipped to it.
    int GetWidth() const { return _width; }

private:
    // Left edge of the text as drawn: centred on the screen position.
    int GetTextLeft(int screenX);
    bool IsMouseInArea();
    // The character boundary nearest to the mouse, the first one on a tie.
    void PlaceCursorByMouse();
    void OnKey(KeyDownEvent& key);
    void OnChar(CharEvent& character);
    void CheckCursorRange();

    int _width;
    std::string _fontName;
    std::string _value;
    unsigned _cursorPos = 0;
    // Blink phase in [0, 1).
    float _cursorTime = 0;
    float _cursorPeriod = 1.0f;
    int _cursorWidth;
    Color _cursorColor;
    bool _isCursorEnabled = true;
    HoverPress _press;
    // Bytes of the program's code page that typing must not insert.
    std::string _disallowedSymbols;
};
