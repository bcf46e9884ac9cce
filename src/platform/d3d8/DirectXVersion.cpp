#include "platform/d3d8/DirectXVersion.h"

namespace d3d8 {

namespace {
// The runtime this layer stands in for.
const char* const DIRECTX_8_1_VERSION = "4.08.01.0810";
} // namespace

bool GetInstalledDirectXVersion(std::string& version)
{
    version = DIRECTX_8_1_VERSION;
    return true;
}

} // namespace d3d8
