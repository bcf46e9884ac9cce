/*
 * Keeps a list of controls that messages build and remove, and hands input, drawing and updates on
 * to them. Building takes messages in order: one names a template, held in _currentTemplate, any
 * number of texts fill it, and a create message turns it into a child and empties the slot.
 * PassGuarded marks the time when the list is being walked; removals are refused then, while
 * insertions and closing marks are accepted. A closing child stays in the list until Update, after
 * its own pass, finds nothing in it moving.
 */
#include "game/controls/containers/MutableChildrenListControl.h"

#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/controls/forms/DefineTextMessage.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/core/time/TimePauser.h"
#include "game/gui/events/CharEvent.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/motion/CommonMovingControl.h"
#include "game/gui/templates/PreparedTemplate.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cstdio>
#include <iterator>

namespace {

// "%d" of the text; an unreadable number gives -1, which every index check refuses.
int ReadIndex(const std::string& text)
{
    int index = -1;
    if (std::sscanf(text.c_str(), "%d", &index) != 1)
        return -1;
    return index;
}

// Whether a panel in the control, or the control itself, is on its way.
bool IsAnythingMoving(ObjectWeakPointer<Control> control)
{
    auto* mover = dynamic_cast<CommonMovingControl*>(control.GetUnchecked());
    if (mover != nullptr && mover->IsMoving())
        return true;
    bool moving = false;
    control->ForEachShownChild([&moving](ObjectWeakPointer<Control> child) {
        // The visit cannot be broken off, so once a mover is found the remaining children are just
        // passed over.
        if (!moving)
            moving = IsAnythingMoving(child);
    });
    return moving;
}

} // namespace

MutableChildrenListControl::MutableChildrenListControl(ObjectWeakPointer<Control> parent,
                                                       ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

MutableChildrenListControl::~MutableChildrenListControl() noexcept(false)
{
    // A template still held here means that a building sequence was begun without its create
    // message.
    ASSERT_TEXT(_currentTemplate == nullptr, "_currentTemplate == NULL");
    _children.clear();
}

template <class Pass>
void MutableChildrenListControl::PassGuarded(Pass pass)
{
    // Passes over the same list must not nest. The flag is cleared by a destructor, so a pass that
    // ends in an exception does not leave the list refusing removals afterwards.
    ASSERT(!_isControlFlowInside);
    struct Inside {
        bool& flag;
        ~Inside() { flag = false; }
    } inside{_isControlFlowInside};
    _isControlFlowInside = true;
    pass();
}

// The set holds bare addresses, so a child that leaves _children must leave _closing too;
// otherwise a later control built at the same address would count as closing.
bool MutableChildrenListControl::IsClosing(const ObjectSmartPointer<Control>& child) const
{
    return _closing.count(child.GetUnchecked()) > 0;
}

void MutableChildrenListControl::TakePress(ObjectWeakPointer<MouseDownEvent> e)
{
    // Input comes from the top down, so a press captured by now was taken by a child above this
    // one, and its release is not the list's business.
    if (e->IsMouseCaptured())
        return;
    e->SetMouseCaptured();
    _isPressTaken = true;
}

// As a glass: the mouse is over it, and no key or character goes further.
void MutableChildrenListControl::TakeMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Each mark is set only if it is not there yet, since a child higher up may have handled the
    // event first. A key or character event arrives as a kind of mouse move, which the casts below
    // find out.
    if (!e->IsMouseHandled())
        e->SetMouseHandled();
    auto* key = dynamic_cast<KeyDownEvent*>(e.GetUnchecked());
    if (key != nullptr && !key->IsKeyHandled())
        key->SetKeyHandled();
    auto* character = dynamic_cast<CharEvent*>(e.GetUnchecked());
    if (character != nullptr && !character->IsCharHandled())
        character->SetCharHandled();
}

void MutableChildrenListControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    PassGuarded([&] {
        // The walk does not stop at a closing child: those beneath still get the event, but find
        // it captured.
        for (auto i = _children.rbegin(); i != _children.rend(); ++i)
            if (IsClosing(*i))
                TakePress(e);
            else
                (*i)->OnMouseDown(e);
    });
}

void MutableChildrenListControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    // The press taken over a closing child is released here, even if that
    // child has gone meanwhile.
    if (_isPressTaken) {
        if (e->IsMouseCaptured())
            e->ReleaseCapture();
        _isPressTaken = false;
    }
    PassGuarded([&] {
        for (auto i = _children.rbegin(); i != _children.rend(); ++i)
            if (!IsClosing(*i))
                (*i)->OnMouseUp(e);
    });
}

void MutableChildrenListControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // While the list holds a press it confirms the capture at each move. If the capture is gone,
    // the press is forgotten, so that a later release is not mistaken for its end.
    if (_isPressTaken) {
        if (e->IsMouseCaptured())
            e->ConfirmCapture();
        else
            _isPressTaken = false;
    }
    PassGuarded([&] {
        for (auto i = _children.rbegin(); i != _children.rend(); ++i)
            if (IsClosing(*i))
                TakeMove(e);
            else
                (*i)->OnMouseMove(e);
    });
}

void MutableChildrenListControl::Draw()
{
    PassGuarded([&] {
        for (auto& child : _children)
            child->Draw();
    });
}

void MutableChildrenListControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    // Closing children are visited too, as they are still drawn. This walk sets no flag, so a
    // visitor must not remove children.
    for (auto& child : _children)
        visit(child);
}

void MutableChildrenListControl::Update(float dt)
{
    PassGuarded([&] {
        for (auto& child : _children)
            child->Update(dt);
    });
    // Done after the pass, when children may be removed; a panel that stopped in this very update
    // lets its child go at once.
    LetClosedChildrenGo();
}

void MutableChildrenListControl::LetClosedChildrenGo()
{
    if (_closing.empty())
        return;
    TimePauser pause;
    for (auto i = _children.begin(); i != _children.end();) {
        if (IsClosing(*i) && !IsAnythingMoving(*i))
            i = Erase(i);
        else
            ++i;
    }
}

// The conditions are repeated in the result, so the caller gets a refusal even if a failed check
// lets the code go on. With three children the indexes 0 to 2 are accepted; the -1 of an
// unreadable number is not.
bool MutableChildrenListControl::MayChange(int index) const
{
    ASSERT(!_isControlFlowInside);
    ASSERT(index >= 0);
    ASSERT(index < (int)_children.size());
    return !_isControlFlowInside && index >= 0 && index < (int)_children.size();
}

// Counts up from the bottom child, which is 0. With three children, index 3 gives the end, a place
// to insert at but no child to erase.
MutableChildrenListControl::Children::iterator MutableChildrenListControl::At(int index, bool allowEnd)
{
    Children::iterator i = _children.begin();
    for (int step = 0; step < index; ++step) {
        ASSERT(i != _children.end());
        if (i == _children.end())
            return i;
        ++i;
    }
    if (!allowEnd)
        ASSERT(i != _children.end());
    return i;
}

// The new child goes directly below the given place: the end puts it on top, the beginning at the
// bottom. The template is used up, so the next instance needs a template message of its own.
void MutableChildrenListControl::CreateInstance(Children::iterator where)
{
    ASSERT_TEXT(_currentTemplate != nullptr, "_currentTemplate != NULL");
    if (_currentTemplate == nullptr)
        return;
    ObjectSmartPointer<XmlElement> filled = _currentTemplate->Instantiate();
    filled->VisitTree();
    // Inserting never moves the other children, so a pass running now goes on.
    _children.insert(where, CreateControl(ObjectWeakPointer<Control>(this), filled));
    _currentTemplate.reset();
}

MutableChildrenListControl::Children::iterator MutableChildrenListControl::Erase(Children::iterator child)
{
    // The mark goes first, while the child still exists to give its address.
    _closing.erase(child->GetUnchecked());
    return _children.erase(child);
}

void MutableChildrenListControl::DefineText(const std::string& text)
{
    // Texts are accepted only between a template message and the create message that uses it up.
    ASSERT_TEXT(_currentTemplate != nullptr, "_currentTemplate != NULL");
    if (_currentTemplate == nullptr)
        return;
    DefineTextMessage(*_currentTemplate, text);
}

void MutableChildrenListControl::ReceiveMessage(const std::string& message)
{
    // A copy, because a matching head is cut off in place: "erase child at 2" leaves "2" for
    // ReadIndex. The whole-message comparisons need the uncut original.
    std::string text = message;
    if (message == InstanceHolderReceiver::CLEAR_CHILDREN) {
        ASSERT_TEXT(_currentTemplate == nullptr, "_currentTemplate == NULL");
        ASSERT(!_isControlFlowInside);
        if (_isControlFlowInside)
            return;
        TimePauser pause;
        _closing.clear();
        _children.clear();
    } else if (message == InstanceHolderReceiver::CLOSE_CHILDREN) {
        // Each goes at the first update that finds nothing in it moving.
        for (const auto& child : _children)
            _closing.insert(child.GetUnchecked());
    } else if (String::IsHeadCut(text, InstanceHolderReceiver::TEMPLATE)) {
        // One instance is prepared at a time; the previous one must have been created before
        // another template is named.
        ASSERT_TEXT(_currentTemplate == nullptr, "_currentTemplate == NULL");
        const std::string& templateName = text;
        ASSERT(templateName != "");
        ObjectSmartPointer<XmlElement> copy = TemplateLib::TryGetTemplate(templateName, true);
        ASSERT(copy != NULL);
        if (copy != NULL)
            _currentTemplate.reset(new PreparedTemplate(copy, templateName));
    } else if (String::IsHeadCut(text, InstanceHolderReceiver::DEFINE_TEXT)) {
        DefineText(text);
    } else if (message == InstanceHolderReceiver::CREATE_TOP_INSTANCE) {
        CreateInstance(_children.end());
    } else if (message == "create bottom instance") {
        CreateInstance(_children.begin());
    } else if (String::IsHeadCut(text, "create instance before ")) {
        int index = ReadIndex(text);
        ASSERT(index >= 0);
        // One past the last index is allowed here: with two children, "create instance before 2"
        // puts the new one on top.
        ASSERT(index <= (int)_children.size());
        if (index < 0 || index > (int)_children.size())
            return;
        CreateInstance(At(index, true));
    } else if (message == InstanceHolderReceiver::ERASE_TOP_CHILD || message == "erase bottom child") {
        ASSERT(!_isControlFlowInside);
        ASSERT(_children.size() > 0);
        if (_isControlFlowInside || _children.empty())
            return;
        Erase(message == InstanceHolderReceiver::ERASE_TOP_CHILD ? std::prev(_children.end()) : _children.begin());
    } else if (String::IsHeadCut(text, "erase child at ")) {
        int index = ReadIndex(text);
        if (!MayChange(index))
            return;
        Erase(At(index, false));
    } else if (String::IsHeadCut(text, "create instance replacing ")) {
        int index = ReadIndex(text);
        if (!MayChange(index))
            return;
        Children::iterator i = At(index, false);
        ASSERT(*i != NULL);
        // Checked before the old child is touched, so that a missing template leaves the list as
        // it was.
        ASSERT_TEXT(_currentTemplate != nullptr, "_currentTemplate != NULL");
        if (_currentTemplate == nullptr)
            return;
        // The old child goes before its replacement is built.
        _closing.erase(i->GetUnchecked());
        *i = ObjectSmartPointer<Control>();
        // The iterator now stands at the next child up, so the new one takes over the old index:
        // replacing 1 of 0, 1, 2 inserts just below the former 2.
        i = _children.erase(i);
        CreateInstance(i);
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}
