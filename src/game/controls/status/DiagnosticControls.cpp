/*
 * Implements two independent on-screen aids that share only the right-aligned text drawing. One
 * counts its Update calls and publishes the count each time a second fills up. The other steps
 * through a list of time factors on two keys and stores the chosen one in a global variable.
 */
#include "game/controls/changers/TimeScaleControl.h"
#include "game/controls/status/FpsControl.h"

#include "game/app/startup/SettingsKeys.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/Int.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/DevelopmentModeKey.h"
#include "game/storage/xml/nodes/XmlAttribute.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const int ALIGN_RIGHT = 1;
const char* const TIME_SCALE_VARIABLE = SettingsKeys::TIME_SCALE;

// One line of text in the font, ending at the point.
void DrawRightAligned(const std::string& font, Point position, const std::string& text)
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(font);
    device.DrawString(FPoint(float(position.x), float(position.y)), text, 1.0f, ALIGN_RIGHT, false);
}

} // namespace

FpsControl::FpsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> variable = xe->GetFirstChildElement("variable");
    std::string name = variable->GetStringAttribute("name");
    bool defaultValue = variable->GetBoolAttribute("defaultValue");
    _variable = ObjectSmartPointer<PermanentVariableOrDef<Global, bool>>(
        new PermanentVariableOrDef<Global, bool>(name, defaultValue));
    _font = xe->GetFirstChildElement("font")->GetStringAttribute("name");
}

void FpsControl::Update(float dt)
{
    ASSERT(0.0f <= _thisSecondTime && _thisSecondTime < 1.0f);
    ASSERT(dt > 0.0f);
    // With 0.98 gathered, a frame of 0.05 reaches 1.03: the count is published and 0.03 carries
    // over, so the seconds do not drift.
    _thisSecondTime += dt;
    if (_thisSecondTime >= 1.0f) {
        _text = IntToString(_frameCount);
        _frameCount = 0;
        // A frame longer than a second loses its whole seconds.
        while (_thisSecondTime >= 1.0f)
            _thisSecondTime -= 1.0f;
        ASSERT(0.0f <= _thisSecondTime && _thisSecondTime < 1.0f);
    }
    // The frame that closes a second opens the next one.
    ++_frameCount;
}

void FpsControl::Draw()
{
    if (_variable->GetValue())
        DrawRightAligned(_font, GetScreenPos(), _text);
}

TimeScaleControl::TimeScaleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), _variable(new PermanentVariableOrDef<Global, float>(TIME_SCALE_VARIABLE, 1.0f))
{
    _font = xe->GetFirstChildElement("font")->GetStringAttribute("name");
    ObjectWeakPointer<XmlElement> scales = xe->GetFirstChildElement("scales");
    if (scales != NULL) {
        for (ObjectWeakPointer<XmlAttribute> a = scales->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute()) {
            float scale = 0.0f;
            Float::Scan(a->GetValue(), scale);
            ASSERT(scale > 0.0f);
            // The text is kept rather than the number, so the display shows the factor just as the
            // data writes it.
            _scales.push_back(a->GetValue());
        }
    }
    ASSERT(_scales.size() > 0);
    // Read as every factor is read: plain decimals such as "1.0" are the
    // normal way to write it.
    float first = 0.0f;
    // Step relies on this factor to end its search, and GetText treats index 0 as normal speed.
    ASSERT_TEXT(!_scales.empty() && Float::Scan(_scales[0], first) && first == 1.0f, "_scales[0] == 1.0f");
}

template <class Accept>
void TimeScaleControl::Step(Accept accept)
{
    // The first factor is 1, which both tests accept: the search ends there
    // at the latest.
    int count = int(_scales.size());
    for (int step = 0; step < count; ++step) {
        // Moves on before testing, so a press leaves the current factor if another one fits. With
        // 1.0, 0.5, 2.0 and 4.0, Pause goes from 1.0 to 0.5 and then past 2.0 and 4.0 back to 1.0;
        // Scroll Lock goes 2.0, 4.0, 1.0.
        _scaleIndex = (_scaleIndex + 1) % count;
        float scale = 0.0f;
        Float::Scan(_scales[_scaleIndex], scale);
        if (accept(scale)) {
            _variable->SetValue(scale);
            return;
        }
    }
}

void TimeScaleControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Key presses arrive through this handler as well; an event of another kind casts to null and
    // is ignored.
    ObjectWeakPointer<KeyDownEvent> key = e.DynamicCast<KeyDownEvent>();
    if (key == NULL || key->IsKeyHandled())
        return;
    int code = key->GetKey();
    if (code != PAUSE_KEY && code != SCROLL_LOCK_KEY)
        return;
    // The default of true leaves the keys working when the setting is absent.
    if (!PermanentStorage::GetGlobalBoolOrDef(DevelopmentModeKey::DEV, true))
        return;
    if (code == PAUSE_KEY)
        Step([](float scale) { return scale <= 1.0f; });
    else
        Step([](float scale) { return scale >= 1.0f; });
    // Marked only after a step, so other keys stay free for other controls.
    key->SetKeyHandled();
}

std::string TimeScaleControl::GetText() const
{
    // At normal speed there is nothing to report, and Draw skips the empty text.
    if (_scaleIndex == 0)
        return "";
    return "time scale " + _scales[_scaleIndex];
}

void TimeScaleControl::Draw()
{
    std::string text = GetText();
    if (!text.empty())
        DrawRightAligned(_font, GetScreenPos(), text);
}
