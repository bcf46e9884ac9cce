#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"
#include "game/media/textures/Texture.h"

#include <string>

// The visible part of a drag that another control runs and holds the mouse
// for: "show " + texture id puts the picture on the pointer, "reply to " +
// receiver names whom to tell, and the drop (a release after the pointer
// moved more than a few units, or a right click) is sent there as "mouse up".
class McMovableTextureControl : public Control, public MessageReceiver, public MousePosRememberer {
public:
    McMovableTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float) override {}
    void ReceiveMessage(const std::string& message) override;

    bool IsDragging() const { return _texture != NULL; }
    bool IsMoved() const { return _isMoved; }

private:
    // Sends "mouse up" and goes idle.
    void Drop();

    UsingPointer<Texture> _texture;
    std::string _replyTo;
    Point _startPos;
    bool _isMoved = false;
    float _moveThreshold;
};
