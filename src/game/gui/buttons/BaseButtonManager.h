#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/buttons/BaseButton.h"

#include <list>

// Routes one owner's input among the owner's buttons: hover, press, release
// and wheel. The list order is the order of drawing, updating and hit
// testing, so of two overlapping buttons the earlier one wins.
class BaseButtonManager : public BaseButton {
public:
    BaseButtonManager() {}
    ~BaseButtonManager() noexcept(false) override;

    void Draw() override;
    // Also counts how long the current press has lasted.
    void Update(float dt) override;
    bool IsMouseIn(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseWheel(int step) override;

    void AddButton(ObjectSmartPointer<BaseButton> button) { _buttons.push_back(button); }
    // Seconds the current press has lasted (an arrow held repeats its step by it).
    float GetPressTime() const { return _pressTime; }
    ObjectWeakPointer<BaseButton> GetHoveredButton() const { return _hoveredButton; }
    ObjectWeakPointer<BaseButton> GetPressedButton() const { return _pressedButton; }
    const std::list<ObjectSmartPointer<BaseButton>>& GetButtons() const { return _buttons; }

private:
    ObjectSmartPointer<BaseButton> FirstButtonAt(int x, int y);

    ObjectSmartPointer<BaseButton> _hoveredButton;
    ObjectSmartPointer<BaseButton> _pressedButton;
    std::list<ObjectSmartPointer<BaseButton>> _buttons;
    Point _mousePos;
    float _pressTime = 0.0f;
};
