#pragma once
#include "game/core/Interface.h"

namespace d3d8 {
class IDirect3DDevice8;
}

// Base of the policies: each sets its states on texture stage 0 of the device
// it was made for. They hold the render device's device pointer by reference,
// so a device made or reset later is the one they reach.
class NativeTexturePolicy : public virtual Interface {
public:
    explicit NativeTexturePolicy(d3d8::IDirect3DDevice8*& device) : _device(device) {}

protected:
    void SetState(int type, unsigned long value);

    d3d8::IDirect3DDevice8*& _device;
};
