// The program's settings.ini reader on arbitrary bytes, opened as the program
// opens it; and its number reader on the bytes as one value.
#include "FuzzFiles.h"
#include "FuzzSupport.h"

#include "game/app/startup/Settings.h"
#include "platform/win32/files/FileSystem.h"

#include <climits>
#include <string>
#include <unistd.h>

namespace {

// The reader makes the path it reads the current folder; each input starts
// from the same one.
const std::string& StartFolder()
{
    static const std::string folder = [] {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer) == nullptr)
            FuzzFault("no current folder");
        return std::string(buffer);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SendLogNowhere();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string& start = StartFolder();
    static const std::string path = ScratchFolder() + "settings.ini";
    WriteScratchFile(path, input);
    std::FILE* file = win32::OpenFile(path, "r");
    if (file == nullptr)
        FuzzFault("cannot open " + path);
    try {
        AssertionThrowScope scope;
        Settings::Read(file);
    } catch (const AssertionFailedException& failure) {
        ShowReport(failure.GetText());
        // Whoever mends the file must be told which one it is.
        if (failure.GetText().find("settings.ini") == std::string::npos)
            FuzzFault("a report that does not name settings.ini:\n" + failure.GetText());
    }
    std::fclose(file);
    if (chdir(start.c_str()) != 0)
        FuzzFault("cannot go back to " + start);
    RunDecode([&] { ReadDecimalValue(input, "The fuzzed value"); });
    return 0;
}
