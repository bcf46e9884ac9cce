/*
 * Animates and draws small pictures and lines of text, plus a still row of stars. Constructors
 * read the settings from XML, Update turns dt into a phase, time or alpha, and Draw turns that
 * into scale, offset or opacity without changing a member. The arrow and the blinking picture
 * repeat a phase kept from 0 up to 1, while a flash runs through its period once per message.
 * Matrix, alpha and colour pushes are popped before Draw returns, but the font stays set on the
 * shared device.
 */
#include "game/widgets/panel/AlignName.h"
#include "game/widgets/pulsing/ArrowControl.h"
#include "game/widgets/pulsing/BlinkingTextureControl.h"
#include "game/widgets/pulsing/ClickToStartControl.h"
#include "game/widgets/pulsing/FiveStarsControl.h"
#include "game/widgets/pulsing/FlashingStringControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

UsingPointer<Texture> ChildTexture(ObjectWeakPointer<XmlElement> xe)
{
    return GetResourceManager().GetTexture(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId"));
}

// Keeps the fractional part of a phase that ran past whole periods.
void WrapPhase(float& phase)
{
    // A loop, as one long frame can pass several periods: 2.3 ends as 0.3.
    while (phase >= 1)
        phase -= 1;
}

// 0 at phase 0 and 1, 1 at phase 0.5, smoothly.
float RaisedCosine(float phase) { return (1 - std::cos(2 * Math::PI * phase)) / 2; }

} // namespace

// ArrowControl

namespace {

// Scale along the motion runs from SQUASH_BASE to SQUASH_BASE + SQUASH_RANGE.
constexpr float SQUASH_BASE = 0.9f;
constexpr float SQUASH_RANGE = 0.2f;
const Vector3 PULSING_WIDGETS_Z_AXIS(0, 0, 1);

} // namespace

// The phase starts at 0.5, where the sine peaks, so the arrow begins at its greatest distance.
ArrowControl::ArrowControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _texture(ChildTexture(xe)), _phase(0.5f)
{
    ObjectWeakPointer<XmlElement> parameters = xe->GetFirstChildElement("parameters");
    _amplitude = parameters->GetFloatAttribute("amplitude");
    _period = parameters->GetFloatAttribute("period");
    _kx = parameters->GetFloatAttribute("kx");
    _ky = parameters->GetFloatAttribute("ky");
    _angle = parameters->GetFloatAttribute("angle");
    ASSERT(_amplitude > 0);
    ASSERT(_period > 0);
    // Exactly one of the two is non-zero: it picks the axis of motion, and Draw uses its sign but
    // not its size.
    ASSERT((_kx == 0) != (_ky == 0));
}

void ArrowControl::Update(float dt)
{
    ASSERT(dt > 0);
    _phase += dt / _period;
    WrapPhase(_phase);
}

void ArrowControl::Draw()
{
    // The phase stays below 1, so the sine is never negative: it rises from 0 to 1 at half the
    // period and falls back, with no jump at the wrap.
    float s = std::sin(Math::PI * _phase);
    float p = SQUASH_BASE + SQUASH_RANGE * s;
    // Runs from half the amplitude to all of it: with amplitude 10, 5 at phase 0 and 10 at phase
    // 0.5.
    float o = (s + 1) * _amplitude * 0.5f;
    Rect rect = _texture->GetRect();
    int w = rect.width;
    int h = rect.height;
    RenderDevice& device = GetRenderDevice();
    Point position = GetScreenPos();
    device.PushMatrix();
    // Moving the origin to the position first makes the scale work about that point.
    device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0);
    if (_kx != 0) {
        ASSERT(_ky == 0);
        device.Scale(p, 2 - p, 1);
        float halfWidth = static_cast<float>(w / 2);
        // The centre ends half a width plus o from the position, on the side opposite to the sign
        // of _kx: width 40 and o 10 give 30.
        device.Translate(_kx > 0 ? -halfWidth - o : halfWidth + o, 0, 0);
    } else if (_ky != 0) {
        ASSERT(_kx == 0);
        device.Scale(2 - p, p, 1);
        float height = static_cast<float>(h);
        // Both branches come to half the height plus o, negative for a positive _ky: height 40,
        // amplitude 10 and s 1 give -30 or 30.
        device.Translate(0, _ky > 0 ? 0.5f * height - height - o : (height + (s + 1) * _amplitude) * 0.5f, 0);
    } else {
        ASSERT(false);
    }
    // Rotating last, with the half-size shift below, turns the picture about its own centre and
    // leaves the direction of motion alone.
    device.Rotate(PULSING_WIDGETS_Z_AXIS, _angle);
    _texture->DrawAtF(-0.5f * static_cast<float>(w), -0.5f * static_cast<float>(h));
    device.PopMatrix();
}

// BlinkingTextureControl

BlinkingTextureControl::BlinkingTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _texture(ChildTexture(xe))
{
    ObjectWeakPointer<XmlElement> blinking = xe->GetFirstChildElement("blinking");
    _period = blinking->GetFloatAttribute("period");
    _minAlpha = blinking->GetFloatAttribute("minAlpha");
    _maxAlpha = blinking->GetFloatAttribute("maxAlpha");
    ASSERT(_period > 0.0f);
    // In this order the blend of the two limits stays a valid alpha. Equal limits are allowed and
    // give a steady picture.
    ASSERT(0.0f <= _minAlpha && _minAlpha <= _maxAlpha && _maxAlpha <= 1.0f);
}

void BlinkingTextureControl::Update(float dt)
{
    _phase += dt / _period;
    WrapPhase(_phase);
}

// Limits 0.2 and 0.8 at phase 0.25 give 0.2 + 0.6 * 0.5 = 0.5. The curve has equal values at phase
// 0 and 1, so the wrap does not show.
float BlinkingTextureControl::GetAlpha() const { return _minAlpha + (_maxAlpha - _minAlpha) * RaisedCosine(_phase); }

void BlinkingTextureControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(GetAlpha());
    Point position = GetScreenPos();
    _texture->Draw(position.x, position.y);
    device.PopAlpha();
}

// FlashingStringControl

FlashingStringControl::FlashingStringControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> line = xe->GetFirstChildElement("line");
    _fontName = line->GetStringAttribute("fontName");
    std::string align = line->GetStringAttribute("align");
    _align = 0;
    ASSERT_TEXT(AlignName::Parse(align, _align), "align == \"center\"");
    _text = GetStringResource(line->GetStringAttribute("resourceName"));
    ObjectWeakPointer<XmlElement> flash = xe->GetFirstChildElement("flash");
    _flashColor = flash->GetColorAttribute("color");
    _period = flash->GetFloatAttribute("period");
    _maxAlpha = flash->GetFloatAttribute("maxAlpha");
    ASSERT(_period > 0.0f);
    // A peak above full opacity is no alpha the device can take: caught here,
    // while the screen's file is being read, not at the first flash.
    ASSERT(_maxAlpha > 0.0f && _maxAlpha <= 1.0f);
}

void FlashingStringControl::ReceiveMessage(const std::string& message)
{
    if (message != "flash") {
        MessageReceiver::ReceiveMessage(message);
        return;
    }
    // A running flash is neither restarted nor extended.
    if (!_isFlashing) {
        _isFlashing = true;
        _time = 0;
    }
}

void FlashingStringControl::Update(float dt)
{
    if (!_isFlashing)
        return;
    _time += dt / _period;
    // Unlike the repeating phases, what runs past 1 is dropped, and the next flash begins from 0.
    if (_time >= 1) {
        _isFlashing = false;
        _time = 0;
    }
}

// With _maxAlpha 0.6 the overlay has 0.3 at a quarter of the period and 0.6 at half.
float FlashingStringControl::GetFlashAlpha() const { return _isFlashing ? RaisedCosine(_time) * _maxAlpha : 0.0f; }

void FlashingStringControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_fontName);
    Point position = GetScreenPos();
    device.DrawString(position, _text, 1.0f, _align, false);
    if (!_isFlashing)
        return;
    float value = GetFlashAlpha();
    ASSERT(0.0f <= value && value <= 1.0f);
    device.PushAlpha(value);
    device.PushColor(_flashColor);
    // Position, scale and alignment must equal those of the first call, or the glow would not
    // cover the letters.
    device.DrawString(position, _text, 1.0f, _align, false);
    device.PopColor();
    device.PopAlpha();
}

// ClickToStartControl

namespace {

// Radians per second of the pulse.
constexpr float PULSE_SPEED = 4;
constexpr float PULSE_SCALE_BASE = 1.01f;
constexpr float PULSE_SCALE_RANGE = 0.04f;
// Alpha per second of the fade-in.
constexpr float FADE_IN_SPEED = 2;
constexpr float GLOW_SHARE = 0.5f;
constexpr int ALIGN_CENTER = 2;

} // namespace

ClickToStartControl::ClickToStartControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _text(GetStringResource(xe->GetStringAttribute("resourceName"))),
      _fontName(xe->GetStringAttribute("fontName"))
{
}

void ClickToStartControl::Update(float dt)
{
    _time += dt;
    // At 2 per second a fade from 0 takes half a second; the cap keeps the alpha valid afterwards.
    _alpha = std::min(_alpha + FADE_IN_SPEED * dt, 1.0f);
}

void ClickToStartControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_fontName);
    // The absolute value makes each half of the sine a beat, so one comes every pi / 4, about
    // 0.79, seconds.
    float s = std::fabs(std::sin(PULSE_SPEED * _time));
    float scale = PULSE_SCALE_BASE + PULSE_SCALE_RANGE * s;
    Point position = GetScreenPos();
    device.PushAlpha(_alpha);
    device.DrawString(position, _text, scale, ALIGN_CENTER, true);
    device.PopAlpha();
    // The second pass brightens the text most when it is largest. The blend mode is not pushed and
    // popped, so it is set back by hand below; otherwise later drawing would stay additive.
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    // Including _alpha keeps the glow in step with the text while that is still fading in.
    device.PushAlpha(GLOW_SHARE * s * _alpha);
    device.DrawString(position, _text, scale, ALIGN_CENTER, true);
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

// FiveStarsControl

namespace {

constexpr int STAR_COUNT = 5;
constexpr int STAR_STEP = 25;

} // namespace

FiveStarsControl::FiveStarsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _enabledStarsAmount(xe->GetIntAttribute("enabledStarsAmount")),
      _enabledTexture(GetResourceManager().GetTexture("hint_star_enabled")),
      _disabledTexture(GetResourceManager().GetTexture("hint_star_disabled")), _step(STAR_STEP)
{
    ASSERT(1 <= _enabledStarsAmount && _enabledStarsAmount <= 5);
    // The wider picture counts, so the row starts at the same place whatever the rating. Stars 30
    // wide give (30 + 4 * 25) / 2 = 65.
    int widest = std::max(_enabledTexture->GetRect().width, _disabledTexture->GetRect().width);
    _offset = Point((widest + (STAR_COUNT - 1) * _step) / 2, 0);
}

void FiveStarsControl::Draw()
{
    Point position = GetScreenPos();
    int x = position.x - _offset.x;
    for (int i = 0; i < STAR_COUNT; ++i) {
        (i < _enabledStarsAmount ? _enabledTexture : _disabledTexture)->Draw(x, position.y);
        x += _step;
    }
}
