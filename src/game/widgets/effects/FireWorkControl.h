#pragma once
#include "game/widgets/effects/ParentFrameEffectControl.h"

#include <string>

// Fireworks: fires the library effect "effect" at a random place of its
// "width" by "heigth" rectangle, again and again after random pauses between
// "minPause" and "maxPause" seconds, each time with its sound.
class FireWorkControl : public ParentFrameEffectControl {
public:
    FireWorkControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Update(float dt) override;

    float GetTimer() const { return _timer; }

private:
    std::string _effectName;
    int _width;
    int _height;
    float _minPause;
    float _maxPause;
    std::string _soundId;
    // Seconds to the next firework; the first fires on the first update.
    float _timer = 0;
};
