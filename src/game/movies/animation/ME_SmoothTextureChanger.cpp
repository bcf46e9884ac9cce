/*
 * Cross-fades from the current picture to the front of a queue. Both kinds of change go through
 * Enqueue; Update lowers the current picture's share from 1 and, once it is used up, makes the
 * queue's front the current picture; Draw only reads that share to blend the two. An empty queue
 * means that no fade is running and that the share is exactly 1.
 */
#include "game/movies/animation/ME_SmoothTextureChanger.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Point.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/RectangleTexture.h"

namespace {

const int CENTRED = 2;
const int BYTE_VALUES = 256;
// Past this share the picture being left is still the larger one and stays below.
const float HALF_SHARE = 0.5f;

} // namespace

ME_SmoothTextureChanger::ME_SmoothTextureChanger(RectangleTexture* startTexture) : _current(Plain(startTexture))
{
    ASSERT(startTexture != NULL);
    ASSERT(_nextTextures.size() == 0);
}

ME_SmoothTextureChanger::ME_SmoothTextureChanger(RectangleTexture* startTexture, float speed)
    : _speed(speed), _current(Plain(startTexture))
{
    // With a speed of 0 the share would never fall and the queue would never move on.
    ASSERT(_speed > 0);
    ASSERT(startTexture != NULL);
    ASSERT(_nextTextures.size() == 0);
}

ME_SmoothTextureChanger::ME_SmoothTextureChanger(const CaptionedTexture& startTexture)
    : _current(Captioned(startTexture))
{
    ASSERT_TEXT(startTexture.texture != NULL, "startTexture != NULL");
    ASSERT(_nextTextures.size() == 0);
}

ME_SmoothTextureChanger::ChangerImage ME_SmoothTextureChanger::Plain(RectangleTexture* texture)
{
    ChangerImage image;
    image.texture = texture;
    return image;
}

ME_SmoothTextureChanger::ChangerImage ME_SmoothTextureChanger::Captioned(const CaptionedTexture& texture)
{
    ChangerImage image;
    image.texture = texture.texture;
    image.captionX = texture.captionX;
    image.captionY = texture.captionY;
    image.captionText = texture.captionText;
    image.fontName = texture.fontName;
    image.captionScale = texture.captionScale;
    image.captionColor = texture.captionColor;
    image.hasCaption = true;
    return image;
}

void ME_SmoothTextureChanger::ChangeTexture(RectangleTexture* newTexture)
{
    ASSERT(newTexture != NULL);
    Enqueue(Plain(newTexture));
}

void ME_SmoothTextureChanger::ChangeTexture(const CaptionedTexture& newTexture)
{
    ASSERT_TEXT(newTexture.texture != NULL, "newTexture != NULL");
    Enqueue(Captioned(newTexture));
}

// Asking for the picture already shown is ignored only when nothing is queued: during a fade from
// A to B, a request for A is queued, so the display returns to A afterwards. A picture already
// waiting moves to the back with its new caption, so no texture is queued twice.
void ME_SmoothTextureChanger::Enqueue(const ChangerImage& image)
{
    // Pictures are told apart by their texture alone.
    if (_nextTextures.empty() && image.texture == _current.texture)
        return;
    for (auto i = _nextTextures.begin(); i != _nextTextures.end(); ++i)
        if (i->texture == image.texture) {
            // Erasing invalidates the iterator, so the loop has to end here.
            _nextTextures.erase(i);
            break;
        }
    _nextTextures.push_back(image);
}

void ME_SmoothTextureChanger::Update(float dt)
{
    if (_nextTextures.empty()) {
        ASSERT(_currentImageShare == 1.0f);
        return;
    }
    ASSERT(dt > 0);
    // A whole fade takes 1 / speed seconds, about 0.14 s at the default 7; a dt of 0.05 takes the
    // share from 1 to 0.65.
    _currentImageShare -= dt * _speed;
    if (_currentImageShare > 0)
        return;
    // What fell below 0 is dropped: the next change starts at a full share.
    _current = _nextTextures.front();
    _nextTextures.pop_front();
    // Exactly 1, because the check for an empty queue compares without tolerance.
    _currentImageShare = 1.0f;
}

// The picture takes the alpha pushed by the caller, while the caption's own alpha is replaced by
// captionAlpha, so the caller must already have worked the fade into it.
void ME_SmoothTextureChanger::DrawImage(const ChangerImage& image, int x, int y, int captionAlpha)
{
    RenderDevice& device = GetRenderDevice();
    device.SetTexture(image.texture);
    image.texture->Draw(Point(x, y));
    if (!image.hasCaption)
        return;
    Color color = image.captionColor;
    color.alpha = static_cast<std::uint8_t>(captionAlpha);
    device.PushColor(color);
    device.SetFont(image.fontName);
    device.DrawString(FPoint(float(x + image.captionX), float(y + image.captionY)), image.captionText,
                      image.captionScale, CENTRED, true);
    device.PopColor();
}

void ME_SmoothTextureChanger::Draw(int x, int y)
{
    RenderDevice& device = GetRenderDevice();
    const float alphaFactor = _alphaFactor;
    if (_nextTextures.empty()) {
        ASSERT(0 <= alphaFactor && alphaFactor <= 1);
        device.PushAlpha(_alphaFactor);
        DrawImage(_current, x, y, int(float(_current.captionColor.alpha) * _alphaFactor));
        device.PopAlpha();
        return;
    }
    const ChangerImage& next = _nextTextures.front();
    const float s = _currentImageShare;
    // The lower picture is drawn without the fade's share and the upper one over it with the
    // smaller share. At s = 0.75 the next picture lies over the current one at 0.25; at s = 0.25
    // the current one lies over the next at 0.25. At the half both sides use 0.5, where the order
    // swaps.
    const bool currentBelow = s >= HALF_SHARE;
    const ChangerImage& lower = currentBelow ? _current : next;
    const ChangerImage& upper = currentBelow ? next : _current;
    const float u = currentBelow ? 1.0f - s : s;

    ASSERT(0 <= alphaFactor && alphaFactor <= 1);
    device.PushAlpha(_alphaFactor);
    DrawImage(lower, x, y, int(float(lower.captionColor.alpha) * _alphaFactor));
    device.PopAlpha();

    const float a = _alphaFactor * u;
    ASSERT(0 <= a && a <= 1);
    device.PushAlpha(a);
    // A caption alpha of 200 at u = 0.25 becomes 50, which the changer's own factor then scales.
    int upperAlpha = int(float(upper.captionColor.alpha) * u) % BYTE_VALUES;
    DrawImage(upper, x, y, int(float(upperAlpha) * _alphaFactor));
    device.PopAlpha();
}
