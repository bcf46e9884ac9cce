/*
 * Creates the root object and, through it, devices. Each entry point checks its arguments before
 * it does any work, so a refused call leaves no device behind. CreateDevice builds a DeviceCore
 * first and wraps it in an IDirect3DDevice8 only once the core has been set up.
 */
#include "platform/d3d8/Direct3D8.h"

#include "platform/d3d8/DeviceCore.h"
#include "platform/d3d8/Direct3DDevice8.h"

#include <SDL.h>

namespace d3d8 {

IDirect3D8* Direct3DCreate8(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new IDirect3D8();
}

HRESULT IDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    if (!mode || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    *mode = D3DDISPLAYMODE{0, 0, 0, D3DFMT_X8R8G8B8};
    // The size is read only where video already runs: this may be asked before
    // the program starts, when nothing of the platform may be touched yet.
    SDL_DisplayMode desktop;
    // SDL_WasInit comes first so that the desktop is not queried before video runs. The call then
    // still succeeds, with width, height and refresh rate left at 0.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mode->Width = UINT(desktop.w);
        mode->Height = UINT(desktop.h);
        mode->RefreshRate = UINT(desktop.refresh_rate);
    }
    return D3D_OK;
}

HRESULT IDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                                 D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice8** device)
{
    if (!device || !presentationParameters)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || !focusWindow)
        return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL)
        return D3DERR_NOTAVAILABLE;
    // Exactly one of the two flags must be set; neither or both is an invalid call.
    DWORD processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING);
    if (processing == 0 || processing == (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING))
        return D3DERR_INVALIDCALL;
    auto* core = new DeviceCore();
    HRESULT result = core->Create(focusWindow, *presentationParameters);
    if (result != D3D_OK) {
        // Create can fail partway, so DestroyGl runs before the core is deleted.
        core->DestroyGl();
        delete core;
        return result;
    }
    *device = new IDirect3DDevice8(core);
    return D3D_OK;
}

} // namespace d3d8
