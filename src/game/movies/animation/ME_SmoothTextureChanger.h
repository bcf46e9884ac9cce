#pragma once
#include "game/core/geometry/Color.h"

#include <cstdint>
#include <deque>
#include <string>

class RectangleTexture;

// A picture with a line of text centred over it; the argument of the
// captioned constructor and change.
struct CaptionedTexture {
    RectangleTexture* texture = nullptr;
    std::string captionText;
    std::string fontName;
    std::int32_t captionX = 0;
    std::int32_t captionY = 0;
    float captionScale = 1.0f;
    Color captionColor;
};

// Shows one picture and cross-fades to the next one asked for at a fixed
// speed; changes asked for during a fade wait in a queue. The movies' talking
// mouths change picture many times a second, so a queue keeps every asked-for
// frame visible for at least one fade instead of jumping. The textures are
// the user's and must outlive the changer.
class ME_SmoothTextureChanger {
public:
    static constexpr float DEFAULT_SPEED = 7.0f;

    explicit ME_SmoothTextureChanger(RectangleTexture* startTexture);
    ME_SmoothTextureChanger(RectangleTexture* startTexture, float speed);
    explicit ME_SmoothTextureChanger(const CaptionedTexture& startTexture);

    void ChangeTexture(RectangleTexture* newTexture);
    void ChangeTexture(const CaptionedTexture& newTexture);
    void Update(float dt);
    // The picture's lower-left corner at the point; its caption centred on the
    // point plus the caption's offset.
    void Draw(int x, int y);

private:
    struct ChangerImage {
        RectangleTexture* texture = nullptr;
        std::int32_t captionX = 0;
        std::int32_t captionY = 0;
        std::string captionText;
        std::string fontName;
        float captionScale = 1.0f;
        Color captionColor;
        bool hasCaption = false;
    };

    static ChangerImage Plain(RectangleTexture* texture);
    static ChangerImage Captioned(const CaptionedTexture& texture);
    void Enqueue(const ChangerImage& image);
    void DrawImage(const ChangerImage& image, int x, int y, int captionAlpha);

    float _alphaFactor = 1.0f;
    float _speed = DEFAULT_SPEED;
    ChangerImage _current;
    float _currentImageShare = 1.0f;
    std::deque<ChangerImage> _nextTextures;
};
