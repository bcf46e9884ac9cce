#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButton.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/media/textures/Texture.h"

// A horizontal scroll bar of an owner's own: a thumb whose length follows the
// number of items ("set knot " + count), with a grip picture in its middle,
// and a position from 0 to 1 that the owner reads and sets. The owner draws
// the track. Attributes "x", "y" (left end, vertical centre line), "normal",
// "active" (the grip), "height", "length".
class SlideBar : public BaseButton {
public:
    static constexpr const char* SIDE_TEXTURE_ID = "tr_line_side";
    static constexpr const char* CENTER_TEXTURE_ID = "tr_line_center";
    // The thumb takes THUMB_ITEMS / (count + THUMB_ITEMS) of the bar.
    static constexpr float THUMB_ITEMS = 5.0f;

    explicit SlideBar(ObjectWeakPointer<XmlElement> xe);
    ~SlideBar() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    bool IsMouseIn(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseMove(int x, int y) override;
    // "set knot " + the number of items.
    bool HandleMessage(const std::string& text) override;

    float GetThumbPosition() const { return _thumbPosition; }
    void SetThumbPosition(float position) { _thumbPosition = position; }
    int GetItemCount() const { return _itemCount; }
    int GetKnobLength() const { return _knobLength; }
    // The thumb's centre in the owner's space.
    int GetThumbCenter() const;

private:
    Rect GetBarRect() const;
    Rect GetThumbRect() const;
    Point GetGripPosition() const;
    bool IsOnGrip(int x, int y);
    // The thumb's position for a thumb start offset (in pixels from the bar's
    // left end); 0 when the thumb fills the bar and cannot move.
    float ThumbPositionFor(float offset) const;

    UsingPointer<Texture> _normalTexture;
    UsingPointer<Texture> _activeTexture;
    UsingPointer<Texture> _sideTexture;
    UsingPointer<Texture> _centerTexture;
    Point _position;
    bool _isDragging = false;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    int _length;
    int _height;
    int _knobLength = 0;
    int _itemCount = 0;
    Point _mousePos;
    float _thumbPosition = 0.0f;
    Point _pressMousePos;
    float _pressThumbPosition = 0.0f;
};
