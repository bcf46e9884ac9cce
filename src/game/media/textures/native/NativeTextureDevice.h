#pragma once
#include <functional>

namespace d3d8 {
class IDirect3DDevice8;
}

// Where a native texture's parts find their device: asked at every use, so
// that a device made or reset after them is the one they reach, and never
// handed out for writing, so that none of them can swap the device under the
// render device that owns it.
using NativeTextureDevice = std::function<d3d8::IDirect3DDevice8*()>;
