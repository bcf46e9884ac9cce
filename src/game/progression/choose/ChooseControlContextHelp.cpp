#include "game/progression/choose/ChooseControlContextHelp.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

constexpr float FADE_IN_SPEED = 6.0f;
// Long past any "reshow" delay: the first help waits only for the mouse to rest.
constexpr float LONG_AGO = 1000.0f;

} // namespace

ChooseControlContextHelp::ChooseControlContextHelp(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<Control> owner)
    : _owner(owner), _times(new HelpTimes(xe->GetFirstChildElement("times"))), _speed(FADE_IN_SPEED), _outTime(LONG_AGO)
{
}

void ChooseControlContextHelp::SetHelp(const std::string& templateName, int x, int y)
{
    _mousePosition = Point(x, y);
    _previousTemplateName = _templateName;
    _templateName = templateName;
    // A panel that was seen went: the next one may show at once.
    if (!_previousTemplateName.empty() && _time > 0)
        _outTime = 0;
    if (_templateName.empty()) {
        _control = ObjectSmartPointer<Control>();
        return;
    }
    if (_templateName == _previousTemplateName)
        return;
    ObjectSmartPointer<XmlElement> instance = TemplateLib::TryGetTemplate(_templateName, true);
    TemplateLib::CheckFullyInstantiated(instance);
    _control = CreateControl(_owner, instance);
    _time = 0;
}

void ChooseControlContextHelp::OnHelpMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (e->GetMousePos() != _mousePosition) {
        _overTime = 0;
        _mousePosition = e->GetMousePos();
    }
    if (_control != NULL)
        _control->OnMouseMove(e);
}

void ChooseControlContextHelp::UpdateHelp(float dt)
{
    // A stopped clock ("temp:Time scale" 0) or two frames within one timer
    // tick give no time: the help's timing simply waits for the next frame.
    if (!(dt > 0.0f))
        return;
    _outTime += dt;
    _overTime += dt;
    if (_control == NULL)
        return;
    if (_overTime >= _times->initialTime || _outTime <= _times->reshowTime || _time > 0) {
        _control->Update(dt);
        _time += dt;
        ASSERT(_time > 0.0f);
    }
}

void ChooseControlContextHelp::DrawHelp()
{
    if (_control == NULL || !(_time > 0))
        return;
    ASSERT(_speed > 0);
    float alpha = _speed * _time;
    if (alpha >= 1) {
        _control->Draw();
        return;
    }
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    _control->Draw();
    device.PopAlpha();
}
