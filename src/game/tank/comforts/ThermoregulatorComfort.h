#pragma once
#include "game/core/geometry/Point.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/particles/EffectList.h"
#include "game/media/textures/Texture.h"
#include "game/tank/comforts/BaseComfort.h"

#include <string>

// The thermometer on the tank wall: its coloured spirit wanders slowly up and
// down around a set level with bubbles rising in it, and in some tanks a dial
// arrow turns with the level. On purchase it slides in from the side.
class ThermoregulatorComfort : public BaseComfort {
public:
    static constexpr float SHOW_TIME = 2.0f;
    // Longer frames move the level and the slide as if they were this long.
    static constexpr float LONGEST_STEP = 0.1f;
    static constexpr const char* BUBBLES_EFFECT = "ThermSpirtBubbles";

    explicit ThermoregulatorComfort(ObjectWeakPointer<XmlElement> xe);

    void Show() override;
    void Update(float dt) override;
    void Draw() override;

    float GetLevel() const { return _level; }
    bool IsShown() const { return _shown; }
    // The height of the window the bubbles show through: up to just below
    // the end of the spirit column, never negative.
    int GetBubblesClipHeight() const;

private:
    void MoveLevel(float dt);
    void NewSwing();
    float SpiritEnd() const;
    void DrawSpirit();
    void DrawBubbles();
    void DrawArrow();

    float _level = 0.5f;
    float _targetLevel = 0.65f;
    float _amplitude = 0.2f;
    float _speed = 1.0f;
    UsingPointer<Texture> _back;
    UsingPointer<Texture> _face;
    UsingPointer<Texture> _spirit;
    UsingPointer<Texture> _secondFace;
    UsingPointer<Texture> _arrow;
    Point _position;
    Point _spiritOffset;
    Point _arrowOffset;
    Point _bubblesPosition;
    EffectList _bubbles;
    EffectList _showEffect;
    std::string _showEffectName;
    Point _showEffectPosition;
    bool _shown;
    float _showProgress = 0;
    SplinePath<float> _slide;
};
