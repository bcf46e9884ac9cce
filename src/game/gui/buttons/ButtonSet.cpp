/*
 * Keeps one of three stacked tabs selected and shows the picture for the current pair of selected
 * and hovered tab. Moves set the hovered tab and record the position; a press carries no
 * coordinates and selects the tab at that recorded position. Leaving makes the selected tab the
 * hovered one again.
 */
#include "game/gui/buttons/ButtonSet.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/buttons/Button.h"
#include "game/storage/xml/nodes/XmlElement.h"

ButtonSet::ButtonSet(ObjectWeakPointer<XmlElement> xe)
{
    _position = Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"));
    ResourceManager& resources = GetResourceManager();
    for (int r = 0; r < TAB_COUNT; ++r)
        for (int c = 0; c < TAB_COUNT; ++c)
            _pressedTextures[r][c] =
                resources.GetTexture(xe->GetStringAttribute("pressed" + std::to_string(r) + std::to_string(c)));
    _width = xe->GetIntAttribute("width");
    _height = xe->GetIntAttribute("height");
    // TabAt divides by the height.
    ASSERT(_height > 0);
    ShowPicture();
}

ButtonSet::~ButtonSet() noexcept(false) {}

void ButtonSet::ShowPicture()
{
    _textureChanger = ObjectSmartPointer<SmoothTextureChanger>(
        new SmoothTextureChanger(_pressedTextures[_value][_hoveredTab], Button::CHANGE_TIME));
}

// The top band is tab 0; a point above or below the picture answers a tab
// outside 0..2, which no hit test lets through.
int ButtonSet::TabAt(int y) const { return TAB_COUNT - 1 - (y - _position.y) / _height; }

bool ButtonSet::IsOnPicture(int x, int y)
{
    // With _position.y 100 and _height 30, y = 170 gives 2 - 70 / 30 = 0, the top tab, y = 110
    // gives 2, and y = 190 gives -1, which the range check turns away. The picture for tabs 0 and
    // 0 serves as the hit mask whatever picture shows.
    int tab = TabAt(y);
    return x - _position.x < _width && 0 <= tab && tab < TAB_COUNT &&
           _pressedTextures[0][0]->IsOpaquePixel(x - _position.x, y - _position.y);
}

void ButtonSet::Draw() { _textureChanger->Draw(_position.x, _position.y); }

void ButtonSet::Update(float dt) { _textureChanger->Update(dt); }

bool ButtonSet::IsMouseIn(int x, int y)
{
    if (_isDown)
        return false;
    return IsOnPicture(x, y) && TabAt(y) != _value;
}

void ButtonSet::OnMouseMove(int x, int y)
{
    _mousePos = Point(x, y);
    // Tests the picture rather than IsMouseIn, so the selected tab can become the hovered one too.
    if (IsOnPicture(x, y) && TabAt(y) != _hoveredTab) {
        _hoveredTab = TabAt(y);
        ShowPicture();
    }
}

void ButtonSet::OnMouseLeave()
{
    _hoveredTab = _value;
    ShowPicture();
}

void ButtonSet::OnMouseDown()
{
    // IsMouseIn is false while _isDown is set, so a second press before the release cannot change
    // the selection; the flag must therefore be set after this test.
    if (IsMouseIn(_mousePos.x, _mousePos.y)) {
        _value = TabAt(_mousePos.y);
        ShowPicture();
    }
    _isDown = true;
}

void ButtonSet::OnMouseUp() { _isDown = false; }

void ButtonSet::SetState(int i)
{
    ASSERT(0 <= i && i < TAB_COUNT);
    _value = _hoveredTab = i;
    ShowPicture();
}
