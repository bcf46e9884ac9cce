#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"
#include "game/media/particles/ParticleEffectCollection.h"

#include <string>
#include <vector>

// Plays the particle effects of a list one at a time in the middle of the
// screen, for looking at them; each click starts the next one, after the last
// the first again.
class EffectViewerControl : public Control {
public:
    // One child "effect" ("idEffect") per effect, at least one.
    EffectViewerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    // A press no other control has taken moves on to the next effect; the
    // press stays free.
    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float dt) override;

    const std::string& GetCurrentEffect() const { return _effects[_currentEffect]; }
    const ParticleEffectCollection& GetRunning() const { return _running; }

private:
    void StartCurrentEffect();

    std::vector<std::string> _effects;
    std::size_t _currentEffect = 0;
    ParticleEffectCollection _running;
    // The effect last started; starting another one finishes it.
    ObjectSmartPointer<ParticleEffectWrapper> _shown;
};
