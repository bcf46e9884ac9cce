#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"

#include <string>

class FlarePosition;
class Texture;
template <class T>
class Variable;

// A picture that is there while a player's int variable is non-zero. When the
// value becomes non-zero while the sprite exists, the picture fades in after
// a short wait; when it returns to 0 the picture vanishes at once.
class SpriteVariable : public BaseSprite {
public:
    SpriteVariable(UsingPointer<Texture> texture, const std::string& variableName);
    ~SpriteVariable() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;

    bool IsAppearing() const { return _appear != NULL; }

private:
    ObjectSmartPointer<Variable<int>> _variable;
    UsingPointer<Texture> _texture;
    bool _shown;
    ObjectSmartPointer<FlarePosition> _appear;
};
