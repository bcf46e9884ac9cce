/*
 * Turns what a mouse pass does to a wrapped child into calls on the nearest help server above. The
 * OnMouseMove methods hand the real pass to WatchMove, which compares the event's flags before and
 * after it and then either requests help or reports a held press. These calls reach the server
 * while its own OnMouseMove is still running, which is when it collects them. A template name is
 * checked as soon as it is known, in the constructor or on a message, so a later request can rely
 * on it.
 */
#include "game/controls/help/ContextHelpClientControl.h"
#include "game/controls/help/ContextHelpReceiver.h"
#include "game/controls/help/ContextHelpServerControl.h"
#include "game/controls/help/MRContextHelpClientControl.h"
#include "game/controls/help/VariableContextHelpControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/HelpTimes.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Must stay equal to the initial value of _templateName in VariableContextHelpControl; otherwise a
// control that has had no message yet would request a template of that name.
const char* const NO_HELP = "none";

// A missing or unfinished template fails now, not when the mouse first comes.
void CheckHelpTemplate(const std::string& name) { TemplateLib::CheckFullyInstantiated(TemplateLib::GetTemplate(name)); }

ObjectSmartPointer<HelpTimes> ReadTimes(ObjectWeakPointer<XmlElement> xe)
{
    return ObjectSmartPointer<HelpTimes>(new HelpTimes(xe->GetFirstChildElement("times")));
}

// The steps a client takes in a mouse pass: a request when its control took
// the pointer, or the note that its control holds the press.
template <class PassOn, class Request>
void WatchMove(ObjectWeakPointer<MouseMoveEvent> e, ObjectWeakPointer<Control> client, PassOn passOn, Request request)
{
    // Read before the child runs, since only a change during passOn shows that this child took the
    // pointer. Handled before and after means an earlier control has it, so no request follows.
    bool wasHandled = e->IsMouseHandled();
    bool wasConfirmed = e->IsCaptureConfirmed();
    passOn();
    // A captured pass makes no request, even if the child handles the mouse; the server asserts
    // this after its pass.
    if (!e->IsMouseCaptured()) {
        if (!wasHandled && e->IsMouseHandled())
            request();
    } else if (!wasConfirmed && e->IsCaptureConfirmed()) {
        // While a press is held no request names the client, so this note is what lets the server
        // keep a silenced client silent.
        ContextHelpServerControl::FindAbove(client)->SetInactiveParent(client);
    }
}

} // namespace

ContextHelpClientControl::ContextHelpClientControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe)
{
    SetChildFromXml(xe->GetFirstChildElement("controlToMonitor")->GetFirstChildElement());
    _templateName = xe->GetFirstChildElement("controlToShow")->GetStringAttribute("templateName");
    _helpTimes = ReadTimes(xe);
    CheckHelpTemplate(_templateName);
}

ContextHelpClientControl::~ContextHelpClientControl() noexcept(false) { _helpTimes = ObjectSmartPointer<HelpTimes>(); }

ObjectWeakPointer<ContextHelpServerControl> ContextHelpClientControl::FindServer()
{
    return ContextHelpServerControl::FindAbove(ObjectWeakPointer<Control>(this));
}

void ContextHelpClientControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    ObjectWeakPointer<Control> self(this);
    WatchMove(
        e, self, [&] { SingleChildControl::OnMouseMove(e); },
        [&] { FindServer()->RequestHelp(_templateName, self, _helpTimes); });
}

MRContextHelpClientControl::MRContextHelpClientControl(ObjectWeakPointer<Control> parent,
                                                       ObjectWeakPointer<XmlElement> xe)
    : ContextHelpClientControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

void MRContextHelpClientControl::ReceiveMessage(const std::string& message)
{
    if (message != ContextHelpReceiver::HIDE_HELP) {
        MessageReceiver::ReceiveMessage(message);
        return;
    }
    FindServer()->HideHelp(ObjectWeakPointer<Control>(this));
}

VariableContextHelpControl::VariableContextHelpControl(ObjectWeakPointer<Control> parent,
                                                       ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    SetChildFromXml(xe->GetFirstChildElement("controlToMonitor")->GetFirstChildElement());
    _helpTimes = ReadTimes(xe);
}

VariableContextHelpControl::~VariableContextHelpControl() noexcept(false)
{
    _helpTimes = ObjectSmartPointer<HelpTimes>();
}

void VariableContextHelpControl::ReceiveMessage(const std::string& message)
{
    // A panel already on screen stays until the next mouse pass, when the server finds another
    // name, or none, and replaces or drops it.
    _templateName = message;
    if (_templateName != NO_HELP)
        CheckHelpTemplate(_templateName);
}

void VariableContextHelpControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    ObjectWeakPointer<Control> self(this);
    WatchMove(
        e, self, [&] { SingleChildControl::OnMouseMove(e); },
        [&] {
            if (_templateName != NO_HELP)
                ContextHelpServerControl::FindAbove(self)->RequestHelp(_templateName, self, _helpTimes);
        });
}
