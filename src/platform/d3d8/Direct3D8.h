#pragma once
#include "platform/d3d8/ComObject.h"
#include "platform/d3d8/D3d8Types.h"

namespace d3d8 {

class IDirect3DDevice8;

// The root object: the display adapter and device creation. Making one touches
// nothing of the platform, so a global object may make it before the program runs.
class IDirect3D8 : public ComObject {
public:
    // The desktop format is always 32-bit; the size is known once video is up.
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    // The device draws into an OpenGL context on the window. Its back buffer is
    // a framebuffer of the asked size that Present stretches onto the window.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice8** device);

private:
    friend IDirect3D8* Direct3DCreate8(UINT sdkVersion);
    IDirect3D8() = default;
};

// Null for any other version than D3D_SDK_VERSION.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);

} // namespace d3d8
