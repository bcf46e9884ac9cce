#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/tank/menu/Bubble.h"

#include <memory>
#include <vector>

class FlarePosition;
class Tentenaki2;

// The game's title: a row of water bubbles, each carrying a letter, that drop
// in one after another over the show time, growing and becoming opaque, and
// then keep wobbling, with swaying plants behind them fading in. Plays the
// logo's sound when it is made.
class GameLogoControl : public MouseTransparentControl {
public:
    static constexpr const char* SOUND = "corvale_sound";

    GameLogoControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~GameLogoControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;

    // The show's progress, 0 to 1; 1 once complete.
    float GetPhase() const;
    bool IsComplete() const { return _state == COMPLETE; }
    // Bubble j's appearance progress at a phase of the show.
    float Progress(int j, float phase) const;

private:
    enum State { COMING_IN = 0, COMPLETE = 1 };

    void DrawAt(float phase);

    std::unique_ptr<FlarePosition> _showTimer;
    State _state = COMING_IN;
    std::vector<Bubble> _bubbles;
    std::vector<ObjectSmartPointer<Tentenaki2>> _plants;
    float _delta = 0;
};
