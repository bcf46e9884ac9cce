/*
 * Sizes a thumb from the item count and lets the mouse move it along a bar. The position is kept
 * as a fraction of the free length, _length - _knobLength, and pixel places are worked out from it
 * on demand, so a new item count resizes the thumb without touching the fraction. OnMouseDown and
 * OnMouseUp receive no coordinates and rely on _mousePos, so OnMouseMove has to come before them.
 * Nothing is drawn until a message has set a count of 1 or more.
 */
#include "game/gui/buttons/SlideBar.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Math.h"
#include "game/core/text/String.h"
#include "game/gui/buttons/Button.h"
#include "game/media/textures/TextureWindow.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cstdio>

SlideBar::SlideBar(ObjectWeakPointer<XmlElement> xe)
{
    _position = Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"));
    ResourceManager& resources = GetResourceManager();
    _normalTexture = resources.GetTexture(xe->GetStringAttribute("normal"));
    _activeTexture = resources.GetTexture(xe->GetStringAttribute("active"));
    _height = xe->GetIntAttribute("height");
    _length = xe->GetIntAttribute("length");
    _textureChanger =
        ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_normalTexture, Button::CHANGE_TIME));
    _sideTexture = resources.GetTexture(SIDE_TEXTURE_ID);
    _centerTexture = resources.GetTexture(CENTER_TEXTURE_ID);
}

SlideBar::~SlideBar() noexcept(false) {}

int SlideBar::GetThumbCenter() const
{
    // With x 100, length 200, knob 50 and position 0.5 the centre is 100 + 25 + 75 = 200;
    // positions 0 and 1 give 125 and 275, which keeps the thumb within the bar.
    return _position.x + _knobLength / 2 + Math::round(float(_length - _knobLength) * _thumbPosition);
}

Rect SlideBar::GetBarRect() const { return Rect(_position.x, _position.y - _height / 2, _length, _height); }

Rect SlideBar::GetThumbRect() const
{
    return Rect(GetThumbCenter() - _knobLength / 2, _position.y - _height / 2, _knobLength, _height);
}

Point SlideBar::GetGripPosition() const
{
    Rect grip = _normalTexture->GetRect();
    return Point(GetThumbCenter() - grip.width / 2, _position.y - grip.height / 2);
}

bool SlideBar::IsOnGrip(int x, int y)
{
    Point grip = GetGripPosition();
    // Only opaque pixels of the normal picture count, even while the active one is showing, so the
    // hit area does not change with the fade.
    return _normalTexture->IsOpaquePixel(x - grip.x, y - grip.y);
}

float SlideBar::ThumbPositionFor(float offset) const
{
    int freeLength = _length - _knobLength;
    // With no items the knob is as long as the bar, and dividing by the free length would divide
    // by zero.
    if (freeLength <= 0)
        return 0.0f;
    return Math::Clamp(0.0f, 1.0f, offset / float(freeLength));
}

bool SlideBar::HandleMessage(const std::string& text)
{
    std::string value = text;
    if (!String::IsHeadCut(value, "set knot "))
        return false;
    int count = 0;
    if (std::sscanf(value.c_str(), "%d", &count) != 1 || count < 0) {
        REPORT_ERROR("Slide bar: the item count of '" + text + "' is not a whole number of 0 or more");
        // A malformed count is still reported as handled, and the former count and knob length
        // stay.
        return true;
    }
    _itemCount = count;
    // For a length of 200 and 15 items the knob is 200 / 20 * 5 = 50 pixels; with 0 items it is
    // the whole 200.
    _knobLength = Math::round(float(_length) / (float(count) + THUMB_ITEMS) * THUMB_ITEMS);
    return true;
}

void SlideBar::Draw()
{
    if (_itemCount < 1)
        return;
    float center = float(GetThumbCenter());
    int centerHeight = _centerTexture->GetRect().height;
    float y = float(_position.y);
    // The centre picture is stretched to the knob's length but keeps its own height, which need
    // not be _height.
    _centerTexture->DrawRectF(center - float(_knobLength) * 0.5f, center + float(_knobLength) * 0.5f,
                              y - float(centerHeight) * 0.5f, y + float(centerHeight) * 0.5f, TextureWindow::Whole());
    int thumbCenter = GetThumbCenter();
    _sideTexture->Draw(thumbCenter - _knobLength / 2 - 1, _position.y - centerHeight / 2);
    _sideTexture->Draw(thumbCenter + _knobLength / 2, _position.y - centerHeight / 2);
    Point grip = GetGripPosition();
    _textureChanger->Draw(grip.x, grip.y);
}

void SlideBar::Update(float dt) { _textureChanger->Update(dt); }

bool SlideBar::IsMouseIn(int x, int y) { return GetBarRect().Contains(x, y) || IsOnGrip(x, y); }

void SlideBar::OnMouseEnter() { _textureChanger->ChangeTexture(_activeTexture); }

void SlideBar::OnMouseLeave()
{
    // During a drag the grip stays lit even when the pointer leaves the bar; OnMouseUp then
    // settles the picture.
    if (!_isDragging)
        _textureChanger->ChangeTexture(_normalTexture);
}

void SlideBar::OnMouseMove(int x, int y)
{
    // Clamping x to the bar means that a drag beyond an end counts as one that stops at that end.
    // The y is kept as it came.
    int cx = std::max(_position.x, std::min(_position.x + _length, x));
    if (_isDragging) {
        int freeLength = _length - _knobLength;
        // The move is measured from the press, not from the last event, so rounding does not build
        // up. With a free length of 150, a press at x 200 with position 0.5 and a move to 230 give
        // 30 / 150 + 0.5 = 0.7.
        _thumbPosition =
            freeLength <= 0
                ? 0.0f
                : Math::Clamp(0.0f, 1.0f, float(cx - _pressMousePos.x) / float(freeLength) + _pressThumbPosition);
    }
    _mousePos = Point(cx, y);
}

// A press on the track beside the thumb brings the thumb's centre under the
// pointer; a press on the thumb keeps it where it is.
void SlideBar::OnMouseDown()
{
    _isDragging = true;
    bool isOnThumb = IsOnGrip(_mousePos.x, _mousePos.y) || GetThumbRect().Contains(_mousePos.x, _mousePos.y);
    if (!isOnThumb && GetBarRect().Contains(_mousePos.x, _mousePos.y))
        _thumbPosition = ThumbPositionFor(float(_mousePos.x - _knobLength / 2 - _position.x));
    // Both values are the base of the drag and must be taken after the jump above, or the first
    // move would throw the thumb back.
    _pressMousePos = _mousePos;
    _pressThumbPosition = _thumbPosition;
}

void SlideBar::OnMouseUp()
{
    _isDragging = false;
    // The grip alone decides here: a release over the rest of the bar also fades back to the
    // normal picture.
    if (!IsOnGrip(_mousePos.x, _mousePos.y))
        _textureChanger->ChangeTexture(_normalTexture);
}
