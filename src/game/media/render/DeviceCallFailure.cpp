/*
 * Words a failed device call for a report, adding a line when memory ran out.
 */
#include "game/media/render/DeviceCallFailure.h"

std::string DeviceCallFailure(const std::string& call, d3d8::HRESULT result)
{
    if (result == d3d8::D3DERR_OUTOFVIDEOMEMORY || result == d3d8::E_OUTOFMEMORY)
        return call + "\nout of memory: the device has no room for it";
    return call;
}
