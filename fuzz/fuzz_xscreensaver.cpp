// The reader of xscreensaver's per-user file (~/.xscreensaver, written by
// hand and by other programs) on arbitrary bytes: choosing the screensaver,
// switching it on and off and removing it again must leave a file that reads
// back as chosen, whatever else the file holds.
#include "FuzzFiles.h"

#include "platform/win32/registry/SystemScreensaver.h"
#include "platform/win32/registry/XScreensaverFile.h"

#include <string>

namespace {

const std::string PROGRAM = "/opt/corvale zintra/corvale-zintra-screensaver";
const std::string FILE_NAME = "corvale-zintra-screensaver";

void Expect(bool holds, const std::string& what, const win32::XScreensaverFile& file)
{
    if (!holds)
        FuzzFault(what + "\nfile:\n" + file.Text());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    win32::XScreensaverFile file(std::string(reinterpret_cast<const char*>(data), size));
    file.SelectedProgram();
    file.IsActive();

    Expect(file.SelectProgram(PROGRAM, "Corvale Zintra", win32::SCREENSAVER_RUN_ARGUMENT), "the choice is refused",
           file);
    Expect(file.SelectedProgram() == PROGRAM, "another program is chosen: " + file.SelectedProgram(), file);
    file.SetActive(true);
    Expect(file.IsActive(), "switched on, it reads as off", file);
    win32::XScreensaverFile written(file.Text());
    Expect(written.SelectedProgram() == PROGRAM, "read back, another program is chosen: " + written.SelectedProgram(),
           file);
    // Chosen again, nothing changes.
    std::string before = file.Text();
    file.SelectProgram(PROGRAM, "Corvale Zintra", win32::SCREENSAVER_RUN_ARGUMENT);
    Expect(file.Text() == before, "choosing the chosen program again changed the file", file);

    Expect(file.RemovePrograms(FILE_NAME), "the chosen program was not found to remove", file);
    Expect(file.SelectedProgram().empty(), "after its removal a program is chosen: " + file.SelectedProgram(), file);
    file.SetActive(false);
    Expect(!file.IsActive(), "switched off, it reads as on", file);
    return 0;
}
