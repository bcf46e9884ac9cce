/*
 * Four small controls that add a switch or a tint to a base class and leave the remaining work to
 * it. The first asks a stored boolean before it forwards an event, an update or a drawing. The
 * second keeps its own flag, set by messages, and tests it only when it draws. The third turns
 * messages into changes of the button's state, and the last sets a colour around the drawing of
 * its children.
 */
#include "game/widgets/switched/ColorControl.h"
#include "game/widgets/switched/ControllableButtonControl.h"
#include "game/widgets/switched/IfControl.h"
#include "game/widgets/switched/MessageDrawControl.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const std::string GLOBAL_PREFIX = "global:";
const std::string LOCAL_PREFIX = "local:";

// compare shortens the range to the text's length, so a text shorter than the prefix, even an
// empty one, is simply unequal and needs no length test.
bool HasPrefix(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// IfControl

IfControl::IfControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    std::string name = xe->GetStringAttribute("variable");
    bool defaultValue = xe->GetBoolAttributeOrDef("default", false);
    // The prefix picks the store and is cut off the name: "global:sound" becomes the variable
    // "sound" of the Global store, "local:sound" the one of the Local store.
    if (HasPrefix(name, GLOBAL_PREFIX))
        _condition = ObjectSmartPointer<Variable<bool>>(
            new PermanentVariableOrDef<Global, bool>(name.substr(GLOBAL_PREFIX.size()), defaultValue));
    else if (HasPrefix(name, LOCAL_PREFIX))
        _condition = ObjectSmartPointer<Variable<bool>>(
            new PermanentVariableOrDef<Local, bool>(name.substr(LOCAL_PREFIX.size()), defaultValue));
    else
        ASSERT_TEXT(false, "the <IfControl> variable \"" + name + "\" starts with neither \"" + GLOBAL_PREFIX +
                               "\" nor \"" + LOCAL_PREFIX + "\"");
    // An undefined name takes the default now, so that the store shows it.
    _condition->GetValue();
}

IfControl::~IfControl() noexcept(false) {}

void IfControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (IsOn())
        FixedChildrenListControl::OnMouseDown(e);
}

// Each event is judged by the value at its own moment, so a press and its release may be treated
// differently when the variable changes between them.
void IfControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (IsOn())
        FixedChildrenListControl::OnMouseUp(e);
}

void IfControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (IsOn())
        FixedChildrenListControl::OnMouseMove(e);
}

void IfControl::Draw()
{
    if (IsOn())
        FixedChildrenListControl::Draw();
}

void IfControl::Update(float dt)
{
    // The dt of a switched-off frame is dropped, not saved up: the children go on from where they
    // stopped.
    if (IsOn())
        FixedChildrenListControl::Update(dt);
}

// MessageDrawControl

MessageDrawControl::MessageDrawControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

MessageDrawControl::~MessageDrawControl() noexcept(false) {}

void MessageDrawControl::Draw()
{
    if (_isVisible)
        FixedChildrenListControl::Draw();
}

void MessageDrawControl::ReceiveMessage(const std::string& message)
{
    // This calls the base class directly, past the _isVisible test, and draws inside the call. The
    // picture therefore lands at that point of the drawing order, with the device state the sender
    // has set.
    if (message == "draw")
        FixedChildrenListControl::Draw();
    else if (message == "hide")
        _isVisible = false;
    else if (message == "show")
        _isVisible = true;
    else
        ASSERT_TEXT(false, "the <MessageDrawControl> element \"" + GetReceiverName() + "\" knows no message \"" +
                               message + "\"");
}

// ControllableButtonControl

ControllableButtonControl::ControllableButtonControl(ObjectWeakPointer<Control> parent,
                                                     ObjectWeakPointer<XmlElement> xe)
    : MessageButtonControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

ControllableButtonControl::~ControllableButtonControl() noexcept(false) {}

void ControllableButtonControl::ReceiveMessage(const std::string& message)
{
    if (message == "Enable") {
        // Only a disabled button is reset. Without this test, a repeated "Enable" would throw a
        // hovered or pressed button back to its normal state.
        if (GetState() == DISABLED)
            SetNormalState();
    } else if (message == "Disable") {
        if (GetState() != DISABLED)
            SetDisabledState();
    } else {
        ASSERT_TEXT(false, "the <ControllableButtonControl> element \"" + GetReceiverName() + "\" knows no message \"" +
                               message + "\"");
    }
}

// ColorControl

ColorControl::ColorControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), _color(xe->GetColorAttribute("color"))
{
}

void ColorControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    // The colour stays pushed just for the children; the pop after them keeps the tint off the
    // controls drawn next.
    device.PushColor(_color);
    FixedChildrenListControl::Draw();
    device.PopColor();
}
