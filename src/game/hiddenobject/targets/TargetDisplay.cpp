/*
 * Animates one name of the targets panel: it appears, sways, flashes, changes to another name or
 * to a struck-through one, or shrinks away. The calls only set flags and clocks, Update advances
 * the clocks, and Draw works out alpha and scale from them. Nothing is drawn before Appear. When
 * several states are on, a change goes before hiding, and hiding before the resting name.
 */
#include "game/hiddenobject/targets/TargetDisplay.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Math.h"
#include "game/hiddenobject/targets/BubbleLook.h"
#include "game/media/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

// Seconds for a whole change. _changeTime is a share of it from 0 to 1, and SPARK_AT and FADE_FROM
// are shares too.
const float TargetDisplay::CHANGE_TIME = 1.7f;

namespace {

const char* const FONT = "ispy_items";
const char* const SPARK_EFFECT = "ISpyChangeTarget";
// Each name starts its sway at a random point of this many seconds, so that neighbours don't move
// in step.
const float CLOCK_SPREAD = 10;
// The sparks fly once the change is this far on; the old name fades out over
// its last tenth.
const float SPARK_AT = 0.85f;
const float FADE_FROM = 0.9f;
// Has to be 1 / (1 - FADE_FROM) for the fade to end with the change: at 0.95 the old name has
// alpha 1 - 0.05 * 10 = 0.5.
const float FADE_SPEED = 10;
const float CHANGE_SWELL = 0.1f;
// A whole number makes the swell zero at both ends of the change, so the scale starts and ends at
// 1 without a jump.
const float CHANGE_BEATS = 5;
const float HIDE_SHRINK = 0.4f;
const float FLASH_ALPHA = 0.5f;
const float FLASH_SWELL = 0.15f;
// One spark for every ten pixels of a line, ten pixels apart.
const float SPARKS_A_PIXEL = 0.1f;
const float SPARK_STEP = 10;
const float SPARK_DROP = 7;
const Color FOUND_COLOR(0x0C, 0xA7, 0xFF, 0x60);

float AppearDuration(const std::string& modeName)
{
    if (modeName == "submersion")
        return 0.2f;
    if (modeName == "diver")
        return 0.3f;
    if (modeName == "gold rush" || modeName == "collector")
        return 0.5f;
    ASSERT_TEXT(false, "false");
    return 0.2f;
}

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

} // namespace

TargetDisplay::TargetDisplay(const std::string& name, const Rect& rect, const std::string& modeName)
    : _font(FONT), _rect(rect), _text(name, rect, FONT, 0, 0), _newText("", rect, FONT, 0, 0),
      _foundText(name, rect, FONT, 0, 0), _modeName(modeName), _appearDuration(AppearDuration(modeName)),
      _wobbleTime(BubbleLook::Uniform(0, CLOCK_SPREAD))
{
    ASSERT_TEXT(CHANGE_TIME > 0, "CHANGE_TIME > 0");
    for (TextBlock* block : {&_text, &_newText, &_foundText})
        block->SetAlign(TextBlock::ALIGN_CENTRE);
}

// Each of the three blocks has its own box, so all must move or the name would jump when a change
// ends.
void TargetDisplay::SetRect(const Rect& rect)
{
    _rect = rect;
    for (TextBlock* block : {&_text, &_newText, &_foundText})
        block->SetRect(rect);
}

void TargetDisplay::Appear(float delay)
{
    _isAppearing = true;
    // The clock starts below zero and Draw clamps it, so the name stays at alpha 0 until the delay
    // is over.
    _appearTime = -delay;
}

void TargetDisplay::EndChange()
{
    _isChanging = false;
    _text = _newText;
}

void TargetDisplay::ChangeText(const std::string& name)
{
    // A running change is finished at once, so the new one fades from the name the last was
    // heading for.
    if (_isChanging) {
        EndChange();
        for (ObjectSmartPointer<ParticleEffectWrapper>& spark : _sparks)
            spark->effect.Stop();
    }
    _sparks.clear();
    _isSparked = false;
    _newText.SetText(name);
    _isChanging = true;
    _changeTime = 0;
}

void TargetDisplay::Hide()
{
    ASSERT_TEXT(!_isHiding, "!_isHiding");
    _isHiding = true;
    _hideTime = 0;
}

void TargetDisplay::Flash()
{
    _flash = 1;
    _flashTime = 0;
}

void TargetDisplay::Update(float dt)
{
    _effects.Update(dt);
    if (_isAppearing)
        _appearTime += dt;
    if (_isChanging) {
        _changeTime += dt / CHANGE_TIME;
        // A step long enough to pass the end skips the sparks.
        if (_changeTime > 1) {
            EndChange();
        } else if (_changeTime > SPARK_AT && !_isSparked) {
            _isSparked = true;
            SpawnSparks();
        }
    }
    if (_isHiding)
        _hideTime += dt;
    if (_flash != 0)
        _flashTime += dt;
    _wobbleTime += dt;
}

void TargetDisplay::SpawnSparks()
{
    const Rect& rect = _text.GetRect();
    float cx = float(rect.x) + float(rect.width) / 2;
    std::vector<int> centres = _text.GetTextCentres();
    DynamicArray<int> widths = _text.GetWidths();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        int count = static_cast<int>(std::ceil(float(widths[static_cast<int>(i)]) * SPARKS_A_PIXEL));
        for (int j = 1; j <= count; ++j)
            _sparks.push_back(_effects.Add(SPARK_EFFECT, cx - SPARK_STEP / 2 * float(count) + SPARK_STEP * float(j),
                                           float(centres[i]) + SPARK_DROP));
    }
}

void TargetDisplay::DrawFound(float scale)
{
    RenderDevice& device = GetRenderDevice();
    device.PushColor(FOUND_COLOR);
    _foundText.DrawStruckThrough(scale);
    device.PopColor();
}

void TargetDisplay::Draw()
{
    RenderDevice& device = GetRenderDevice();
    float t = _wobbleTime;
    // Three sines of nearby speeds give a sway without a plain rhythm, at most 3 * 2 / 15 = 0.4
    // either way.
    float dx = (std::sin(1.45f * t) + std::sin(1.65f * t) + std::sin(1.85f * t)) * 2 / 15;
    float dy = (std::sin(1.55f * t) + std::sin(1.7f * t) + std::sin(1.95f * t)) * 2 / 15;
    device.PushMatrix();
    device.Translate(dx, dy, 0);
    if (!_isAppearing) {
        device.PopMatrix();
        return;
    }
    if (_isChanging) {
        float a = _changeTime > FADE_FROM ? 1 - (_changeTime - FADE_FROM) * FADE_SPEED : 1;
        float s = 1 + CHANGE_SWELL * std::sin(CHANGE_BEATS * Math::PI * _changeTime);
        device.PushAlpha(a);
        _text.Draw(s, 0, 0);
        device.PopAlpha();
        device.PushAlpha(1 - a);
        if (_newText.GetText().empty())
            DrawFound(s);
        else
            _newText.Draw(s, 0, 0);
        device.PopAlpha();
    } else if (_isHiding) {
        float h = Clamp01(_hideTime);
        device.PushAlpha(1 - h);
        _text.Draw(1 - HIDE_SHRINK * h * h, 0, 0);
        device.PopAlpha();
    } else if (_text.GetText().empty()) {
        DrawFound(1);
    } else {
        float x = Clamp01(_appearTime / _appearDuration);
        // Grows from half size, reaches 1 halfway, overshoots slightly and settles at 1.
        float scale = (1 + x + 0.5f * std::sin(Math::PI * x)) / 2;
        device.PushAlpha(x);
        _text.Draw(scale, 0, 0);
        device.PopAlpha();
        if (_flash != 0) {
            float f = std::fabs(std::sin(Math::PI * _flashTime));
            device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
            device.PushAlpha(f * FLASH_ALPHA);
            _text.Draw((1 + FLASH_SWELL * f) * scale, 0, 0);
            device.PopAlpha();
            // Must be set back, or whatever is drawn next would be added to the picture too.
            device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        }
    }
    _effects.Draw();
    device.PopMatrix();
}
