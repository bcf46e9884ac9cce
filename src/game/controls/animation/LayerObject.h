#pragma once
#include "game/core/geometry/Color.h"

#include <string>

// One named thing on a layer of a layered animation. The fields are what the
// animation's script reads and writes every frame; the kinds below decide what
// drawing, time and commands do with them. Shared with the script, which may
// keep an object after its animation has gone.
class LayerObject {
public:
    static constexpr float DEFAULT_SCALE = 1.0f;

    // Potentially throwing, as the pointers a kind holds are.
    virtual ~LayerObject() noexcept(false) = default;

    virtual void Draw() {}
    virtual void Update(float) {}
    // A script command; a kind ignores the commands it does not know.
    virtual void Do(const std::string&) {}

    std::string name;
    // Position in the layer's frame.
    float x = 0;
    float y = 0;
    float scale = DEFAULT_SCALE;
    // Degrees, about the pivot.
    float angle = 0;
    // The pivot's offset from the position, in unscaled picture pixels.
    float rotX = 0;
    float rotY = 0;
    bool isVisible = true;
    // Kept for the scripts; objects draw in the device's current colour.
    Color color;
};
