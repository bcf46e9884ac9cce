#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"

#include <list>
#include <memory>
#include <string>

class PreparedTemplate;

// A container whose children are template instances made and removed by
// messages. The list runs from bottom to top: drawing bottom first, input top
// first. Children can only be removed between passes, so a child reacting to
// its own input posts such messages ("post:").
class MutableChildrenListControl : public Control, public MessageReceiver {
public:
    MutableChildrenListControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MutableChildrenListControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;

    void ReceiveMessage(const std::string& message) override;

    using Children = std::list<ObjectSmartPointer<Control>>;

private:
    template <class Pass>
    void PassGuarded(Pass pass);
    void CreateInstance(Children::iterator where);
    // The child at the index; the end is allowed only when allowEnd.
    Children::iterator At(int index, bool allowEnd);
    // Whether a message may change the child at the index: never during a
    // pass, and only a child that exists. Either miss is a failed check.
    bool MayChange(int index) const;
    void DefineText(const std::string& text);

    Children _children;
    // Its values go in when the instance is built, never searched for
    // parameters: item texts such as player names may hold brackets.
    std::unique_ptr<PreparedTemplate> _currentTemplate;
    bool _isControlFlowInside = false;
};
