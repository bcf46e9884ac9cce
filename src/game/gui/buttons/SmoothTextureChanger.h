#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

#include <deque>

// The picture holder of buttons and other controls whose picture changes:
// every change is a cross-fade of a fixed time instead of a cut, and requests
// made during a fade queue up behind it. It can also flash: an extra picture
// laid over a base picture with an alpha that rises and falls smoothly,
// whenever the base picture rests on screen.
class SmoothTextureChanger : public Interface {
public:
    // changeTime: seconds of one cross-fade.
    SmoothTextureChanger(UsingPointer<Texture> texture, float changeTime);
    ~SmoothTextureChanger() noexcept(false) override;

    // A request for the picture already resting on screen is ignored; a request
    // for a picture already queued drops the requests made after it. An empty
    // picture fades to nothing.
    void ChangeTexture(UsingPointer<Texture> texture);
    // Flashing stays for the changer's life; a later call replaces the pair
    // and the timing. The first flash starts on the next beat of the period.
    void StartFlashing(UsingPointer<Texture> base, UsingPointer<Texture> extra, float period, float maxAlpha);

    void Update(float dt);
    // The lower-left corner at (x, y) in the current transform.
    void Draw(int x, int y);

    // The picture the last request leads to, once every fade is done.
    const UsingPointer<Texture>& GetTargetTexture() const;
    bool IsChanging() const { return !_nextTextures.empty(); }

    // Whether two links lead to the same picture (or are both empty).
    static bool IsSame(const UsingPointer<Texture>& a, const UsingPointer<Texture>& b);

private:
    float FlashAlpha(float phase) const;
    bool IsBaseShown() const;
    static void DrawUnder(const UsingPointer<Texture>& texture, int x, int y, float alpha);

    float _speed;
    UsingPointer<Texture> _currentTexture;
    float _currentTextureShare = 1.0f;
    std::deque<UsingPointer<Texture>> _nextTextures;
    UsingPointer<Texture> _baseTexture;
    UsingPointer<Texture> _extraTexture;
    float _period = 1.0f;
    float _maxAlpha = 0.0f;
    float _flashTime = 0.0f;
    float _flashCycle = 0.0f;
};
