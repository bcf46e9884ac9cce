#pragma once
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/files/DataFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// With CZ_FUZZ_SHOW set in the environment, a report is shown: to read what
// an input is told when it is run alone.
inline void ShowReport(const std::string& text)
{
    static const bool show = std::getenv("CZ_FUZZ_SHOW") != nullptr;
    if (show)
        std::fprintf(stderr, "reported: %s\n", text.c_str());
}

// Runs one decode of fuzzed bytes. A reported failure is the decoder doing its
// job: inside the throw scope it comes back as an exception and is dropped.
// Crashes, hangs and leaks are what the fuzzer looks for.
// The log goes to a folder that does not exist, so reports cost no disk; a
// target that reports before its first RunDecode calls it first.
inline void SendLogNowhere()
{
    static bool quiet = [] {
        SetDataFolderPath("/nonexistent-cz-fuzz-log/");
        return true;
    }();
    (void)quiet;
}

template <class Decode>
int RunDecode(Decode&& decode)
{
    SendLogNowhere();
    AssertionThrowScope scope;
    try {
        decode();
    } catch (const AssertionFailedException& failure) {
        ShowReport(failure.GetText());
    }
    return 0;
}
