#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"

#include <string>

class FlarePosition;
class Texture;
template <class T>
class Variable;

// A bought floor: when its player int variable becomes non-zero the picture
// rolls out upward with a soft leading edge (a sample marks the start), then
// its mask glows up and away. Shown plainly while the value stays non-zero;
// a value of 0 hides it at once.
class SpriteRolShowVariable : public BaseSprite {
public:
    SpriteRolShowVariable(UsingPointer<Texture> texture, UsingPointer<Texture> mask, const std::string& variableName);
    ~SpriteRolShowVariable() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;

    // The sample played as the roll-out starts.
    static constexpr const char* ROLL_OUT_SAMPLE = "dno_buy";

private:
    void DrawGlow(float glow);
    void DrawRollOut(float phase);

    ObjectSmartPointer<Variable<int>> _variable;
    UsingPointer<Texture> _texture;
    UsingPointer<Texture> _mask;
    bool _shown;
    ObjectSmartPointer<FlarePosition> _rollOut;
    ObjectSmartPointer<FlarePosition> _glowIn;
    ObjectSmartPointer<FlarePosition> _glowOut;
};
