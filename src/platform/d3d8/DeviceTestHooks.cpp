// Situations a test brings about: the state the hooks leave for the core to find.
#include "platform/d3d8/DeviceTestHooks.h"

#include "platform/d3d8/DeviceCore.h"

namespace d3d8 {

namespace {

HRESULT pendingCreateFailure = D3D_OK;
bool capsOverridden = false;
testhooks::CapsOverride capsOverride;

} // namespace

namespace testhooks {

void LoseDevice(IDirect3DDevice8* device, int lostAnswers) { DeviceCore::CoreOf(device)->Lose(lostAnswers); }

void FailNextCreateDevice(HRESULT result) { pendingCreateFailure = result; }

void OverrideCaps(const CapsOverride& caps)
{
    capsOverride = caps;
    capsOverridden = true;
}

void ClearOverrides()
{
    capsOverridden = false;
    pendingCreateFailure = D3D_OK;
}

HRESULT TakeCreateFailure()
{
    HRESULT result = pendingCreateFailure;
    pendingCreateFailure = D3D_OK;
    return result;
}

const CapsOverride* OverriddenCaps() { return capsOverridden ? &capsOverride : nullptr; }

} // namespace testhooks

} // namespace d3d8
