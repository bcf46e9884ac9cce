#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/text/InscribableConsumer.h"
#include "game/media/textures/Texture.h"

#include <string>

// The framed hint panel: a frame cut in nine slices from one picture, fitted
// around the text of its children and placed by its "mode" beside the pointer
// or its anchor, inside the screen. An optional "extra" control (an arrow, a
// row of stars) is placed at a point the mode computes.
class ToolTipControl : public InscribableConsumer {
public:
    ToolTipControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ToolTipControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    // Where the children stand: the placement puts their text inside the frame.
    Point GetScreenPos() override;

    // The box of the children's text, relative to the tooltip's own origin.
    Rect GetContentRect();
    // Places the frame for a pointer at (x, y); the anchored modes ignore it.
    void Layout(int x, int y);
    // The frame's outer rectangle on the screen after the last placement.
    Rect GetFrameRect() const;

private:
    template <class Call>
    void PassToExtra(Call call);

    int _indentLeft;
    int _indentRight;
    int _indentTop;
    int _indentBottom;
    int _fixedLeft;
    int _fixedRight;
    int _fixedTop;
    int _fixedBottom;
    std::string _mode;
    Point _screenPos;
    UsingPointer<Texture> _texture;
    int _x[4] = {};
    int _y[4] = {};
    float _u[4] = {};
    float _v[4] = {};
    ObjectSmartPointer<Control> _extraControl;
    Point _extraPos;
};
