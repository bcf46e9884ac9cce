#pragma once
#include "game/core/objects/Interface.h"
#include "game/media/textures/native/NativeTextureDevice.h"

#include <utility>

// Base of the policies: each sets its states on texture stage 0 of the device
// their device query answers at the time.
class NativeTexturePolicy : public virtual Interface {
public:
    explicit NativeTexturePolicy(NativeTextureDevice device) : _device(std::move(device)) {}

protected:
    void SetState(int type, unsigned long value);

private:
    NativeTextureDevice _device;
};
