#pragma once
#include "game/gui/tree/MouseTransparentControl.h"

// A black cover over the whole 800x600 screen whose opacity runs with the
// time since the control was made, over CHANGE_TIME seconds. Input passes.
class FadeControl : public MouseTransparentControl {
public:
    FadeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Update(float dt) override;

protected:
    // True on the one update that completes the change.
    bool Advance(float dt);
    // The share of the change done so far, 0 to 1.
    float GetProgress() const;
    void DrawCover(float alpha);

private:
    const float CHANGE_TIME;
    float _time = 0;
};
