/*
 * Three on-screen diagnostic controls: one prints the mouse position, one the texture memory in
 * use, and one plays particle effects from a list, with the current effect's name. They share
 * DrawLine for their text and build it anew at each Draw. The effect viewer keeps an index into
 * its list and a handle to the effect last started, which it uses to finish that effect before the
 * next begins.
 */
#include "game/widgets/EffectViewerControl.h"
#include "game/widgets/MousePosControl.h"
#include "game/widgets/VideoMemoryControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const int ALIGN_LEFT = 0;
const int ALIGN_RIGHT = 1;
// Effects play in the middle of the 800 x 600 screen, their name at the foot.
const float EFFECT_X = 400.0f;
const float EFFECT_Y = 300.0f;
const int NAME_X = 10;
const int NAME_Y = 570;
const char* const NAME_FONT = "arial";

void DrawLine(const std::string& font, Point position, const std::string& text, int align)
{
    RenderDevice& device = GetRenderDevice();
    // The font is set on the device, not passed with the string, so it must be chosen before each
    // DrawString.
    device.SetFont(font);
    device.DrawString(position, text, 1.0f, align, false);
}

std::string FontName(ObjectWeakPointer<XmlElement> xe)
{
    return xe->GetFirstChildElement("font")->GetStringAttribute("name");
}

} // namespace

MousePosControl::MousePosControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), _fontName(FontName(xe))
{
}

// GetText shows the position remembered here, so the text changes only with the move events that
// reach this control.
void MousePosControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) { RememberMousePos(e->GetMousePos()); }

std::string MousePosControl::GetText() const
{
    Point p = GetLastMousePos();
    return IntToString(p.x) + ", " + IntToString(p.y);
}

void MousePosControl::Draw() { DrawLine(_fontName, GetScreenPos(), GetText(), ALIGN_LEFT); }

VideoMemoryControl::VideoMemoryControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> variable = xe->GetFirstChildElement("variable");
    // The default applies when the variable has no value of its own. Draw asks for the value each
    // time, so the line can be switched on and off while the control lives.
    _isShown = ObjectSmartPointer<PermanentVariableOrDef<Global, bool>>(new PermanentVariableOrDef<Global, bool>(
        variable->GetStringAttribute("name"), variable->GetBoolAttribute("defaultValue")));
    _fontName = FontName(xe);
}

std::string VideoMemoryControl::GetText()
{
    return "Video: " + IntToString(GetRenderDevice().GetUsedTextureMemoryMb()) + "Mb";
}

void VideoMemoryControl::Draw()
{
    if (_isShown->GetValue())
        DrawLine(_fontName, GetScreenPos(), GetText(), ALIGN_RIGHT);
}

EffectViewerControl::EffectViewerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe)
{
    for (ObjectWeakPointer<XmlElement> effect = xe->GetFirstChildElement("effect"); effect != NULL;
         effect = effect->GetNextElement("effect"))
        _effects.push_back(effect->GetStringAttribute("idEffect"));
    // An empty list would leave StartCurrentEffect nothing to index and make OnMouseDown take a
    // remainder by zero.
    ASSERT(_effects.size() > 0);
    StartCurrentEffect();
}

void EffectViewerControl::StartCurrentEffect()
{
    ASSERT_TEXT(_currentEffect < _effects.size(), "_currentEffect != _effects.end()");
    // Only the effect last started can still be running.
    if (_shown != NULL)
        _shown->effect.finished = true;
    // The handle is kept so that the next call can finish this effect; on the first call there is
    // none yet.
    _shown = _running.Add(_effects[_currentEffect], EFFECT_X, EFFECT_Y);
}

void EffectViewerControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (e->IsMouseCaptured())
        return;
    ASSERT_TEXT(_currentEffect < _effects.size(), "_currentEffect != _effects.end()");
    // With three effects the index goes 0, 1, 2 and back to 0; with a single one a click starts it
    // afresh.
    _currentEffect = (_currentEffect + 1) % _effects.size();
    StartCurrentEffect();
}

void EffectViewerControl::Update(float dt) { _running.Update(dt); }

void EffectViewerControl::Draw()
{
    // The effects are drawn first so that the name stays readable on top of them.
    _running.Draw();
    DrawLine(NAME_FONT, Point(NAME_X, NAME_Y), GetCurrentEffect(), ALIGN_LEFT);
}
