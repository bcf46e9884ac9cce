// The registry file's reader (registry.ini and the settings files of its
// form) on arbitrary bytes. What it accepts must be written and read back to
// the same text; and the launcher reads its settings from it within their
// bounds, whatever the file holds.
#include "FuzzFiles.h"
#include "FuzzSupport.h"

#include "launcher/SettingsStore.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/registry/RegistryFile.h"

#include <cstdlib>
#include <string>

namespace {

// The settings folder and the launcher's log in the scratch folder.
const std::string& RegistryPath()
{
    static const std::string path = [] {
        setenv("XDG_CONFIG_HOME", (ScratchFolder() + "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (ScratchFolder() + "state").c_str(), 1);
        std::string folder;
        if (!win32::GetSettingsFolderPath(folder))
            FuzzFault("no settings folder");
        std::filesystem::create_directories(folder);
        return win32::GetRegistryFilePath();
    }();
    return path;
}

bool WithinBounds(int volume) { return volume >= launcher::LOWEST_VOLUME && volume <= launcher::HIGHEST_VOLUME; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string& path = RegistryPath();
    WriteScratchFile(path, input);
    win32::RegistryFile file;
    bool accepted = file.Read(path);
    if (!accepted && file.Problem().find(path) == std::string::npos)
        FuzzFault("the problem does not name the file: " + file.Problem());
    if (accepted) {
        std::string text = file.Text();
        WriteScratchFile(path, text);
        win32::RegistryFile again;
        if (!again.Read(path))
            FuzzFault("the written form of an accepted file is refused: " + again.Problem() + "\n" + text);
        if (again.Text() != text)
            FuzzFault("writing a read file again changed it\nfirst:\n" + text + "\nsecond:\n" + again.Text());
        WriteScratchFile(path, input);
    }
    // Only where the key is there already: otherwise the launcher adds it and
    // saves, which would rewrite the file at every input.
    if (!accepted || file.HasKey(std::string("HKEY_CURRENT_USER\\") + launcher::SETTINGS_KEY)) {
        launcher::LauncherSettings defaults;
        launcher::LauncherSettings settings = launcher::LoadRegistrySettings(defaults);
        if (!WithinBounds(settings.musicVolume) || !WithinBounds(settings.envVolume))
            FuzzFault("a volume out of bounds: " + std::to_string(settings.musicVolume) + ", " +
                      std::to_string(settings.envVolume));
    }
    return 0;
}
