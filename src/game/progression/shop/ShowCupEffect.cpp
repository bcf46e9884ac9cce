#include "game/progression/shop/ShowCupEffect.h"

#include "game/media/render/RenderDevice.h"

#include <algorithm>

namespace {

constexpr float LAYER_LIFE = 1.0f;
// Each later layer starts after the one before it, the gaps halving from this
// first one, and shrinks faster by half its delay.
constexpr float FIRST_DELAY_STEP = 0.5f;
constexpr float OVERALL_LIFE = 2.4f;
// The glow keeps a faint constant strength until this phase, then fades.
constexpr float FADE_START = 0.8f;
constexpr float STEADY_ALPHA = 0.3f;
constexpr float FADE_FACTOR = 1.5f;
// A layer is fully visible after its first quarter.
constexpr float ALPHA_RISE = 4.0f;
constexpr float ZOOM_FACTOR = 0.5f;

ObjectSmartPointer<FlarePosition> OneShot(float life, float delay)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(life, true, 0, 0, delay));
}

} // namespace

ShowCupEffect::ShowCupEffect(UsingPointer<Texture> texture, float centerX, float centerY, float maxScale)
    : _texture(texture), _centerX(centerX), _centerY(centerY), _overall(OneShot(OVERALL_LIFE, 0))
{
    float delay = 0;
    float step = FIRST_DELAY_STEP;
    for (int i = 0; i < LAYER_COUNT; ++i) {
        float share = float(i) / float(LAYER_COUNT);
        float scale = maxScale + (1.0f - maxScale) * share * share;
        _layers.push_back(Layer{scale, OneShot(LAYER_LIFE - delay / 2, delay)});
        delay += step;
        step *= 0.5f;
    }
}

ShowCupEffect::~ShowCupEffect() noexcept(false) { _texture = UsingPointer<Texture>(); }

float ShowCupEffect::GetOverallAlpha() const
{
    float phase = _overall->GetFlarePhase();
    if (phase <= FADE_START)
        return STEADY_ALPHA;
    return (1.0f - phase) * FADE_FACTOR;
}

float ShowCupEffect::LayerPhase(int layer) const
{
    const ObjectSmartPointer<FlarePosition>& timer = _layers[layer].timer;
    return timer->IsFlaring() ? timer->GetFlarePhase() : 1.0f;
}

float ShowCupEffect::GetLayerAlpha(int layer) const { return std::min(ALPHA_RISE * LayerPhase(layer), 1.0f); }

float ShowCupEffect::GetLayerZoom(int layer) const
{
    float q = LayerPhase(layer);
    return 1.0f + ZOOM_FACTOR * _layers[layer].scale * (1.0f - q * q);
}

void ShowCupEffect::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.PushAlpha(GetOverallAlpha());
    Rect rect = _texture->GetRect();
    for (int i = 0; i < LAYER_COUNT; ++i) {
        float k = GetLayerZoom(i);
        float halfWidth = float(rect.width) / 2 * k;
        float halfHeight = float(rect.height) / 2 * k;
        device.PushAlpha(GetLayerAlpha(i));
        _texture->DrawRectF(_centerX - halfWidth, _centerX + halfWidth, _centerY - halfHeight, _centerY + halfHeight,
                            TextureWindow::Whole());
        device.PopAlpha();
    }
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

void ShowCupEffect::Update(float dt)
{
    for (Layer& layer : _layers)
        layer.timer->Update(dt);
    _overall->Update(dt);
}

bool ShowCupEffect::IsFinished() { return _overall->IsFinished(); }
