#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"

#include <list>
#include <memory>
#include <set>
#include <string>

class PreparedTemplate;

// A container whose children are template instances made and removed by
// messages. The list runs from bottom to top: drawing bottom first, input top
// first. Children can only be removed between passes, so a child reacting to
// its own input posts such messages ("post:").
//
// A child may close instead of going at once ("close children list"): a
// dialog whose panel slides away stays on screen until the panel has gone,
// and meanwhile stands as a glass over everything under it. Whatever reaches
// it, a press, a hover, a key, is taken there, by neither its own controls
// (they are leaving) nor those beneath: a person's click aimed at the closing
// dialog (the third click of a triple click on its OK) must not press the
// menu's button that the dialog covered.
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
    Children::iterator Erase(Children::iterator child);
    bool IsClosing(const ObjectSmartPointer<Control>& child) const;
    // The closing children whose panels have all stopped go.
    void LetClosedChildrenGo();
    // The list's glass over a closing child.
    void TakePress(ObjectWeakPointer<MouseDownEvent> e);
    void TakeMove(ObjectWeakPointer<MouseMoveEvent> e);

    Children _children;
    // The closing children among them.
    std::set<const Control*> _closing;
    // A press that the glass of a closing child took, until its release.
    bool _isPressTaken = false;
    // Its values go in when the instance is built, never searched for
    // parameters: item texts such as player names may hold brackets.
    std::unique_ptr<PreparedTemplate> _currentTemplate;
    bool _isControlFlowInside = false;
};
