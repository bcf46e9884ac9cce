#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/hiddenobject/statistics/StatMovingRow.h"
#include "game/media/textures/Texture.h"

namespace Stat {

// The rule under the total, rising into its place from below.
class HorizontalRule : public MovingRow {
public:
    HorizontalRule(float x, float y, float startTime);
    ~HorizontalRule() noexcept(false) override {}
    void Draw() override;

private:
    UsingPointer<Texture> _texture;
};

} // namespace Stat
