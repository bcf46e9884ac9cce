// Situations a test brings about: the state the hooks leave for the core to find.
#include "platform/d3d8/DeviceTestHooks.h"

#include "platform/d3d8/DeviceCore.h"

namespace d3d8 {

namespace {

// These variables are shared by the whole process, so what one test sets stays for the next until
// it is taken or ClearOverrides runs.
HRESULT pendingCreateFailure = D3D_OK;
testhooks::CreationFault pendingFault = testhooks::CreationFault::NO_FAULT;
bool capsOverridden = false;
bool backBufferOffWindow = false;
// This holds meaningful values only while capsOverridden is true.
testhooks::CapsOverride capsOverride;
std::size_t texturesMade = 0;

} // namespace

namespace testhooks {

void LoseDevice(IDirect3DDevice8* device, int lostAnswers) { DeviceCore::CoreOf(device)->Lose(lostAnswers); }

void FailNextCreateDevice(HRESULT result) { pendingCreateFailure = result; }

void BreakNextCreateDevice(CreationFault fault) { pendingFault = fault; }

void OverrideCaps(const CapsOverride& caps)
{
    capsOverride = caps;
    capsOverridden = true;
}

void KeepBackBufferOffWindow(bool off) { backBufferOffWindow = off; }

bool BackBufferKeptOffWindow() { return backBufferOffWindow; }

void CountTextureMade() { ++texturesMade; }

std::size_t TexturesMade() { return texturesMade; }

bool DrawsOnWindow(IDirect3DDevice8* device) { return DeviceCore::CoreOf(device)->DrawsOnWindow(); }

std::size_t FramesInFlight(IDirect3DDevice8* device) { return DeviceCore::CoreOf(device)->FramesInFlight(); }

// The texture count is not reset, so a test compares the count before and after the work it
// watches.
void ClearOverrides()
{
    capsOverridden = false;
    backBufferOffWindow = false;
    pendingCreateFailure = D3D_OK;
    pendingFault = CreationFault::NO_FAULT;
}

// Reading the result also resets it, so one request fails one creation; D3D_OK means that none was
// pending.
HRESULT TakeCreateFailure()
{
    HRESULT result = pendingCreateFailure;
    pendingCreateFailure = D3D_OK;
    return result;
}

// The fault is used up in the same way.
CreationFault TakeCreationFault()
{
    CreationFault fault = pendingFault;
    pendingFault = CreationFault::NO_FAULT;
    return fault;
}

// The pointer leads to the shared copy, so a later OverrideCaps changes what it shows.
const CapsOverride* OverriddenCaps() { return capsOverridden ? &capsOverride : nullptr; }

} // namespace testhooks

} // namespace d3d8
