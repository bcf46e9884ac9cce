#pragma once
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/hiddenobject/fish/FishBase.h"

#include <memory>

// A decorative fish swimming over a level, at random inside its rectangle;
// it never takes the mouse.
class SimpleFishControl : public MouseTransparentControl {
public:
    // The control's attributes, then the child "FishBase".
    SimpleFishControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SimpleFishControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;

    const FishBase& GetFish() const { return *_fish; }

private:
    std::unique_ptr<FishBase> _fish;
};
