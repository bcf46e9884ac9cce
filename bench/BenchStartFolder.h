#pragma once
// A start folder as the launcher unpacks it, for benchmarks that run the
// program: the shipped data tree with the build's generated data over it, and
// the shipped settings. The folder is new under /tmp, named after the prefix.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path MakeStartFolder(const std::string& prefix, const std::string& dataDir,
                                             const std::string& builtDataDir)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    std::filesystem::path folder = mkdtemp(pattern.data());
    auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(dataDir + "/base", folder / "base", options);
    std::filesystem::copy(builtDataDir, folder / "base", options);
    std::filesystem::copy_file(dataDir + "/settings.ini", folder / "settings.ini");
    return folder;
}
