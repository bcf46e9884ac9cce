#pragma once
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/files/DataFolder.h"

#include <cstddef>
#include <cstdint>

// Runs one decode of fuzzed bytes. A reported failure is the decoder doing its
// job: inside the throw scope it comes back as an exception and is dropped.
// Crashes, hangs and leaks are what the fuzzer looks for.
template <class Decode>
int RunDecode(Decode&& decode)
{
    // The log goes to a folder that does not exist, so reports cost no disk.
    static bool quiet = [] {
        SetDataFolderPath("/nonexistent-cz-fuzz-log/");
        return true;
    }();
    (void)quiet;
    AssertionThrowScope scope;
    try {
        decode();
    } catch (const AssertionFailedException&) {
    }
    return 0;
}
