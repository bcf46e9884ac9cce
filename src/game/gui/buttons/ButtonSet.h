#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButton.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/media/textures/Texture.h"

// Three tabs of an owner's own, stacked in one picture, the top one 0: nine
// pictures ("pressedRC") show every pair of a selected tab R and a hovered
// tab C. The owner reads the selection; it is not announced. Attributes "x",
// "y", "pressed00" ... "pressed22", "width" (of the hit area), "height" (of one tab).
class ButtonSet : public BaseButton {
public:
    static constexpr int TAB_COUNT = 3;

    explicit ButtonSet(ObjectWeakPointer<XmlElement> xe);
    ~ButtonSet() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    // On a tab other than the selected one, and not while held.
    bool IsMouseIn(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseMove(int x, int y) override;

    // Selects tab i (0 to 2) and makes it the hovered one too.
    void SetState(int i);
    int GetValue() const { return _value; }
    // The tab a point of that height is on, counted from the top.
    int TabAt(int y) const;

private:
    bool IsOnPicture(int x, int y);
    // A new changer shows the picture at once, without a cross-fade.
    void ShowPicture();

    UsingPointer<Texture> _pressedTextures[TAB_COUNT][TAB_COUNT];
    Point _position;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    int _hoveredTab = 0;
    int _width;
    int _height;
    Point _mousePos;
    bool _isDown = false;
    int _value = 0;
};
