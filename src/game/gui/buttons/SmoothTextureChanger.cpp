/*
 * Shows one picture at a time and cross-fades through a queue of requested ones. _currentTexture
 * fades out while the front of _nextTextures fades in, and _currentTextureShare is the weight of
 * the former, falling from 1 to 0; an empty queue means the picture is at rest with a share of
 * exactly 1. Flashing happens only at rest on the base picture. ChangeTexture just edits the
 * queue, Update moves time on, and Draw reads the result without changing it.
 */
#include "game/gui/buttons/SmoothTextureChanger.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/media/render/RenderDevice.h"

#include <cmath>

SmoothTextureChanger::SmoothTextureChanger(UsingPointer<Texture> texture, float changeTime)
    : _speed(1.0f / changeTime), _currentTexture(texture)
{
    ASSERT(changeTime > 0.0f);
    ASSERT(_nextTextures.size() == 0);
}

SmoothTextureChanger::~SmoothTextureChanger() noexcept(false) {}

bool SmoothTextureChanger::IsSame(const UsingPointer<Texture>& a, const UsingPointer<Texture>& b)
{
    return a.GetPointer().GetLinkInfo() == b.GetPointer().GetLinkInfo();
}

const UsingPointer<Texture>& SmoothTextureChanger::GetTargetTexture() const
{
    // The reference may point into the queue, so it must not be kept across a later ChangeTexture
    // or Update.
    return _nextTextures.empty() ? _currentTexture : _nextTextures.back();
}

float SmoothTextureChanger::FlashAlpha(float phase) const
{
    // The phase counts periods, not seconds. With a _maxAlpha of 0.6 the alpha is 0 at phase 0,
    // 0.3 at 0.25, 0.6 at 0.5 and 0 again at 1; the cosine repeats, so the phase may grow past 1
    // without wrapping.
    return (1.0f - std::cos(2.0f * Math::PI * phase)) * _maxAlpha * 0.5f;
}

bool SmoothTextureChanger::IsBaseShown() const
{
    // This looks at the current picture only; callers ask it when the queue is empty, as during a
    // fade the base would not be at rest.
    return _baseTexture != NULL && _currentTexture != NULL && IsSame(_currentTexture, _baseTexture);
}

void SmoothTextureChanger::ChangeTexture(UsingPointer<Texture> texture)
{
    if (_nextTextures.empty()) {
        if (IsSame(texture, _currentTexture))
            return;
        // The flash on screen becomes a fade from its extra picture, at the
        // weight it has now, so that the picture does not jump.
        if (IsBaseShown()) {
            // The base goes in first and the requested picture lands behind it. With a flash alpha
            // of 0.3 the extra picture fades out from share 0.3, which takes 0.3 of a change time,
            // and only then does the fade from base to the request begin.
            _nextTextures.push_back(_baseTexture);
            _currentTexture = _extraTexture;
            _currentTextureShare = FlashAlpha(_flashTime);
            _flashTime = 0.0f;
        }
    }
    for (auto i = _nextTextures.begin(); i != _nextTextures.end(); ++i) {
        if (IsSame(*i, texture)) {
            // With A, B, C queued, a request for B leaves A, B. The erase includes the match,
            // which is pushed again below, and it invalidates the iterator, so the loop has to
            // stop.
            _nextTextures.erase(i, _nextTextures.end());
            break;
        }
    }
    _nextTextures.push_back(texture);
}

void SmoothTextureChanger::StartFlashing(UsingPointer<Texture> base, UsingPointer<Texture> extra, float period,
                                         float maxAlpha)
{
    ASSERT(base != NULL);
    ASSERT(extra != NULL);
    // A flash cut short fades from the extra picture to the base, which needs two different
    // pictures.
    ASSERT_TEXT(!IsSame(base, extra), "base != extra");
    ASSERT(period > 0.0f);
    ASSERT(0.0f < maxAlpha && maxAlpha < 1.0f);
    _baseTexture = base;
    _extraTexture = extra;
    _period = period;
    _maxAlpha = maxAlpha;
}

void SmoothTextureChanger::Update(float dt)
{
    bool isBeat = false;
    if (_baseTexture != NULL) {
        // The cycle runs on during fades and while other pictures show, so beats keep their
        // rhythm. With a period of 2 seconds, a step of 0.5 adds 0.25; the loop copes with steps
        // longer than a period.
        _flashCycle += dt / _period;
        while (_flashCycle >= 1.0f) {
            _flashCycle -= 1.0f;
            isBeat = true;
        }
    }
    if (_nextTextures.empty()) {
        ASSERT(_currentTextureShare == 1.0f);
        if (IsBaseShown()) {
            // A flash starts on a beat only, and once _flashTime is above 0 it runs on by itself
            // until a picture change resets it.
            if (_flashTime > 0.0f || isBeat)
                _flashTime += dt / _period;
            else
                ASSERT(_flashTime == 0.0f);
        }
    } else {
        _flashTime = 0.0f;
        // With a change time of 0.2 the speed is 5, so a step of 0.05 seconds takes 0.25 off the
        // share.
        _currentTextureShare -= dt * _speed;
        // The time beyond the switch is dropped: every queued picture takes a
        // whole change time.
        if (_currentTextureShare <= 0.0f) {
            _currentTexture = _nextTextures.front();
            _nextTextures.pop_front();
            _currentTextureShare = 1.0f;
        }
    }
    ASSERT(_flashTime >= 0.0f);
}

void SmoothTextureChanger::DrawUnder(const UsingPointer<Texture>& texture, int x, int y, float alpha)
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    texture->Draw(x, y);
    device.PopAlpha();
}

void SmoothTextureChanger::Draw(int x, int y)
{
    if (_nextTextures.empty()) {
        if (_currentTexture == NULL)
            return;
        _currentTexture->Draw(x, y);
        if (IsBaseShown())
            DrawUnder(_extraTexture, x, y, FlashAlpha(_flashTime));
        return;
    }
    const UsingPointer<Texture>& next = _nextTextures.front();
    float share = _currentTextureShare;
    // An empty picture on either side leaves a single picture, which fades in or out over the
    // background.
    if (_currentTexture == NULL) {
        if (next != NULL)
            DrawUnder(next, x, y, 1.0f - share);
    } else if (next == NULL) {
        DrawUnder(_currentTexture, x, y, share);
    } else if (share >= 0.5f) {
        // The heavier picture goes down whole, the lighter one over it.
        _currentTexture->Draw(x, y);
        DrawUnder(next, x, y, 1.0f - share);
    } else {
        next->Draw(x, y);
        DrawUnder(_currentTexture, x, y, share);
    }
}
