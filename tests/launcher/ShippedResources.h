#pragma once
#include "support/TempDir.h"

#include <string>

// The launcher's text resources as they ship.
inline std::string ShippedResource(const std::string& name)
{
    return TempDir::Read(std::string(CZ_LAUNCHER_RESOURCES) + "/" + name);
}
