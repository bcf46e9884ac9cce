#pragma once
#include "platform/d3d8/D3d8Types.h"

#include <cstddef>

namespace d3d8 {

class IDirect3DDevice8;

// Situations a test cannot bring about on a real machine.
namespace testhooks {

// The device is lost: the next lostAnswers cooperative-level tests answer
// D3DERR_DEVICELOST, the ones after them D3DERR_DEVICENOTRESET until a Reset
// succeeds. Present fails with D3DERR_DEVICELOST meanwhile.
void LoseDevice(IDirect3DDevice8* device, int lostAnswers);

// The next device creation fails with this result.
void FailNextCreateDevice(HRESULT result);

// A step at which the next device creation breaks, taking the same way out and
// leaving the same log line as on a machine that lacks what the step needs.
enum class CreationFault {
    NO_FAULT,
    NO_CONTEXT,          // no OpenGL context of the version asked for
    MISSING_ENTRY_POINT, // glBlitFramebuffer missing
    OLD_VERSION,         // the device asks for an OpenGL version no driver gives
    BROKEN_SHADER,       // the first fragment shader does not compile
};
void BreakNextCreateDevice(CreationFault fault);

// Capabilities that the device reports from now on, in place of the real ones.
struct CapsOverride {
    bool pow2Only = false;
    bool nonPow2Conditional = false;
    bool dynamicTextures = true;
    DWORD maxUserClipPlanes = 8;
    DWORD maxTextureSize = 4096;
};
void OverrideCaps(const CapsOverride& caps);
// From the next creation or reset on, frames go into a framebuffer of the
// device's own that is copied onto the window at present, even where the
// window's back buffer would serve, so that tests see both ways draw alike.
void KeepBackBufferOffWindow(bool off);
// Whether the device draws straight into its window's back buffer.
bool DrawsOnWindow(IDirect3DDevice8* device);
// Frames the device has presented that the driver may still be drawing.
std::size_t FramesInFlight(IDirect3DDevice8* device);
// Device textures made by every device of the process so far: a test sees by
// it whether some work loaded pictures.
std::size_t TexturesMade();
// Back to the real capabilities, no pending failure or fault, and the
// window's back buffer used wherever it serves.
void ClearOverrides();

} // namespace testhooks
} // namespace d3d8
