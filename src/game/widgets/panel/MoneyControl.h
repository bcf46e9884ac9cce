#pragma once
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/widgets/panel/MoneyCounter.h"

// The player's money as one centred, counting line of text.
class MoneyControl : public MouseTransparentControl {
public:
    MoneyControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override { _counter.DrawAt(GetScreenPos()); }
    void Update(float dt) override { _counter.Update(dt); }

    const MoneyCounter& GetCounter() const { return _counter; }

private:
    MoneyCounter _counter;
};
