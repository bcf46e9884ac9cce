/*
 * Keeps one help panel in step with the mouse: OnMouseMove decides which panel exists, Update when
 * it may appear, and Draw turns the elapsed _time into opacity. During a pass the clients' calls
 * fill fields that OnMouseMove emptied just before, and once the children return it compares the
 * result with the previous pass. _time links the three methods: it is 0 while a panel waits or
 * none exists, and above 0 once the panel is visible.
 */
#include "game/controls/help/ContextHelpServerControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/HelpTimes.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Weak links are compared by the object they name, empty ones being equal.
bool Same(const ObjectWeakPointer<Control>& a, const ObjectWeakPointer<Control>& b)
{
    return a.GetLinkInfo() == b.GetLinkInfo();
}

} // namespace

// Released in the body because _helpControl is declared first and would otherwise be the last
// member to go.
ContextHelpServerControl::~ContextHelpServerControl() noexcept(false) { _helpControl = ObjectSmartPointer<Control>(); }

ObjectWeakPointer<ContextHelpServerControl> ContextHelpServerControl::FindAbove(ObjectWeakPointer<Control> client)
{
    ObjectWeakPointer<Control> parent = client->GetParent();
    for (;;) {
        ASSERT(parent != NULL);
        if (parent == NULL)
            return ObjectWeakPointer<ContextHelpServerControl>();
        if (parent.IsKindOf<ContextHelpServerControl>())
            return parent.DynamicCast<ContextHelpServerControl>();
        parent = parent->GetParent();
    }
}

void ContextHelpServerControl::RequestHelp(const std::string& templateName, ObjectWeakPointer<Control> requester,
                                           ObjectWeakPointer<HelpTimes> times)
{
    ASSERT(templateName != "");
    ASSERT(_newTemplateName == "");
    _newTemplateName = templateName;
    _requester = requester;
    _requesterTimes = times;
}

void ContextHelpServerControl::SetInactiveParent(ObjectWeakPointer<Control> parent)
{
    ASSERT(_inactiveParent == NULL);
    ASSERT(parent != NULL);
    _inactiveParent = parent;
}

void ContextHelpServerControl::HideHelp(ObjectWeakPointer<Control> parent)
{
    ASSERT(parent != NULL);
    _hiddenClient = parent;
}

void ContextHelpServerControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> mouseEvent)
{
    std::string previousName = _newTemplateName;
    ObjectWeakPointer<Control> previousRequester = _requester;
    // Only the name is cleared, which also lets RequestHelp accept a new one; _requester keeps its
    // old value through a pass without a request.
    _newTemplateName = "";
    _inactiveParent = ObjectWeakPointer<Control>();

    FixedChildrenListControl::OnMouseMove(mouseEvent);
    ASSERT(!(mouseEvent->IsMouseCaptured() && _newTemplateName != ""));

    // A hidden client stays hidden while the mouse stays over it or while it
    // holds the press; anything else ends that.
    if (_requester != NULL && !Same(_requester, _hiddenClient))
        _hiddenClient = ObjectWeakPointer<Control>();
    // The block below empties _requester for a hidden client, so during a held press only
    // _inactiveParent still names it.
    if (!Same(_hiddenClient, _requester) && !Same(_hiddenClient, _inactiveParent))
        _hiddenClient = ObjectWeakPointer<Control>();
    if (Same(_hiddenClient, _requester)) {
        _requester = ObjectWeakPointer<Control>();
        _newTemplateName = "";
    }

    // The same template for the same client leaves the panel and its fade alone; the same template
    // for another client rebuilds it, as the panel is created under its requester.
    if (_newTemplateName != previousName || !Same(_requester, previousRequester)) {
        if (previousName != "" && _time > 0)
            _timeSinceHelpShown = 0;
        if (_newTemplateName == "")
            _helpControl = ObjectSmartPointer<Control>();
        else
            ReplaceHelp();
        _time = 0;
    }

    Point at = mouseEvent->GetMousePos();
    if (at != _lastMousePos) {
        _stillTime = 0;
        _lastMousePos = at;
    }
    // A panel that is still waiting gets no mouse moves.
    if (_helpControl != NULL && _time > 0)
        _helpControl->OnMouseMove(mouseEvent);
}

void ContextHelpServerControl::ReplaceHelp()
{
    ObjectWeakPointer<XmlElement> help = TemplateLib::GetTemplate(_newTemplateName);
    TemplateLib::CheckFullyInstantiated(help);
    help->VisitTree();
    // The old panel goes first: it may hold the same receiver names.
    _helpControl = ObjectSmartPointer<Control>();
    _helpControl = CreateControl(_requester, help);
}

void ContextHelpServerControl::Update(float dt)
{
    ASSERT(dt > 0.0f);
    _timeSinceHelpShown += dt;
    _stillTime += dt;
    if (_helpControl != NULL) {
        // Waiting ends when the mouse has rested for initialTime, or at once if another visible
        // panel went away no more than reshowTime ago. With initialTime 0.5 and reshowTime 1, a
        // panel built 0.3 after the last one starts at the next update. Once _time is above 0,
        // mouse movement no longer holds it back.
        bool isWaiting = _stillTime < _requesterTimes->initialTime &&
                         _timeSinceHelpShown > _requesterTimes->reshowTime && _time == 0;
        if (!isWaiting) {
            _time += dt;
            ASSERT(_time > 0.0f);
        }
    }
    FixedChildrenListControl::Update(dt);
}

void ContextHelpServerControl::Draw()
{
    FixedChildrenListControl::Draw();
    if (_helpControl == NULL || _time <= 0)
        return;
    ASSERT(_speed > 0);
    // With _speed 6, a _time of 0.05 gives alpha 0.3, and the panel is opaque from about 0.17 on.
    float alpha = _speed * _time;
    if (alpha >= 1) {
        _helpControl->Draw();
        return;
    }
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    _helpControl->Draw();
    device.PopAlpha();
}
