#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/media/render/TextureMesh.h"
#include "game/widgets/panel/MoneyCounter.h"

#include <string>

// A picture panel with a caption and the player's counting money that
// widens its picture to the left so that both texts fit. In development mode
// a click on it opens the money editor.
class StretchPanelControl : public FixedChildrenListControl, public MousePosRememberer {
public:
    // The money line: a counter at a point of the panel.
    class Money : public MoneyCounter {
    public:
        explicit Money(ObjectWeakPointer<XmlElement> xe);
        void Draw() { DrawAt(_position); }

        Point _position;
        // The x the text must not pass on the right.
        int _beforeX;
    };

    // The caption: fixed text at a point of the panel.
    struct Text {
        explicit Text(ObjectWeakPointer<XmlElement> xe);
        void Draw() const;
        // The caption's right edge as its alignment places it.
        int RightEdge() const;

        Point _position;
        int _beforeX;
        int _align;
        std::string _font;
        std::string _text;
    };

    StretchPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~StretchPanelControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    bool IsMouseInside();
    const Money& GetMoney() const { return _money; }
    const Text& GetText() const { return _text; }
    ObjectWeakPointer<TextureMesh> GetMesh() { return _mesh; }

    // Moves every vertex column right of x (panel coordinates) by amount.
    static void StretchAt(TextureMesh& mesh, int amount, int x);

private:
    ObjectSmartPointer<TextureMesh> _mesh;
    Text _text;
    Money _money;
    bool _isMouseCapturedByThis = false;
};
