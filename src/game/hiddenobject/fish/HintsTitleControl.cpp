/*
 * Compares the stored hint counts with the number last shown and animates from one to the other.
 * CheckChange starts the animation, Update times it and adopts the new number at its end, and Draw
 * blends the two texts from the elapsed time. The counts are read afresh on each call, so the
 * incoming text follows changes made during the animation.
 */
#include "game/hiddenobject/fish/HintsTitleControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/curves/Ease.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Math.h"
#include "game/gui/text/TextCuter.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

constexpr float CHANGE_SECONDS = 1.0f;
constexpr float CROSS_FADE_START = 0.5f;
constexpr float PULSE = 0.1f;
constexpr float GLOW_PULSE = 0.05f;
constexpr float GLOW_EASE = 0.3f;
constexpr int ALIGN_CENTRE = 2;

} // namespace

HintsTitleControl::HintsTitleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _hints(new PermanentVariable<Local, int>(LevelStoreKeys::HINTS)),
      _preHints(new PermanentVariableOrDef<Local, int>(LevelRunKeys::PRE_HINTS, 0))
{
    ObjectWeakPointer<XmlElement> font = xe->GetFirstChildElement("font");
    ASSERT_TEXT(font != NULL, "element <" + xe->GetName() + "> has no child <font>, which it needs" + xe->Place());
    if (font != NULL)
        _font = font->GetStringAttribute("name");
    // The seahorses already on their way count as a change to come.
    _shown = _hints->GetValue();
}

HintsTitleControl::~HintsTitleControl() noexcept(false) {}

int HintsTitleControl::GetTotal() { return _hints->GetValue() + _preHints->GetValue(); }

// Called from both Update and Draw, so a count that changes between them can't appear for a frame
// without its animation. While one change is running, further ones start neither a new animation
// nor a sound.
void HintsTitleControl::CheckChange()
{
    int total = GetTotal();
    if (total == _shown || _isChanging)
        return;
    if (total > _shown)
        Sound::GetSoundSystem().PlaySample("increase_hints", Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    _isChanging = true;
    _changeTime = 0;
}

void HintsTitleControl::Update(float dt)
{
    CheckChange();
    if (!_isChanging)
        return;
    _changeTime += dt;
    if (_changeTime > CHANGE_SECONDS) {
        // Takes the total as it is now: if 3 became 4 and then 5 during the second, 5 is adopted
        // and no second change follows.
        _shown = GetTotal();
        _isChanging = false;
    }
}

// The number is part of the resource key, so each count needs its own string, and the key for one
// hint is "1 hints".
std::vector<std::string> HintsTitleControl::GetLines(int number) const
{
    std::vector<std::string> lines;
    TextCuter::CutText(MAX_LINE_WIDTH, _font, GetResourceManager().GetString(IntToString(number) + " hints"), lines);
    return lines;
}

// Centred both ways on the origin, as one block of lines.
void HintsTitleControl::DrawLines(int number, float alpha) const
{
    RenderDevice& device = GetRenderDevice();
    std::vector<std::string> lines = GetLines(number);
    int height = device.GetFontHeight(_font);
    int count = static_cast<int>(lines.size());
    device.PushAlpha(alpha);
    device.SetFont(_font);
    for (int i = 0; i < count; ++i) {
        // Larger y is higher, so the first line gets the largest. With a font height of 20 and two
        // lines, y is 10 and -10, and the lines are drawn at 0 and -20.
        int y = height / 2 - (height * count) / 2 + (count - 1 - i) * height;
        device.DrawString(0, y - height / 2, lines[static_cast<std::size_t>(i)], 1.0f, ALIGN_CENTRE, false);
    }
    device.PopAlpha();
}

void HintsTitleControl::Draw()
{
    CheckChange();
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    device.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    int total = GetTotal();
    if (!_isChanging) {
        DrawLines(total, 1);
        device.PopMatrix();
        return;
    }
    // Stays within 0 to 1, since Update ends the change beyond that. The old text is alone for the
    // first half; at 0.75 both have an alpha of 0.5.
    float c = _changeTime;
    float a = 1;
    float b = 0;
    if (c > CROSS_FADE_START) {
        a = 1 - 2 * (c - CROSS_FADE_START);
        b = 2 * (c - CROSS_FADE_START);
    }
    // Swells twice, to 1.1 at 0.25 and 0.75, and is back at 1 when the cross-fade starts.
    device.ScaleUniform(1 + PULSE * std::fabs(std::sin(2 * Math::PI * c)));
    DrawLines(_shown, a);
    DrawLines(total, b);
    // Multiplies the pulse already in the matrix, so the glow is slightly larger than the text
    // beneath it.
    device.ScaleUniform(1 + GLOW_PULSE * std::sin(Math::PI * ease(Math::Clamp(0, 1, c), GLOW_EASE, GLOW_EASE)));
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    // The glow is invisible until the new text appears and fades out again by the end; at 0.75 its
    // alpha is about 0.35.
    DrawLines(total, b * std::sin(Math::PI * c));
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopMatrix();
}
