#pragma once
#include <string>

namespace d3d8 {

// The version text of the installed DirectX runtime, as the system keeps it
// ("4.08.01.0810" for DirectX 8.1). False when none is installed.
bool GetInstalledDirectXVersion(std::string& version);

} // namespace d3d8
