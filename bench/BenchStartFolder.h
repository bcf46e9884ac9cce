#pragma once
// A start folder as the launcher unpacks it, for benchmarks that run the
// program: the shipped data tree with the build's generated data over it, and
// the shipped settings. The folder is new under /tmp, named after the prefix.
// The program runs in a forked child working in it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// Forks a child that works in the folder, with HOME there, so that what the
// program keeps stays inside it; answers fork's result (0 in the child).
inline pid_t ForkInFolder(const std::filesystem::path& folder)
{
    // The child must not print the parent's pending lines a second time.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        setenv("HOME", folder.c_str(), 1);
    }
    return child;
}
