#pragma once
#include "platform/d3d8/D3d8Types.h"

#include <string>

// The text of a failed check of a device call that made nothing (a texture):
// the call as written, and, when the device answered that memory ran out,
// that in words, for a host that reads standard error alone.
std::string DeviceCallFailure(const std::string& call, d3d8::HRESULT result);
