#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/geometry/Point.h"

// One living piece of painted scenery (a swaying plant, a drifting shadow, a
// spinning propeller ...). Whoever holds it (a background layer, a device, a
// logo) places it once after building it, updates it every frame before the
// frame is drawn, and draws it inside its own transform and alpha.
class BaseSprite : public Interface {
public:
    ~BaseSprite() noexcept(false) override {}

    virtual void Draw() = 0;
    // Most pieces of scenery stand still.
    virtual void Update(float dt);

    // Where it is drawn, in the holder's coordinates (y up).
    void SetPosition(Point position) { _position = position; }
    Point GetPosition() const { return _position; }

private:
    Point _position;
};
