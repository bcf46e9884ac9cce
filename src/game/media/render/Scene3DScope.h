#pragma once
#include "platform/d3d8/D3d8Types.h"

class RenderDevice;

// A 3D scene drawn inside the 2D one. From construction the world matrix is a
// fresh one under the scene's projection; on leaving, however the drawing
// leaves, the 2D scene's world matrix and projection come back with its depth
// test and culling. A scene whose models wrote depth clears it as it goes, so
// that the depth does not hide what the 2D scene draws after it (a clear also
// ends the device's batch, so a scene that wrote none spares it).
class Scene3DScope {
public:
    enum class Depth { Kept, Cleared };

    Scene3DScope(RenderDevice& device, const d3d8::D3DMATRIX& projection, Depth depth);
    ~Scene3DScope() noexcept(false);
    Scene3DScope(const Scene3DScope&) = delete;
    Scene3DScope& operator=(const Scene3DScope&) = delete;

    // The 2D scene's projection, for flat drawing in the middle of the scene.
    const d3d8::D3DMATRIX& GetFlatProjection() const { return _flatProjection; }

private:
    RenderDevice& _device;
    d3d8::D3DMATRIX _flatProjection;
    Depth _depth;
};
